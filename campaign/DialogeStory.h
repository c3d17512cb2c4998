#pragma once

#include <string>
#include <vector>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Text.h"

namespace castaway {

// One page of a typed dialogue: its lines; the name only helps whoever writes the scene.
struct DialogeStory {
    std::string name;
    std::vector<std::string> story;
};
// The mechanic's pages have the same layout.
using MechanicDialogeStory = DialogeStory;

// Types each line letter by letter into `txt` (a blank first, `timer` seconds after each
// letter, 2 s after the line), as every typed text of the island does.
engine::Routine TypeLines(engine::Ref<engine::Text> txt, std::vector<std::string> lines, float timer);

}  // namespace castaway

namespace engine {

// Scene data writes a page as {"name": ..., "story": [lines]}.
template <>
struct FieldCodec<castaway::DialogeStory> {
    static std::string Name() { return "story page"; }
    static bool Read(castaway::DialogeStory& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Fail("expected a story page {\"name\", \"story\"}, found " + JsonText(j));
            return false;
        }
        if (auto n = j.find("name"); n != j.end() && !FieldCodec<std::string>::Read(v.name, *n, ctx))
            return false;
        if (auto s = j.find("story");
            s != j.end() && !FieldCodec<std::vector<std::string>>::Read(v.story, *s, ctx))
            return false;
        return true;
    }
    static std::string Text(const castaway::DialogeStory& v) {
        return v.name + " (" + std::to_string(v.story.size()) + " lines)";
    }
    static bool Parse(castaway::DialogeStory&, std::string_view, std::string& err) {
        err = "a story page is set in scene data";
        return false;
    }
    static void Remap(castaway::DialogeStory&, const RemapFn&) {}
};

}  // namespace engine
