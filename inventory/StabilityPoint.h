#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/StructFields.h"
#include "platform/survival/BuildingRaycast.h"

namespace survival {
class BuildingPiece;
}

namespace castaway {

// A support probe of a building piece: a short ray from a point of the piece, in the piece's
// own space, that must meet something other than the piece for it to stand.
// Scene data writes a probe as {"m_Name": ..., "m_Position": [x, y, z], "m_Direction": [...],
// "m_Distance": ...}; missing entries keep their defaults.
class StabilityPoint {
public:
    static constexpr std::string_view TypeName = "stability point";
    static void Reflect(engine::StructBuilder<StabilityPoint>& s) {
        s.Field("m_Name", &StabilityPoint::m_Name)
            .Field("m_Position", &StabilityPoint::m_Position)
            .Field("m_Direction", &StabilityPoint::m_Direction)
            .Field("m_Distance", &StabilityPoint::m_Distance);
    }
    static std::string Text(const StabilityPoint& v);

    std::string m_Name;
    engine::Vec3 m_Position;             // start of the probe, in the piece's own space
    engine::Vec3 m_Direction{0, -1, 0};  // in the piece's own space
    float m_Distance = 0.2f;

    StabilityPoint GetClone() const { return *this; }

    // True when the probe meets at least one thing that is not part of the piece.
    bool IsStable(const survival::BuildingPiece& piece, int layerMask) const;
    // What the probe meets that is not part of the piece, nearest first.
    std::vector<survival::BuildingHit> Supports(const survival::BuildingPiece& piece, int layerMask) const;
};

}  // namespace castaway
