#pragma once

#include <functional>

namespace castaway {

// What campaign pieces ask of parts that are built elsewhere, kept in the engine's statics.
// Each owner fills its member while it exists; an empty member means there is nobody to ask.
struct CampaignHooks {
    // The second island's director: the end of its opening flight.
    std::function<void()> secondIslandCameraAnimationDisable;
};

}  // namespace castaway
