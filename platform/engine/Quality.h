#pragma once

#include <array>
#include <string_view>

namespace engine {

class Engine;

// What one graphics quality level changes. Headless nothing is drawn; the values are here for
// a window front-end to read (fog, shadows, how far the world is drawn).
struct QualityLevel {
    std::string_view name;
    float fogEndDistance;  // fog reaches full density this far from the camera
    float shadowDistance;  // no shadows are drawn beyond this (0: no shadows at all)
    int shadowResolution;  // shadow map edge in texels
    float drawDistance;    // objects beyond this are culled, whatever the camera's far clip
    int antiAliasing;      // multisample count
};

// The engine's quality setting: one of a fixed list of levels, low first.
class Quality {
public:
    static constexpr std::array<QualityLevel, 3> kLevels{{
        {"Low", 70, 0, 0, 80, 0},
        {"Medium", 130, 40, 1024, 150, 2},
        {"High", 230, 90, 2048, 250, 4},
    }};

    // The engine's quality state (class-wide state of the engine).
    static Quality& Of(Engine& engine);

    int level() const { return level_; }
    const QualityLevel& current() const { return kLevels[static_cast<std::size_t>(level_)]; }
    // Levels past either end are held at the nearest level. `applyExpensiveChanges` is when
    // shadow maps and anti-aliasing are rebuilt at once rather than at the next scene.
    void SetQualityLevel(int level, bool applyExpensiveChanges);
    // True once a change waits for the next scene load to rebuild its expensive parts.
    bool expensiveChangesPending() const { return pending_; }
    // How many times the expensive parts were rebuilt (a front-end reacts to the change).
    int rebuilds() const { return rebuilds_; }

private:
    int level_ = static_cast<int>(kLevels.size()) - 1;
    bool pending_ = false;
    int rebuilds_ = 0;
};

}  // namespace engine
