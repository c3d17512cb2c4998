#include "platform/survival/BuildingPiece.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
        .Op("HasSupport", static_cast<bool (BuildingPiece::*)() const>(&BuildingPiece::HasSupport))
        .Op("Heading", &BuildingPiece::Heading);
}

BuildingPiece::BuildingPiece(const BuildingPiece& other)
    : engine::Component(other),
      m_Name(other.m_Name),
      m_BoundsCenter(other.m_BoundsCenter),
      m_BoundsSize(other.m_BoundsSize),
      m_SupportDistance(other.m_SupportDistance) {}

BuildingGroup* BuildingPiece::Building() const { return m_Building.get(); }

void BuildingPiece::SetBuilding(BuildingGroup* group) { m_Building = group; }

bool BuildingPiece::IsSolid() const {
    const engine::Object* o = gameObject();
    return o && !m_IsPreview && !o->isTemplate() && !o->destroyPending() && o->activeInHierarchy();
}

bool BuildingPiece::Owns(const engine::Object* object) const {
    return object && object->IsChildOf(gameObject());
}

engine::Vec3 BuildingPiece::BottomCenter() const {
    const engine::Vec3 local = m_BoundsCenter - engine::Vec3{0, m_BoundsSize.y * 0.5f, 0};
    return object().TransformPoint(local);
}

bool BuildingPiece::HasSupport(std::vector<BuildingHit>& supports) const {
    supports.clear();
    if (const auto* custom = object().GetComponent<BuildingSupport>())
        return custom->FindSupport(*this, supports);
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

bool BuildingPiece::RayHitsBox(engine::Vec3 origin, engine::Vec3 direction, float maxDistance,
                               float& distance) const {
    // Into the piece's own space, where the box is axis-aligned; the scale of the object and its
    // parents is taken in by measuring the hit back in world space.
    const engine::Object& o = object();
    const engine::Vec3 localOrigin = o.InverseTransformPoint(origin);
    const engine::Vec3 localAhead = o.InverseTransformPoint(origin + direction);
    const engine::Vec3 d = localAhead - localOrigin;
    const engine::Vec3 lo = m_BoundsCenter - m_BoundsSize * 0.5f;
    const engine::Vec3 hi = m_BoundsCenter + m_BoundsSize * 0.5f;
    float tMin = 0, tMax = std::numeric_limits<float>::max();
    const float from[3] = {localOrigin.x, localOrigin.y, localOrigin.z};
    const float dir[3] = {d.x, d.y, d.z};
    const float low[3] = {lo.x, lo.y, lo.z};
    const float high[3] = {hi.x, hi.y, hi.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(dir[axis]) < 1e-8f) {
            if (from[axis] < low[axis] || from[axis] > high[axis]) return false;
            continue;
        }
        float t0 = (low[axis] - from[axis]) / dir[axis];
        float t1 = (high[axis] - from[axis]) / dir[axis];
        if (t0 > t1) std::swap(t0, t1);
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax) return false;
    }
    // t counts lengths of `direction`; the caller's distance is in world units.
    const float worldDistance = tMin * direction.Length();
    if (worldDistance > maxDistance) return false;
    distance = worldDistance;
    return true;
}

float BuildingPiece::Heading() const { return NormalizeHeading(object().EulerAngles().y); }

float NormalizeHeading(float degrees) {
    float h = std::fmod(degrees, 360.0f);
    if (h < 0) h += 360.0f;
    const float whole = std::round(h);
    if (std::fabs(h - whole) < 1e-3f) h = whole;
    return h >= 360.0f ? 0.0f : h;
}

}  // namespace survival
