#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "shell/state/Constants.h"

namespace engine {
class PrefStore;
}

namespace castaway {

// How placed building pieces are laid out in the store, with the writer and the reader of that
// layout side by side: per type name (the piece's object name, "Floor_Wood(Clone)"), a count
// under "Count" + name, and for piece i its place and heading under the position and rotation
// keys + i + name. "isHouseBuild" is 1 once anything was saved. Saved games from every earlier
// version use these keys: they must never change.
class SavedBuildings {
public:
    static constexpr std::string_view kBuiltKey = Constants::Key::isHouseBuild;
    static constexpr std::string_view kCountKey = Constants::Key::Count;
    static constexpr std::string_view kXKey = Constants::Key::positionx;
    static constexpr std::string_view kYKey = Constants::Key::positiony;
    static constexpr std::string_view kZKey = Constants::Key::positionz;
    static constexpr std::string_view kHeadingKey = Constants::Key::rotationy;

    struct Pose {
        engine::Vec3 position;
        float heading = 0;  // degrees about world up
        bool operator==(const Pose&) const = default;
    };

    // --- writer ---

    // Saves the pieces of one type in their order; a piece given as none (destroyed since) is
    // still counted and keeps the place it was last saved at. Marks the house as built. Not flushed.
    static void Write(engine::PrefStore& prefs, std::string_view typeName,
                      const std::vector<std::optional<Pose>>& pieces);

    // --- reader ---

    // True only when "isHouseBuild" holds exactly 1: nothing is rebuilt otherwise.
    static bool Built(const engine::PrefStore& prefs);
    // The saved pieces of one type, in order (a missing number reads 0).
    static std::vector<Pose> Read(const engine::PrefStore& prefs, std::string_view typeName);
};

}  // namespace castaway
