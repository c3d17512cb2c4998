#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace survival {

// Plays one of its clips at random, never the same one twice in a row. Headless runs keep what
// was played; a desktop front-end makes it heard.
class BuildingSoundPlayer : public engine::Component {
public:
    static constexpr std::string_view TypeName = "BuildingSoundPlayer";
    static void Reflect(engine::TypeBuilder<BuildingSoundPlayer>& t);

    std::vector<std::string> m_Clips;
    float m_Volume = 1;

    void Play();
    // The clip of the last Play, empty before the first.
    std::string LastClip() const;
    int PlayCount() const { return m_Plays; }

private:
    std::uint32_t NextRandom();

    int m_LastIndex = -1;
    int m_Plays = 0;
    std::uint32_t m_Seed = 0x9e3779b9u;
};

}  // namespace survival
