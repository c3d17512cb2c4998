#include "platform/survival/BuildingSoundPlayer.h"

namespace survival {

void BuildingSoundPlayer::Reflect(engine::TypeBuilder<BuildingSoundPlayer>& t) {
    t.Field("m_Clips", &BuildingSoundPlayer::m_Clips)
        .Field("m_Volume", &BuildingSoundPlayer::m_Volume)
        .Op("Play", &BuildingSoundPlayer::Play)
        .Op("LastClip", &BuildingSoundPlayer::LastClip)
        .Op("PlayCount", &BuildingSoundPlayer::PlayCount);
}

std::uint32_t BuildingSoundPlayer::NextRandom() {
    // xorshift: enough to vary the clips, and the same in every run.
    m_Seed ^= m_Seed << 13;
    m_Seed ^= m_Seed >> 17;
    m_Seed ^= m_Seed << 5;
    return m_Seed;
}

void BuildingSoundPlayer::Play() {
    const int count = static_cast<int>(m_Clips.size());
    if (count == 0) return;
    int index = 0;
    if (count > 1) {
        // Pick among the others, so the last clip never comes twice.
        const int others = m_LastIndex >= 0 ? count - 1 : count;
        index = static_cast<int>(NextRandom() % static_cast<std::uint32_t>(others));
        if (m_LastIndex >= 0 && index >= m_LastIndex) ++index;
    }
    m_LastIndex = index;
    ++m_Plays;
}

std::string BuildingSoundPlayer::LastClip() const {
    return m_LastIndex >= 0 && m_LastIndex < static_cast<int>(m_Clips.size())
               ? m_Clips[static_cast<std::size_t>(m_LastIndex)]
               : std::string();
}

}  // namespace survival
