/*
 * Gathers what a piece's stability points hit into one list, nearest first, and reports whether
 * there is any support at all.
 */
#include "inventory/BuildingStability.h"

#include <algorithm>

namespace castaway {

void BuildingStability::Reflect(engine::TypeBuilder<BuildingStability>& t) {
    t.Field("m_StabilityPoints", &BuildingStability::m_StabilityPoints)
        .Field("m_LayerMask", &BuildingStability::m_LayerMask);
}

bool BuildingStability::FindSupport(const survival::BuildingPiece& piece,
                                    std::vector<survival::BuildingHit>& supports) const {
    supports.clear();
    for (const StabilityPoint& point : m_StabilityPoints) {
        auto hits = point.Supports(piece, m_LayerMask);
        supports.insert(supports.end(), hits.begin(), hits.end());
    }
    // The sort is stable, so hits at equal distance keep the order of their points: distances 2,
    // 1, 1 from the first, second and third point come out as second, third, first.
    std::stable_sort(supports.begin(), supports.end(),
                     [](const auto& a, const auto& b) { return a.distance < b.distance; });
    return !supports.empty();
}

}  // namespace castaway
