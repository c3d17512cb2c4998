#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/InstanceCache.h"

namespace castaway {

// The named popups as a failed rewarded show meets them ("Oops"). Implemented by the services'
// GenericPopup while it lives.
class PopupRegistry : public engine::Component {
public:
    // A named popup with heading and text; false when there is no such panel.
    virtual bool ShowPopup(const std::string& name, std::string heading, std::string description,
                           bool DisablePopup) = 0;

    // The live registry; null when there is none.
    static PopupRegistry* Find(engine::Engine& engine) {
        return engine::InstanceCache<PopupRegistry>::Find(engine);
    }
};

}  // namespace castaway
