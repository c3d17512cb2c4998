#pragma once

#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/StructFields.h"
#include "platform/engine/ui/Text.h"

namespace castaway {

// One page of a typed dialogue: its lines; the name only helps whoever writes the scene.
// Scene data writes a page as {"name": ..., "story": [lines]}.
struct DialogeStory {
    static constexpr std::string_view TypeName = "story page";
    static void Reflect(engine::StructBuilder<DialogeStory>& s) {
        s.Field("name", &DialogeStory::name).Field("story", &DialogeStory::story);
    }
    static std::string Text(const DialogeStory& v) {
        return v.name + " (" + std::to_string(v.story.size()) + " lines)";
    }

    std::string name;
    std::vector<std::string> story;
};
// The mechanic's pages have the same layout.
using MechanicDialogeStory = DialogeStory;

// Types each line letter by letter into `txt` (a blank first, `timer` seconds after each
// letter, 2 s after the line), as every typed text of the island does.
engine::Routine TypeLines(engine::Ref<engine::Text> txt, std::vector<std::string> lines, float timer);

}  // namespace castaway
