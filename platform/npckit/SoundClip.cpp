/*
 * Converts a SoundClip from scene JSON and to and from text, where Read accepts null, a bare name
 * or an object, and Parse takes its whole input as a name with length 0.
 */
#include "platform/npckit/SoundClip.h"

#include <charconv>

namespace engine {

bool FieldCodec<npckit::SoundClip>::Read(npckit::SoundClip& v, const nlohmann::json& j, LoadContext& ctx) {
    // The comma assigns the empty clip first and then returns true.
    if (j.is_null()) return v = {}, true;
    if (j.is_string()) return v = {j.get<std::string>(), 0}, true;
    if (j.is_object() && j.contains("name") && j["name"].is_string()) {
        v.name = j["name"].get<std::string>();
        // Cleared so that an object without "length" does not keep the value `v` held before.
        v.length = 0;
        if (j.contains("length")) {
            if (!j["length"].is_number() || j["length"].get<double>() < 0) {
                ctx.Fail("a clip's length is a number of seconds, found " + JsonText(j["length"]));
                return false;
            }
            v.length = j["length"].get<float>();
        }
        return true;
    }
    ctx.Fail("expected a clip name or {\"name\", \"length\"}, found " + JsonText(j));
    return false;
}

std::string FieldCodec<npckit::SoundClip>::Text(const npckit::SoundClip& v) {
    if (!v) return "none";
    return v.length > 0 ? v.name + " (" + FormatNumber(v.length) + " s)" : v.name;
}

bool FieldCodec<npckit::SoundClip>::Parse(npckit::SoundClip& v, std::string_view s, std::string&) {
    // "none" is the word Text writes for an empty clip, so it reads back as one.
    v = {std::string(s == "none" ? std::string_view{} : s), 0};
    return true;
}

}  // namespace engine
