/*
 * Answers the questions the builder and the building rays put to a piece: whether it counts as
 * solid, what holds it up and which way it faces. The support test casts through BuildingRaycast,
 * and that cast calls back into IsSolid to drop previews and templates from its hits. Group and
 * attachment are not set here; they arrive through the setters once a copy has been placed.
 */
#include "platform/survival/BuildingPiece.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/survival/BuildingGroup.h"
#include "platform/survival/BuildingSupport.h"

namespace survival {

namespace {
// The downward probe starts a little inside the box, so a piece sitting exactly on another still
// meets its top face.
constexpr float kProbeLift = 0.05f;
}  // namespace

void BuildingPiece::Reflect(engine::TypeBuilder<BuildingPiece>& t) {
    t.Field("m_Name", &BuildingPiece::m_Name)
        .Field("m_BoundsCenter", &BuildingPiece::m_BoundsCenter)
        .Field("m_BoundsSize", &BuildingPiece::m_BoundsSize)
        .Field("m_SupportDistance", &BuildingPiece::m_SupportDistance)
        .Field("m_ZoneTag", &BuildingPiece::m_ZoneTag)
        .Op("HasSupport", static_cast<bool (BuildingPiece::*)() const>(&BuildingPiece::HasSupport))
        .Op("Heading", &BuildingPiece::Heading);
}

// The preview flag is left out as well, so a copy of a preview is an ordinary piece.
BuildingPiece::BuildingPiece(const BuildingPiece& other)
    : engine::Component(other),
      m_Name(other.m_Name),
      m_BoundsCenter(other.m_BoundsCenter),
      m_BoundsSize(other.m_BoundsSize),
      m_SupportDistance(other.m_SupportDistance),
      m_ZoneTag(other.m_ZoneTag) {}

BuildingGroup* BuildingPiece::Building() const { return m_Building.get(); }

void BuildingPiece::SetBuilding(BuildingGroup* group) { m_Building = group; }

bool BuildingPiece::IsSolid() const {
    const engine::Object* o = owner();
    return o && !m_IsPreview && !o->isTemplate() && !o->destroyPending() && o->isOnInTree();
}

bool BuildingPiece::Owns(const engine::Object* object) const { return object && object->IsChildOf(owner()); }

engine::Vec3 BuildingPiece::BottomCenter() const {
    const engine::Vec3 local = m_BoundsCenter - engine::Vec3{0, m_BoundsSize.y * 0.5f, 0};
    return object().TransformPoint(local);
}

bool BuildingPiece::HasSupport(std::vector<BuildingHit>& supports) const {
    supports.clear();
    if (const auto* custom = object().Get<BuildingSupport>()) return custom->FindSupport(*this, supports);
    // Down is the piece's own, so a tilted piece probes along its tilt. With the default distance
    // the ray is 0.05 + 0.2 = 0.25 long, of which 0.2 lies below the box.
    const engine::Vec3 down = object().Rotation() * engine::Vec3{0, -1, 0};
    const engine::Vec3 origin = BottomCenter() - down * kProbeLift;
    for (const BuildingHit& hit :
         BuildingRaycast::All(engine(), origin, down, kProbeLift + m_SupportDistance))
        if (!Owns(hit.object)) supports.push_back(hit);
    return !supports.empty();
}

bool BuildingPiece::HasSupport() const {
    std::vector<BuildingHit> supports;
    return HasSupport(supports);
}

float BuildingPiece::Heading() const { return NormalizeHeading(object().EulerAngles().y); }

float NormalizeHeading(float degrees) {
    float h = std::fmod(degrees, 360.0f);
    if (h < 0) h += 360.0f;
    // Snapping can lift 359.9996 to 360, which is why the last line still folds 360 to 0. A turn
    // to -90 becomes 270 above.
    const float whole = std::round(h);
    if (std::fabs(h - whole) < 1e-3f) h = whole;
    return h >= 360.0f ? 0.0f : h;
}

}  // namespace survival
