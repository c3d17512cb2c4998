#pragma once

#include <string>
#include <vector>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Math.h"
#include "platform/survival/BuildingRaycast.h"

namespace survival {
class BuildingPiece;
}

namespace castaway {

// A support probe of a building piece: a short ray from a point of the piece, in the piece's
// own space, that must meet something other than the piece for it to stand.
class StabilityPoint {
public:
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

namespace engine {

// Scene data writes a probe as {"m_Name": ..., "m_Position": [x, y, z], "m_Direction": [...],
// "m_Distance": ...}; missing entries keep their defaults.
template <>
struct FieldCodec<castaway::StabilityPoint> {
    static std::string Name() { return "stability point"; }
    static bool Read(castaway::StabilityPoint& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string Text(const castaway::StabilityPoint& v);
    static bool Parse(castaway::StabilityPoint&, std::string_view, std::string& err) {
        err = "a stability point cannot be set from a text";
        return false;
    }
    static void Remap(castaway::StabilityPoint&, const RemapFn&) {}
};

}  // namespace engine
