/*
 * Adds up the directions of the held keys each frame and moves the object by the sum, turned into
 * its own frame.
 */
#include "characters/WASD.h"

#include <array>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace castaway {

void WASD::Update() {
    struct KeyMove {
        std::string_view key;
        engine::Vec3 direction;
    };
    static constexpr std::array<KeyMove, 6> kMoves{{{"d", {1, 0, 0}},
                                                    {"a", {-1, 0, 0}},
                                                    {"e", {0, -1, 0}},
                                                    {"q", {0, 1, 0}},
                                                    {"s", {0, 0, -1}},
                                                    {"w", {0, 0, 1}}}};
    auto& input = engine::Input::Of(engine());
    engine::Vec3 move;
    // Opposite keys cancel out: W with S sums to zero and leaves the position untouched.
    for (const auto& m : kMoves)
        if (input.GetKey(m.key)) move += m.direction;
    if (move == engine::Vec3{}) return;
    engine::Object& o = object();
    // The sum is not normalised, so W with D is faster than W alone: at speed 5 about 7.07 units a
    // second. With W alone and a frame of 0.02 s the step is 0.1.
    o.SetPosition(o.Position() + o.Rotation() * (move * (speed * engine().time.deltaTime)));
}

}  // namespace castaway
