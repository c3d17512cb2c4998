/*
 * Reads sound clips from scene data and converts them to and from text.
 */
#include "platform/npckit/SoundClip.h"

namespace npckit {

void SoundClip::Reflect(engine::StructBuilder<SoundClip>& s) {
    using Need = engine::StructBuilder<SoundClip>::Need;
    s.Field("name", &SoundClip::name, Need::Required)
        .Field("length", &SoundClip::length)
        .Shorthand([](SoundClip& v, const nlohmann::json& j, engine::LoadContext& ctx) {
            // Null gives no clip and a bare string a length of 0; the assignment runs before the
            // comma yields true.
            if (j.is_null()) return v = {}, true;
            if (j.is_string()) return v = {j.get<std::string>(), 0}, true;
            ctx.Fail("expected a clip name or {\"name\", \"length\"}, found " + engine::JsonText(j));
            return false;
        })
        .Check([](SoundClip& v, const nlohmann::json& j, engine::LoadContext& ctx) {
            // A NaN length fails this comparison too and is reported.
            if (v.length >= 0) return true;
            ctx.Fail("a clip's length is a number of seconds, found " + engine::JsonText(j["length"]));
            return false;
        });
}

std::string SoundClip::Text(const SoundClip& v) {
    // The name alone decides, even if a length is set; "step" with 1.5 prints as "step (1.5 s)".
    if (!v) return "none";
    return v.length > 0 ? v.name + " (" + engine::FormatNumber(v.length) + " s)" : v.name;
}

bool SoundClip::Parse(SoundClip& v, std::string_view s, std::string&) {
    v = {std::string(s == "none" ? std::string_view{} : s), 0};
    return true;
}

}  // namespace npckit
