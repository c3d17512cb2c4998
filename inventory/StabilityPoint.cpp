/*
 * Turns a probe given in a building piece's own space into a world ray and keeps the hits on other
 * things; a piece counts as stable at that point when at least one is left.
 */
#include "inventory/StabilityPoint.h"

#include "platform/engine/Engine.h"
#include "platform/survival/BuildingPiece.h"

namespace castaway {

std::vector<survival::BuildingHit> StabilityPoint::Supports(const survival::BuildingPiece& piece,
                                                            int layerMask) const {
    const engine::Object& o = piece.object();
    const engine::Vec3 from = o.TransformPoint(m_Position);
    // Rotated only, since a direction has no origin: on a piece rolled upside down the default (0,
    // -1, 0) probes upwards.
    const engine::Vec3 direction = o.Rotation() * m_Direction;
    std::vector<survival::BuildingHit> out;
    for (const auto& hit :
         survival::BuildingRaycast::All(piece.engine(), from, direction, m_Distance, layerMask))
        if (!piece.Owns(hit.object)) out.push_back(hit);
    return out;
}

bool StabilityPoint::IsStable(const survival::BuildingPiece& piece, int layerMask) const {
    return !Supports(piece, layerMask).empty();
}

std::string StabilityPoint::Text(const StabilityPoint& v) {
    return v.m_Name + " " + engine::FieldCodec<engine::Vec3>::Text(v.m_Position) + " -> " +
           engine::FieldCodec<engine::Vec3>::Text(v.m_Direction) + " over " +
           engine::FormatNumber(v.m_Distance);
}

}  // namespace castaway
