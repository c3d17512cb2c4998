#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/FieldCodec.h"

namespace engine {

class Engine;

// What the cursor does while the game runs; desktop front-ends apply it.
enum class CursorLockMode { None, Locked, Confined };
std::string_view ToString(CursorLockMode mode);

// The player's input as the game reads it in one frame: named axes ("Horizontal", "Vertical",
// "Mouse X", "Mouse Y") and single keys. Front-ends and scenario files feed it between frames;
// whatever is fed counts from the next frame on, so a key's down and up edges are seen in
// exactly one frame each, however the feeding and the frames interleave.
//
// One per engine: reach it with Input::Of(engine).
class Input {
public:
    static Input& Of(Engine& engine);

    // --- fed by front-ends and scenario files ---

    // A value the axis keeps until it is set again (a stick, a scenario's "input axis").
    void SetAxis(std::string_view axis, float value);
    // Movement seen in the next frame only, summed when fed more than once (a mouse).
    void AddAxisDelta(std::string_view axis, float delta);
    // A key going down or up; names are case-insensitive ("W" is "w", "Left Shift" is "left shift").
    void SetKey(std::string_view key, bool down);
    // Every key up and every held axis back to 0 (the window lost focus, a scripted walk ended).
    void ReleaseAll();
    // Keys that push an axis to +1 / -1 while held. The movement axes come bound to
    // W/S, A/D and the arrow keys.
    void BindAxisKeys(std::string_view axis, std::string_view positiveKey, std::string_view negativeKey);

    // The keys a keyboard and mouse have, by the names the front-ends feed ("a", "7", "space",
    // "left shift", "f5", "keypad 3", "mouse 0"; any case). A name outside them is a typo that
    // would never be held.
    static bool IsKeyName(std::string_view key);
    // The mouse axes and every axis some keys are bound to.
    bool IsAxisName(std::string_view axis) const;

    // --- read by the game ---

    // Held value + this frame's movement + bound keys (+1 / -1 each, opposite keys cancel).
    float GetAxis(std::string_view axis) const;
    // Held in this frame (a key pressed and released before one frame counts as held in it).
    bool GetKey(std::string_view key) const;
    // Went down / up in this frame.
    bool GetKeyDown(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;

    // What the game asks of the cursor; a desktop front-end applies it.
    CursorLockMode lockState = CursorLockMode::None;

    Input();

private:
    struct KeyState {
        bool down = false;     // as last fed
        bool before = false;   // before the last change took effect
        long changeFrame = 0;  // the frame from which `down` counts
        long downFrame = -1;
        long upFrame = -1;
    };
    struct AxisState {
        float value = 0;
        float before = 0;
        long changeFrame = 0;
        float delta = 0;
        long deltaFrame = -1;
    };
    struct Binding {
        std::string positive, negative;
    };

    long Frame() const;      // the frame being played (or the last one, between frames)
    long NextFrame() const;  // the frame that fed input counts for
    bool KeyHeldAt(const KeyState& k, long frame) const;
    const KeyState* FindKey(std::string_view key) const;

    Engine* engine_ = nullptr;
    std::map<std::string, KeyState, std::less<>> keys_;
    std::map<std::string, AxisState, std::less<>> axes_;
    std::map<std::string, std::vector<Binding>, std::less<>> bindings_;
};

// Scene data writes a lock mode as "None", "Locked" or "Confined".
template <>
struct FieldCodec<CursorLockMode> {
    static std::string Name() { return "cursor lock mode"; }
    static bool Read(CursorLockMode& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string Text(CursorLockMode v) { return std::string(ToString(v)); }
    static bool Parse(CursorLockMode& v, std::string_view s, std::string& err);
    static void Remap(CursorLockMode&, const RemapFn&) {}
};

}  // namespace engine
