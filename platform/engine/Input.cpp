/*
 * Answers input reads by comparing frame stamps instead of clearing state each frame. Feeding
 * calls stamp a change with the number of the coming frame and keep the state from before it.
 * Reading calls compare that stamp with the frame being played and pick the old or the new state.
 * Edges and mouse movement count only while their stamp equals the current frame, so they expire
 * by themselves. Key names are lowered on the way in and on lookup, while axis names must match
 * exactly.
 */
#include "platform/engine/Input.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/engine/Engine.h"

namespace engine {

namespace {

std::string KeyName(std::string_view key) {
    std::string out(key);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 can have.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Expects a name already lowered by KeyName. The set is built on the first call, and its
// transparent comparison lets a string_view be looked up without making a string.
bool IsNamedKey(std::string_view name) {
    static const std::set<std::string, std::less<>> named = [] {
        std::set<std::string, std::less<>> keys{
            "space",        "return",      "escape",    "tab",        "backspace", "delete",
            "insert",       "home",        "end",       "pageup",     "pagedown",  "capslock",
            "left shift",   "right shift", "left ctrl", "right ctrl", "left alt",  "right alt",
            "up",           "down",        "left",      "right",      "mouse 0",   "mouse 1",
            "mouse 2",      "`",           "-",         "=",          "[",         "]",
            "\\",           ";",           "'",         ",",          ".",         "/",
            "keypad enter", "keypad +",    "keypad -",  "keypad *",   "keypad /",  "keypad ."};
        for (char c = 'a'; c <= 'z'; ++c) keys.insert(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) {
            keys.insert(std::string(1, c));
            keys.insert(std::string("keypad ") + c);
        }
        for (int f = 1; f <= 12; ++f) keys.insert("f" + std::to_string(f));
        return keys;
    }();
    return named.count(name) != 0;
}

// The match is exact, case included, unlike key names: "locked" gives nullopt.
std::optional<CursorLockMode> ParseLockMode(std::string_view s) {
    for (auto m : {CursorLockMode::None, CursorLockMode::Locked, CursorLockMode::Confined})
        if (s == ToString(m)) return m;
    return std::nullopt;
}

}  // namespace

std::string_view ToString(CursorLockMode mode) {
    switch (mode) {
        case CursorLockMode::Locked:
            return "Locked";
        case CursorLockMode::Confined:
            return "Confined";
        case CursorLockMode::None:
            break;
    }
    return "None";
}

Input::Input() {
    BindAxisKeys("Horizontal", "d", "a");
    BindAxisKeys("Horizontal", "right", "left");
    BindAxisKeys("Vertical", "w", "s");
    BindAxisKeys("Vertical", "up", "down");
}

Input& Input::Of(Engine& engine) {
    Input& input = engine.Statics<Input>();
    // The engine pointer is set on each call because the constructor has none to store, and
    // without it Frame() would stay at 0.
    input.engine_ = &engine;
    return input;
}

long Input::Frame() const { return engine_ ? engine_->time.frameCount : 0; }
long Input::NextFrame() const { return Frame() + 1; }

// ---------------------------------------------------------------- feeding

void Input::SetAxis(std::string_view axis, float value) {
    auto it = axes_.find(axis);
    if (it == axes_.end()) it = axes_.emplace(std::string(axis), AxisState{}).first;
    AxisState& a = it->second;
    const long f = NextFrame();
    // A second change before the same frame keeps what the frames before it saw.
    if (a.changeFrame < f) a.before = a.value;
    // Say frame 5 is playing and the axis is 0. Feeding 1 and then 0.5 stamps frame 6 and leaves
    // `before` at 0, so frame 5 still reads 0 and frame 6 reads 0.5.
    a.value = value;
    a.changeFrame = f;
}

void Input::AddAxisDelta(std::string_view axis, float delta) {
    auto it = axes_.find(axis);
    if (it == axes_.end()) it = axes_.emplace(std::string(axis), AxisState{}).first;
    AxisState& a = it->second;
    const long f = NextFrame();
    // A stamp from an earlier frame means the old sum is spent, so it restarts. Feeding 2 and 3
    // during frame 5 gives 5 in frame 6 and nothing in frame 7.
    if (a.deltaFrame != f) {
        a.delta = 0;
        a.deltaFrame = f;
    }
    a.delta += delta;
}

void Input::SetKey(std::string_view key, bool down) {
    std::string name = KeyName(key);
    KeyState& k = keys_[name];
    if (k.down == down) return;  // a repeat of the state it is already in
    const long f = NextFrame();
    // For a press and release both fed during frame 5, `before` stays false and both edge stamps
    // become 6, so frame 6 sees the key go down, held and up, and frame 7 sees none of it.
    if (k.changeFrame < f) k.before = k.down;
    k.down = down;
    k.changeFrame = f;
    (down ? k.downFrame : k.upFrame) = f;
}

void Input::ReleaseAll() {
    // The names are already lowered, so SetKey finds the existing entry and inserts nothing while
    // the loop walks the map. Going through it also gives each held key its up edge in the next
    // frame.
    for (auto& [name, k] : keys_)
        if (k.down) SetKey(name, false);
    for (auto& [name, a] : axes_)
        if (a.value != 0) SetAxis(name, 0);
}

void Input::BindAxisKeys(std::string_view axis, std::string_view positiveKey, std::string_view negativeKey) {
    bindings_[std::string(axis)].push_back(Binding{KeyName(positiveKey), KeyName(negativeKey)});
}

bool Input::IsKeyName(std::string_view key) { return IsNamedKey(KeyName(key)); }

bool Input::IsAxisName(std::string_view axis) const {
    return axis == "Mouse X" || axis == "Mouse Y" || bindings_.count(axis) != 0;
}

// ---------------------------------------------------------------- reading

bool Input::KeyHeldAt(const KeyState& k, long frame) const {
    // The second test covers a tap: `down` is false again by the time its frame plays, but the
    // matching press stamp still makes it held for that one frame.
    return (frame >= k.changeFrame ? k.down : k.before) || k.downFrame == frame;
}

const Input::KeyState* Input::FindKey(std::string_view key) const {
    auto it = keys_.find(KeyName(key));
    return it == keys_.end() ? nullptr : &it->second;
}

float Input::GetAxis(std::string_view axis) const {
    const long frame = Frame();
    float v = 0;
    if (auto it = axes_.find(axis); it != axes_.end()) {
        const AxisState& a = it->second;
        v += frame >= a.changeFrame ? a.value : a.before;
        if (a.deltaFrame == frame) v += a.delta;
    }
    if (auto it = bindings_.find(axis); it != bindings_.end()) {
        // Keys are summed apart from the fed value so that the limit applies to them alone: a
        // stick at 1 plus W gives 2.
        float keys = 0;
        for (const Binding& b : it->second) {
            const KeyState* pos = FindKey(b.positive);
            const KeyState* neg = FindKey(b.negative);
            if (pos && KeyHeldAt(*pos, frame)) keys += 1;
            if (neg && KeyHeldAt(*neg, frame)) keys -= 1;
        }
        // Both W and the up arrow still walk at full speed, not double.
        v += std::clamp(keys, -1.0f, 1.0f);
    }
    return v;
}

bool Input::GetKey(std::string_view key) const {
    const KeyState* k = FindKey(key);
    return k && KeyHeldAt(*k, Frame());
}

bool Input::GetKeyDown(std::string_view key) const {
    const KeyState* k = FindKey(key);
    // The stamp starts at -1, so a key that was never pressed cannot match frame 0.
    return k && k->downFrame == Frame();
}

bool Input::GetKeyUp(std::string_view key) const {
    const KeyState* k = FindKey(key);
    return k && k->upFrame == Frame();
}

// ---------------------------------------------------------------- scene data

bool FieldCodec<CursorLockMode>::Read(CursorLockMode& v, const nlohmann::json& j, LoadContext& ctx) {
    // On failure `v` keeps its value and the error goes to the load context.
    if (j.is_string())
        if (auto m = ParseLockMode(j.get<std::string>())) return v = *m, true;
    ctx.Fail("expected a cursor lock mode (\"None\", \"Locked\" or \"Confined\"), found " + JsonText(j));
    return false;
}

bool FieldCodec<CursorLockMode>::Parse(CursorLockMode& v, std::string_view s, std::string& err) {
    if (auto m = ParseLockMode(s)) return v = *m, true;
    err = "expected None, Locked or Confined, found \"" + std::string(s) + "\"";
    return false;
}

}  // namespace engine
