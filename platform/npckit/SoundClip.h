#pragma once

#include <string>

#include "platform/engine/StructFields.h"

namespace npckit {

// A sound by name with its length in seconds. Scene data writes "name" or
// {"name": "...", "length": 1.5}; an empty name is no clip.
struct SoundClip {
    static constexpr std::string_view TypeName = "sound clip";
    static void Reflect(engine::StructBuilder<SoundClip>& s);
    static std::string Text(const SoundClip& v);
    static bool Parse(SoundClip& v, std::string_view s, std::string& err);

    std::string name;
    float length = 0;
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const SoundClip&) const = default;
};

}  // namespace npckit
