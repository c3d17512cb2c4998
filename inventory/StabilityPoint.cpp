/*
 * Casts a building piece's support ray and converts such a probe from JSON and to text. Supports
 * turns the local start and direction into world space, casts, and drops hits on the piece itself;
 * IsStable only asks whether any hit is left, so both follow the same rule.
 */
#include "inventory/StabilityPoint.h"

#include "platform/engine/Engine.h"
#include "platform/survival/BuildingPiece.h"

namespace castaway {

std::vector<survival::BuildingHit> StabilityPoint::Supports(const survival::BuildingPiece& piece,
                                                            int layerMask) const {
    const engine::Object& o = piece.object();
    const engine::Vec3 from = o.TransformPoint(m_Position);
    // A direction takes the rotation alone, since the piece's place must not bend it. The default
    // (0, -1, 0) points straight down for an unrotated piece and sideways for one tipped by 90
    // degrees.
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

}  // namespace castaway

namespace engine {

bool FieldCodec<castaway::StabilityPoint>::Read(castaway::StabilityPoint& v, const nlohmann::json& j,
                                                LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Fail(
            "expected a stability point ({\"m_Name\", \"m_Position\", \"m_Direction\", \"m_Distance\"}), "
            "found " +
            JsonText(j));
        return false;
    }
    // Entries are written into v as they are met, so a missing one keeps what v held, and a
    // failure leaves the earlier ones changed.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        bool ok = true;
        if (key == "m_Name")
            ok = FieldCodec<std::string>::Read(v.m_Name, *it, ctx);
        else if (key == "m_Position")
            ok = FieldCodec<Vec3>::Read(v.m_Position, *it, ctx);
        else if (key == "m_Direction")
            ok = FieldCodec<Vec3>::Read(v.m_Direction, *it, ctx);
        else if (key == "m_Distance")
            ok = FieldCodec<float>::Read(v.m_Distance, *it, ctx);
        else {
            // A misspelt key fails the read instead of quietly leaving the default in place.
            ctx.Fail("unknown entry \"" + key + "\" of a stability point");
            return false;
        }
        if (!ok) return false;
    }
    return true;
}

std::string FieldCodec<castaway::StabilityPoint>::Text(const castaway::StabilityPoint& v) {
    return v.m_Name + " " + FieldCodec<Vec3>::Text(v.m_Position) + " -> " +
           FieldCodec<Vec3>::Text(v.m_Direction) + " over " + FormatNumber(v.m_Distance);
}

}  // namespace engine
