/*
 * Sets the engine's quality level, clamped so it can index kLevels (7 becomes 2), and either
 * counts a rebuild or marks one pending.
 */
#include "platform/engine/Quality.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace engine {

Quality& Quality::Of(Engine& engine) { return engine.Statics<Quality>(); }

void Quality::SetQualityLevel(int level, bool applyExpensiveChanges) {
    level_ = std::clamp(level, 0, static_cast<int>(kLevels.size()) - 1);
    if (applyExpensiveChanges) {
        pending_ = false;
        ++rebuilds_;
    } else {
        pending_ = true;
    }
}

}  // namespace engine
