#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/survival/BuildingRaycast.h"

namespace survival {

class BuildingPiece;

// Decides whether a piece has support, in place of the piece's single downward probe. Game code
// puts one on a piece's object to probe at points of its own.
class BuildingSupport : public engine::Component {
public:
    static constexpr std::string_view TypeName = "BuildingSupport";
    // True when something other than the piece holds it up; `supports` gets what does, nearest first.
    virtual bool FindSupport(const BuildingPiece& piece, std::vector<BuildingHit>& supports) const = 0;
};

}  // namespace survival
