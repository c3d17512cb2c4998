#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/InstanceCache.h"

namespace castaway {

// The rating prompt as the directors and the shell meet it: each campaign step counts one
// event towards it. Implemented by the services' RateUS_Popup while it lives.
class RatingPrompt : public engine::Component {
public:
    virtual bool CheckRateUS() = 0;

    // The live prompt; null when there is none.
    static RatingPrompt* Find(engine::Engine& engine) {
        return engine::InstanceCache<RatingPrompt>::Find(engine);
    }
};

}  // namespace castaway
