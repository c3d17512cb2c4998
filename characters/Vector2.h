#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/engine/FieldCodec.h"

namespace castaway {

// A pair of floats: look angles, mouse movement, per-axis sensitivities.
struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr bool operator==(const Vector2&) const = default;

    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};

// Moves `from` towards `to` by the fraction t, clamped to [0, 1].
constexpr float Lerp(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace castaway

namespace engine {

// Scene data writes a 2-vector as [x, y].
template <>
struct FieldCodec<castaway::Vector2> {
    static std::string Name() { return "2-vector"; }
    static bool Read(castaway::Vector2& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string Text(const castaway::Vector2& v);
    static bool Parse(castaway::Vector2& v, std::string_view s, std::string& err);
    static void Remap(castaway::Vector2&, const RemapFn&) {}
};

}  // namespace engine
