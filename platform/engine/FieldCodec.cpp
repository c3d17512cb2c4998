/*
 * Turns field values into and out of two forms: JSON from scene data and plain text. Read methods
 * check the shape of the JSON and report through the LoadContext, while Parse methods take text
 * and put their message in `err`. Vectors and colours share the float helpers below and are stored
 * only once the whole value has passed. Object references read from JSON are resolved later
 * through Defer; those parsed from text are looked up at once in the current engine.
 */
#include "platform/engine/FieldCodec.h"

#include <cmath>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/PrefabLibrary.h"

namespace engine {

// Text longer than 60 bytes is cut to its first 57 plus "...", so the result is at most 60 long.
std::string JsonText(const nlohmann::json& j) {
    std::string s = j.dump();
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

// Joins the marks from outermost to innermost, giving for example ".stories[1]". Steps marked
// LineOnly are left out here, though NestedSteps still returns them.
std::string LoadContext::NestedText() const {
    std::string out;
    for (const Step& s : nested_) {
        if (!s.shown) continue;
        if (s.index)
            out += "[" + s.token + "]";
        else
            out += "." + s.token;
    }
    return out;
}

std::vector<std::string> LoadContext::NestedSteps() const {
    std::vector<std::string> out;
    out.reserve(nested_.size());
    for (const Step& s : nested_) out.push_back(s.token);
    return out;
}

// A non-number leaves `out` untouched, but a number too large for a float has already been stored
// there when this returns false.
bool ReadFiniteFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return std::isfinite(out);
}

namespace {
// Positions, scales and sizes in content stay within this many metres: beyond it floats lose
// the precision physics and the navigation mesh need.
constexpr float kMaxCoordinate = 1e6f;

// `out` needs room for maxCount floats; the size check comes first so that a longer list cannot
// write past it. Slots beyond the list's length keep the caller's values.
bool ReadFloats(const nlohmann::json& j, std::size_t minCount, std::size_t maxCount, float* out) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!ReadFiniteFloat(j[i], out[i])) return false;
    return true;
}

// The limit itself is accepted. NaN would pass this comparison, so the values must be known to be
// finite beforehand, as ReadFloats ensures.
bool WithinWorld(const float* f, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (std::abs(f[i]) > kMaxCoordinate) return false;
    return true;
}

// Commas count as spaces, so "1,2,3" and "1 2 3" read alike.
bool ParseFloats(std::string_view s, std::size_t minCount, std::size_t maxCount, float* out) {
    std::string text(s);
    for (char& c : text)
        if (c == ',') c = ' ';
    std::istringstream in(text);
    std::string word;
    std::size_t n = 0;
    while (in >> word) {
        // Checked before the store, so a surplus word fails instead of being written past the end
        // of `out`.
        if (n == maxCount) return false;
        auto f = ParseFloat(word);
        if (!f) return false;
        out[n++] = *f;
    }
    return n >= minCount;
}
}  // namespace

bool FieldCodec<Vec2>::Read(Vec2& v, const nlohmann::json& j, LoadContext& ctx) {
    float f[2];
    if (!ReadFloats(j, 2, 2, f)) {
        ctx.Fail("expected [x, y], found " + JsonText(j));
        return false;
    }
    v = {f[0], f[1]};
    return true;
}

std::string FieldCodec<Vec2>::Text(const Vec2& v) { return FormatNumber(v.x) + " " + FormatNumber(v.y); }

bool FieldCodec<Vec2>::Parse(Vec2& v, std::string_view s, std::string& err) {
    float f[2];
    if (!ParseFloats(s, 2, 2, f)) {
        err = "expected \"x y\", found \"" + std::string(s) + "\"";
        return false;
    }
    v = {f[0], f[1]};
    return true;
}

bool FieldCodec<Vec3>::Read(Vec3& v, const nlohmann::json& j, LoadContext& ctx) {
    float f[3];
    if (!ReadFloats(j, 3, 3, f)) {
        ctx.Fail("expected [x, y, z], found " + JsonText(j));
        return false;
    }
    // Tested apart from the shape, so a well-formed but distant position gets a message naming the
    // range.
    if (!WithinWorld(f, 3)) {
        ctx.Fail("expected [x, y, z] within -1000000 to 1000000, found " + JsonText(j));
        return false;
    }
    v = {f[0], f[1], f[2]};
    return true;
}

std::string FieldCodec<Vec3>::Text(const Vec3& v) {
    return FormatNumber(v.x) + " " + FormatNumber(v.y) + " " + FormatNumber(v.z);
}

bool FieldCodec<Vec3>::Parse(Vec3& v, std::string_view s, std::string& err) {
    float f[3];
    if (!ParseFloats(s, 3, 3, f) || !WithinWorld(f, 3)) {
        err = "expected \"x y z\" within -1000000 to 1000000, found \"" + std::string(s) + "\"";
        return false;
    }
    v = {f[0], f[1], f[2]};
    return true;
}

bool FieldCodec<Color>::Read(Color& v, const nlohmann::json& j, LoadContext& ctx) {
    // Alpha starts at 1 and stays so when only three numbers are given: [1, 0, 0] becomes 1, 0, 0,
    // 1.
    float f[4] = {1, 1, 1, 1};
    if (!ReadFloats(j, 3, 4, f)) {
        ctx.Fail("expected [r, g, b] or [r, g, b, a], found " + JsonText(j));
        return false;
    }
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

std::string FieldCodec<Color>::Text(const Color& v) {
    return FormatNumber(v.r) + " " + FormatNumber(v.g) + " " + FormatNumber(v.b) + " " + FormatNumber(v.a);
}

bool FieldCodec<Color>::Parse(Color& v, std::string_view s, std::string& err) {
    float f[4] = {1, 1, 1, 1};
    if (!ParseFloats(s, 3, 4, f)) {
        err = "expected \"r g b [a]\", found \"" + std::string(s) + "\"";
        return false;
    }
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

bool FieldCodec<Ref<Object>>::Read(Ref<Object>& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return v = nullptr, true;
    if (!j.is_string()) {
        ctx.Fail("expected the path of an object, found " + JsonText(j));
        return false;
    }
    std::string path = j.get<std::string>();
    Ref<Object>* field = &v;
    // The target may not be built yet, so success here only means the path was accepted. The
    // callback keeps the address of `v`, which must therefore not move until it has run; the list
    // codec sizes its vector first for this reason.
    ctx.Defer([field, path](LoadContext& c) {
        Object* o = c.ResolvePath(path);
        if (!o) {
            c.Fail("no object at \"" + path + "\"");
            return false;
        }
        *field = o;
        return true;
    });
    return true;
}

std::string FieldCodec<Ref<Object>>::Text(const Ref<Object>& v) { return detail::ObjectPathText(v.get()); }

bool FieldCodec<Ref<Object>>::Parse(Ref<Object>& v, std::string_view s, std::string& err) {
    // "null" is what Text gives for an empty reference, so that text reads back as one.
    if (s == "null" || s.empty()) return v = nullptr, true;
    Object* o = detail::FindObjectForText(s, err);
    if (!o) return false;
    v = o;
    return true;
}

void FieldCodec<Ref<Object>>::Remap(Ref<Object>& v, const RemapFn& map) {
    // An empty reference never reaches `map`. The cast relies on `map` returning an Object for an
    // Object, either its copy or itself.
    if (Object* o = v.get()) v = static_cast<Object*>(map(o));
}

bool FieldCodec<Prefab>::Read(Prefab& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return v = Prefab{}, true;
    if (!j.is_string()) {
        ctx.Fail("expected the name of a prefab, found " + JsonText(j));
        return false;
    }
    v.name = j.get<std::string>();
    // Fetched at once rather than deferred, since a prefab comes from its own file and not from
    // the document being loaded.
    Object* root = ctx.Prefab(v.name);
    if (!root) return false;  // the context has said why
    v.root = root;
    return true;
}

bool FieldCodec<Prefab>::Parse(Prefab& v, std::string_view s, std::string& err) {
    Engine* e = Engine::TryCurrent();
    if (!e) return err = "no engine", false;
    std::string why;
    Object* root = e->prefabs().Get(s, &why);
    if (!root) return err = why, false;
    // Name and root change together only after the lookup succeeded, so a failed parse leaves the
    // old prefab in place.
    v.name = std::string(s);
    v.root = root;
    return true;
}

namespace detail {
// Having no current engine gives the same message as an unknown path. Component codecs call this
// too and then look for their component on the object returned.
Object* FindObjectForText(std::string_view path, std::string& err) {
    Engine* e = Engine::TryCurrent();
    Object* o = e ? e->FindByPath(path) : nullptr;
    if (!o) err = "no object at \"" + std::string(path) + "\"";
    return o;
}
std::string ObjectPathText(const Object* o) { return o ? o->Path() : "null"; }
}  // namespace detail

}  // namespace engine
