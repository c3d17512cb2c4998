/*
 * Casts building rays and returns hits that know their owning piece, sorted by distance. All
 * normalises the direction, takes raw hits from the installed worldCast or else from PhysicsCast,
 * and then applies the same owner lookup, filter and sort to both. First is the front of that
 * list.
 */
#include "platform/survival/BuildingRaycast.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/survival/BuildingPiece.h"

namespace survival {

BuildingRaycast& BuildingRaycast::Of(engine::Engine& engine) { return engine.Statics<BuildingRaycast>(); }

void BuildingRaycast::PhysicsCast(engine::Engine& engine, engine::Vec3 origin, engine::Vec3 direction,
                                  float maxDistance, int layerMask, std::vector<BuildingHit>& hits) {
    physics::PhysicsWorld& world = physics::PhysicsWorld::Of(engine);
    for (const physics::RaycastHit& h :
         world.RaycastAll(origin, direction, maxDistance, layerMask, physics::TriggerQuery::Ignore)) {
        engine::Object* object = h.object.get();
        // The piece is left null below because All looks up the owner for either kind of cast.
        if (!object || dynamic_cast<const physics::CharacterController*>(h.collider.get())) continue;
        hits.push_back({h.point, h.distance, object, nullptr});
    }
}

std::vector<BuildingHit> BuildingRaycast::All(engine::Engine& engine, engine::Vec3 origin,
                                              engine::Vec3 direction, float maxDistance, int layerMask) {
    std::vector<BuildingHit> hits;
    const engine::Vec3 dir = direction.Normalized();
    // Written as a negation so that a NaN distance is rejected along with negative ones.
    if (dir == engine::Vec3{} || !(maxDistance >= 0)) return hits;
    const BuildingRaycast& self = Of(engine);
    if (self.worldCast)
        self.worldCast(origin, dir, maxDistance, layerMask, hits);
    else
        PhysicsCast(engine, origin, dir, maxDistance, layerMask, hits);
    for (BuildingHit& h : hits)
        if (h.object && !h.piece) h.piece = h.object->GetAbove<BuildingPiece>();
    // Needs the owners filled in above. Hits without a piece, such as terrain, stay.
    std::erase_if(hits, [](const BuildingHit& h) { return h.piece && !h.piece->IsSolid(); });
    // Stable, so hits at equal distance keep the order the cast gave them.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const BuildingHit& a, const BuildingHit& b) { return a.distance < b.distance; });
    return hits;
}

bool BuildingRaycast::First(engine::Engine& engine, engine::Vec3 origin, engine::Vec3 direction,
                            float maxDistance, BuildingHit& hit, int layerMask) {
    // The full list is needed, since the closest raw hit may be one that All filters out. Without
    // a hit, `hit` keeps its old value.
    auto hits = All(engine, origin, direction, maxDistance, layerMask);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

}  // namespace survival
