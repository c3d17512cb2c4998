#pragma once

#include <string_view>
#include <vector>

#include "inventory/StabilityPoint.h"
#include "platform/engine/Registry.h"
#include "platform/survival/BuildingSupport.h"

namespace castaway {

// A piece's support test through its stability points: the piece stands when any of them meets
// something that is not part of it.
class BuildingStability : public survival::BuildingSupport {
public:
    static constexpr std::string_view TypeName = "BuildingStability";
    static void Reflect(engine::TypeBuilder<BuildingStability>& t);

    std::vector<StabilityPoint> m_StabilityPoints;
    int m_LayerMask = ~0;

    bool FindSupport(const survival::BuildingPiece& piece,
                     std::vector<survival::BuildingHit>& supports) const override;
};

}  // namespace castaway
