/*
 * Turns a parsed JSON document into a Model, checking it on the way and stopping at the first
 * thing that is wrong. Model::Read drives the work and hands the values to Reader, whose checks
 * either return true or record one message with the file and JSON path and return false. Joints
 * are read before parts, because a part names its joint and the name is looked up in the
 * half-built Model. Triangles are totalled part by part, so an oversized model stops early.
 * Optional keys that are left out keep their defaults.
 */
#include "platform/models/Model.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>

namespace models {

namespace {

using nlohmann::json;

// Bounds that keep one model within what a scene can carry: a bad file is refused, never drawn
// as a million triangles.
constexpr std::size_t kMaxParts = 256;
constexpr std::size_t kMaxJoints = 32;
constexpr std::size_t kMaxProfile = 64;
constexpr int kMaxSegments = 48;
constexpr int kMaxRepeat = 64;
constexpr float kMaxExtent = 200;
constexpr long kMaxTriangles = 60000;

struct ShapeName {
    std::string_view name;
    Shape shape;
};
constexpr ShapeName kShapes[] = {{"box", Shape::Box},         {"cylinder", Shape::Cylinder},
                                 {"cone", Shape::Cone},       {"sphere", Shape::Sphere},
                                 {"capsule", Shape::Capsule}, {"lathe", Shape::Lathe},
                                 {"extrude", Shape::Extrude}, {"rock", Shape::Rock},
                                 {"foliage", Shape::Foliage}, {"frond", Shape::Frond}};

// Triangles a part makes, as the mesh builder makes them (an upper bound).
long TrianglesOf(const Part& p) {
    const long s = p.segments, n = static_cast<long>(p.profile.size());
    long one = 12;
    switch (p.shape) {
        case Shape::Box:
            one = 12;
            break;
        case Shape::Cylinder:
        case Shape::Cone:
            // Two triangles a segment for the wall and one a segment for each of two caps: 8
            // segments give 32.
            one = 4 * s;
            break;
        case Shape::Sphere:
        case Shape::Rock:
        case Shape::Foliage:
            // The builder makes max(2, s / 2) bands of 2 * s triangles. The extra band covers
            // small counts: for s = 3, s / 2 is 1 but two bands are built, and s / 2 + 1 is 2.
            one = 2 * s * (s / 2 + 1);
            break;
        case Shape::Capsule:
            // The builder makes 2 * max(1, s / 4) + 1 bands, fewer than s + 2: for s = 8 that is 5
            // bands and 80 triangles against a bound of 160.
            one = 2 * s * (s + 2);
            break;
        case Shape::Lathe:
            one = 2 * s * (n + 1);
            // n points make n - 1 bands of 2 * s triangles, and two caps add 2 * s more, so at
            // most 2 * s * n are built.
            break;
        case Shape::Extrude:
            one = 4 * n;
            // Two faces of n - 2 triangles and n side quads come to 4 * n - 4: a square makes 12
            // and is counted as 16.
            break;
        case Shape::Frond:
            one = 4 * s;
            break;
    }
    return one * p.repeat;
}

// Checks the values of one document and converts them. The checks share a contract: true with the
// result stored, or false after Fail has noted the reason, so a caller only has to pass the false
// on.
class Reader {
public:
    Reader(const std::string& file, std::string& error) : file_(file), error_(error) {}

    bool Fail(const std::string& pointer, const std::string& why) {
        // Only an empty string is written to, so the first message stays and the caller must start
        // with an empty one. An empty pointer means the whole document.
        if (error_.empty()) error_ = file_ + ": " + (pointer.empty() ? "/" : pointer) + ": " + why;
        return false;
    }

    bool Keys(const json& n, const std::string& at, std::initializer_list<std::string_view> known) {
        // The later contains and [] calls rely on this type check. Refusing unknown keys catches a
        // misspelt one, which would otherwise silently leave a default in place.
        if (!n.is_object()) return Fail(at, "must be a JSON object");
        for (auto it = n.begin(); it != n.end(); ++it) {
            bool ok = false;
            for (auto k : known) ok = ok || it.key() == k;
            if (!ok) return Fail(at + "/" + it.key(), "unknown key \"" + it.key() + "\"");
        }
        return true;
    }

    bool Number(const json& n, const std::string& at, float lo, float hi, float& out) {
        if (!n.is_number()) return Fail(at, "must be a number");
        // Compared as a double before it is narrowed, so a number too large for a float is refused
        // and not turned into infinity.
        const double v = n.get<double>();
        if (!std::isfinite(v) || v < lo || v > hi)
            return Fail(at, "must be between " + Text(lo) + " and " + Text(hi));
        out = static_cast<float>(v);
        return true;
    }

    bool Integer(const json& n, const std::string& at, int lo, int hi, int& out) {
        if (!n.is_number_integer()) return Fail(at, "must be a whole number");
        // Read wide first, so 4294967299 is refused and not cut down to 3 by the cast. A number
        // written 8.0 has already been refused as not whole.
        const auto v = n.get<long long>();
        if (v < lo || v > hi)
            return Fail(at, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
        out = static_cast<int>(v);
        return true;
    }

    bool Vector(const json& n, const std::string& at, float lo, float hi, engine::Vec3& out,
                std::size_t count = 3) {
        if (!n.is_array() || n.size() != count)
            return Fail(at, "must be a list of " + std::to_string(count) + " numbers");
        float v[3] = {0, 0, 0};
        for (std::size_t i = 0; i < count; ++i)
            if (!Number(n[i], at + "/" + std::to_string(i), lo, hi, v[i])) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }

    // Borrows Vector for a pair, so x is the low end and y the high one: [0.8, 1.2] gives min 0.8
    // and max 1.2. Equal numbers are allowed and fix the value.
    bool Range(const json& n, const std::string& at, float lo, float hi, float& min, float& max) {
        engine::Vec3 v;
        if (!Vector(n, at, lo, hi, v, 2)) return false;
        if (v.x > v.y) return Fail(at, "the first number must not be above the second");
        min = v.x;
        max = v.y;
        return true;
    }

    bool Colour(const json& n, const std::string& at, engine::Color& out) {
        if (!n.is_string()) return Fail(at, "must be a colour written \"#rrggbb\"");
        const auto& s = n.get_ref<const std::string&>();
        if (s.size() != 7 || s[0] != '#') return Fail(at, "must be a colour written \"#rrggbb\"");
        float c[3];
        for (int i = 0; i < 3; ++i) {
            int v = 0;
            for (int k = 0; k < 2; ++k) {
                // Channel i takes characters 1 + 2i and 2 + 2i. In "#ff8000" green is '8' then
                // '0': 8 * 16 + 0 = 128, and 128 / 255 is about 0.5.
                const char ch = s[static_cast<std::size_t>(1 + i * 2 + k)];
                int d = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : -1;
                if (d < 0) return Fail(at, "must be a colour written \"#rrggbb\"");
                v = v * 16 + d;
            }
            c[i] = static_cast<float>(v) / 255.0f;
        }
        out = {c[0], c[1], c[2], 1};
        return true;
    }

    bool Vary(const json& n, const std::string& at, bool part, Variation& v) {
        // Jitter belongs to parts only, so on the model it is reported as an unknown key. Keys
        // left out leave `v` as it came in.
        if (part ? !Keys(n, at, {"scale", "stretch", "lean", "turn", "tint", "jitter"})
                 : !Keys(n, at, {"scale", "stretch", "lean", "turn", "tint"}))
            return false;
        if (n.contains("scale") && !Range(n["scale"], at + "/scale", 0.05f, 20, v.scaleMin, v.scaleMax))
            return false;
        if (n.contains("stretch") &&
            !Range(n["stretch"], at + "/stretch", 0.05f, 20, v.stretchMin, v.stretchMax))
            return false;
        if (n.contains("lean") && !Number(n["lean"], at + "/lean", 0, 90, v.lean)) return false;
        if (n.contains("turn") && !Number(n["turn"], at + "/turn", 0, 180, v.turn)) return false;
        if (n.contains("tint") && !Number(n["tint"], at + "/tint", 0, 1, v.tint)) return false;
        if (n.contains("jitter") && !Number(n["jitter"], at + "/jitter", 0, kMaxExtent, v.jitter))
            return false;
        return true;
    }

    bool Points(const json& n, const std::string& at, std::size_t least, std::vector<engine::Vec3>& out) {
        if (!n.is_array() || n.size() < least || n.size() > kMaxProfile)
            return Fail(at, "must be a list of " + std::to_string(least) + " to " +
                                std::to_string(kMaxProfile) + " pairs of numbers");
        out.clear();
        for (std::size_t i = 0; i < n.size(); ++i) {
            engine::Vec3 v;
            if (!Vector(n[i], at + "/" + std::to_string(i), -kMaxExtent, kMaxExtent, v, 2)) return false;
            out.push_back(v);
        }
        return true;
    }

    // Expects a fresh Part, and a `model` that already holds its joints. The shape comes first
    // because later rules depend on it: the fewest segments, the starting roughness, and whether a
    // profile or an outline is required or refused.
    bool ReadPart(const json& n, const std::string& at, const Model& model, Part& p) {
        if (!Keys(n, at,
                  {"shape", "size", "at", "rotate", "color", "segments", "taper", "roughness", "droop",
                   "depth", "profile", "outline", "repeat", "joint", "vary", "glow"}))
            return false;
        if (!n.contains("shape")) return Fail(at, "a part needs a \"shape\"");
        if (!n["shape"].is_string()) return Fail(at + "/shape", "must be the name of a shape");
        const auto& name = n["shape"].get_ref<const std::string&>();
        bool known = false;
        for (const auto& s : kShapes)
            if (s.name == name) p.shape = s.shape, known = true;
        if (!known)
            return Fail(at + "/shape", "unknown shape \"" + name +
                                           "\" (box, cylinder, cone, sphere, capsule, lathe, extrude, rock, "
                                           "foliage, frond)");
        if (!n.contains("color")) return Fail(at, "a part needs a \"color\"");
        if (!Colour(n["color"], at + "/color", p.color)) return false;
        if (n.contains("size") && !Vector(n["size"], at + "/size", 0, kMaxExtent, p.size)) return false;
        if (n.contains("at") && !Vector(n["at"], at + "/at", -kMaxExtent, kMaxExtent, p.at)) return false;
        if (n.contains("rotate") && !Vector(n["rotate"], at + "/rotate", -720, 720, p.rotate)) return false;
        // A frond is cut along its length (one cut will do); round shapes need three sides.
        const int fewest = p.shape == Shape::Frond ? 1 : 3;
        if (n.contains("segments") &&
            !Integer(n["segments"], at + "/segments", fewest, kMaxSegments, p.segments))
            return false;
        if (n.contains("taper") && !Number(n["taper"], at + "/taper", 0, 10, p.taper)) return false;
        // Comes after the taper is read, so a cone closes to a point whatever the file says.
        if (p.shape == Shape::Cone) p.taper = 0;
        // Set before the key is looked up, so the shape's own roughness holds only when the file
        // gives none.
        p.roughness = p.shape == Shape::Rock ? 0.3f : p.shape == Shape::Foliage ? 0.18f : 0.0f;
        if (n.contains("roughness") && !Number(n["roughness"], at + "/roughness", 0, 1, p.roughness))
            return false;
        if (n.contains("droop") && !Number(n["droop"], at + "/droop", -180, 180, p.droop)) return false;
        if (n.contains("depth") && !Number(n["depth"], at + "/depth", 0.001f, kMaxExtent, p.depth))
            return false;
        if (n.contains("glow") && !Number(n["glow"], at + "/glow", 0, 1, p.glow)) return false;
        if (n.contains("repeat") && !Integer(n["repeat"], at + "/repeat", 1, kMaxRepeat, p.repeat))
            return false;
        // Lathe and extrude both store their points in p.profile, so each key is accepted only for
        // its own shape and the two cannot overwrite each other.
        if (p.shape == Shape::Lathe) {
            if (!n.contains("profile"))
                return Fail(at, "a lathe needs a \"profile\" of (radius, height) pairs");
            if (!Points(n["profile"], at + "/profile", 2, p.profile)) return false;
            for (std::size_t i = 0; i < p.profile.size(); ++i)
                if (p.profile[i].x < 0)
                    return Fail(at + "/profile/" + std::to_string(i), "a radius cannot be negative");
        } else if (n.contains("profile")) {
            return Fail(at + "/profile", "only a lathe has a profile");
        }
        if (p.shape == Shape::Extrude) {
            if (!n.contains("outline")) return Fail(at, "an extrusion needs an \"outline\" of (x, y) points");
            if (!Points(n["outline"], at + "/outline", 3, p.profile)) return false;
        } else if (n.contains("outline")) {
            return Fail(at + "/outline", "only an extrusion has an outline");
        }
        if (n.contains("joint")) {
            if (!n["joint"].is_string()) return Fail(at + "/joint", "must be the name of a joint");
            // -1 already means the model itself, so an unknown name has to be refused; kept, it
            // would quietly leave the part unhung.
            p.joint = model.JointIndex(n["joint"].get_ref<const std::string&>());
            if (p.joint < 0)
                return Fail(at + "/joint",
                            "no joint \"" + n["joint"].get<std::string>() + "\" in \"joints\"");
        }
        if (n.contains("vary") && !Vary(n["vary"], at + "/vary", true, p.vary)) return false;
        return true;
    }

    // std::to_string gives six decimals, so "0.050000" becomes "0.05". The zeros stop at the
    // point, which goes last: "200.000000" becomes "200." and then "200".
    static std::string Text(float v) {
        std::string s = std::to_string(v);
        while (s.size() > 1 && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

private:
    // Both members are references, so the strings must outlive the Reader.
    const std::string& file_;
    std::string& error_;
};

}  // namespace

// A plain search in list order, -1 when the name is absent. While Read is running it sees only the
// joints already added, which the parent check below depends on.
int Model::JointIndex(std::string_view jointName) const {
    for (std::size_t i = 0; i < joints.size(); ++i)
        if (joints[i].name == jointName) return static_cast<int>(i);
    return -1;
}

bool Model::Read(const std::string& file, const json& doc, Model& out, std::string& error) {
    Reader r(file, error);
    // Starts from defaults, so nothing of an earlier model survives. After a failure `out` holds
    // whatever was read up to then and should not be used.
    out = Model{};
    if (!r.Keys(doc, "", {"format", "parts", "joints", "vary", "fit"})) return false;
    if (!doc.contains("format"))
        return r.Fail("", "a model needs \"format\": " + std::to_string(kModelFormat));
    if (!doc["format"].is_number_integer() || doc["format"].get<long long>() != kModelFormat)
        return r.Fail("/format", "this game reads model format " + std::to_string(kModelFormat));
    if (doc.contains("joints")) {
        const json& joints = doc["joints"];
        if (!joints.is_array() || joints.size() > kMaxJoints)
            return r.Fail("/joints", "must be a list of at most " + std::to_string(kMaxJoints) + " joints");
        for (std::size_t i = 0; i < joints.size(); ++i) {
            const std::string at = "/joints/" + std::to_string(i);
            const json& j = joints[i];
            if (!r.Keys(j, at, {"name", "at", "parent"})) return false;
            if (!j.contains("name") || !j["name"].is_string() ||
                j["name"].get_ref<const std::string&>().empty())
                return r.Fail(at, "a joint needs a \"name\"");
            Joint joint;
            joint.name = j["name"].get<std::string>();
            if (out.JointIndex(joint.name) >= 0)
                return r.Fail(at + "/name", "a second joint \"" + joint.name + "\"");
            if (j.contains("at") && !r.Vector(j["at"], at + "/at", -kMaxExtent, kMaxExtent, joint.at))
                return false;
            if (j.contains("parent")) {
                if (!j["parent"].is_string()) return r.Fail(at + "/parent", "must be the name of a joint");
                // Only earlier joints can be found, so a parent's index is below its child's and
                // no joint can be its own ancestor. PoseMesh needs this, as it works out the
                // frames in one forward pass. With "hips" at 0, a "chest" hung on it gets parent
                // 0.
                joint.parent = out.JointIndex(j["parent"].get_ref<const std::string&>());
                if (joint.parent < 0)
                    return r.Fail(at + "/parent", "the parent must be a joint listed before this one");
            }
            out.joints.push_back(std::move(joint));
        }
    }
    if (!doc.contains("parts")) return r.Fail("", "a model needs \"parts\"");
    const json& parts = doc["parts"];
    if (!parts.is_array() || parts.empty() || parts.size() > kMaxParts)
        return r.Fail("/parts", "must be a list of 1 to " + std::to_string(kMaxParts) + " parts");
    long triangles = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Part p;
        if (!r.ReadPart(parts[i], "/parts/" + std::to_string(i), out, p)) return false;
        // Added before the part is kept, so the error names the part that crosses the limit.
        // Fronds of 8 segments repeated 64 times count 4 * 8 * 64 = 2048 each: 29 of them make
        // 59392, and the 30th is refused.
        triangles += TrianglesOf(p);
        if (triangles > kMaxTriangles)
            return r.Fail("/parts/" + std::to_string(i),
                          "the model would have more than " + std::to_string(kMaxTriangles) + " triangles");
        out.parts.push_back(std::move(p));
    }
    if (doc.contains("vary") && !r.Vary(doc["vary"], "/vary", false, out.vary)) return false;
    if (doc.contains("fit")) {
        const json& fit = doc["fit"];
        if (!r.Keys(fit, "/fit", {"height", "box"})) return false;
        // The two sides are equal when both keys are there or both are missing, so this asks for
        // exactly one.
        if (fit.contains("height") == fit.contains("box"))
            return r.Fail("/fit", "a fit gives either a \"height\" or a \"box\"");
        if (fit.contains("height")) {
            out.fit = Fit::Height;
            if (!r.Number(fit["height"], "/fit/height", 0.01f, kMaxExtent, out.fitSize.y)) return false;
        } else {
            out.fit = Fit::Box;
            if (!r.Vector(fit["box"], "/fit/box", 0.01f, kMaxExtent, out.fitSize)) return false;
        }
    }
    return true;
}

}  // namespace models
