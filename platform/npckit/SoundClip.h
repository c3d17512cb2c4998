#pragma once

#include <string>

#include "platform/engine/FieldCodec.h"

namespace npckit {

// A sound by name with its length in seconds. Scene data writes "name" or
// {"name": "...", "length": 1.5}; an empty name is no clip.
struct SoundClip {
    std::string name;
    float length = 0;
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const SoundClip&) const = default;
};

}  // namespace npckit

namespace engine {

template <>
struct FieldCodec<npckit::SoundClip> {
    static std::string Name() { return "sound clip"; }
    static bool Read(npckit::SoundClip& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string Text(const npckit::SoundClip& v);
    static bool Parse(npckit::SoundClip& v, std::string_view s, std::string& err);
    static void Remap(npckit::SoundClip&, const RemapFn&) {}
};

}  // namespace engine
