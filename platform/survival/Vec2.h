#pragma once

namespace survival {

// A 2-vector for stick and look input; the engine's maths is 3D only.
struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr bool operator==(const Vec2&) const = default;
};

}  // namespace survival
