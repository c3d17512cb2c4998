#include "platform/survival/BuildingRaycast.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/survival/BuildingPiece.h"

namespace survival {

namespace {
bool OnLayers(int layer, int layerMask) {
    return layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0;
}
}  // namespace

BuildingRaycast& BuildingRaycast::Of(engine::Engine& engine) { return engine.Statics<BuildingRaycast>(); }

std::vector<BuildingHit> BuildingRaycast::All(engine::Engine& engine, engine::Vec3 origin,
                                              engine::Vec3 direction, float maxDistance, int layerMask) {
    std::vector<BuildingHit> hits;
    const engine::Vec3 dir = direction.Normalized();
    if (dir == engine::Vec3{} || !(maxDistance >= 0)) return hits;
    const BuildingRaycast& self = Of(engine);
    if (self.worldCast) {
        self.worldCast(origin, dir, maxDistance, layerMask, hits);
        for (BuildingHit& h : hits)
            if (h.object && !h.piece) h.piece = h.object->GetComponentInParent<BuildingPiece>();
    } else {
        // The ground plane (scenery, layer 0), met from above.
        if (OnLayers(0, layerMask) && dir.y < 0 && origin.y >= self.groundHeight) {
            const float t = (origin.y - self.groundHeight) / -dir.y;
            if (t <= maxDistance) hits.push_back({origin + dir * t, t, nullptr, nullptr});
        }
        for (BuildingPiece* piece : engine.FindObjectsOfType<BuildingPiece>()) {
            if (!piece->IsSolid() || !OnLayers(piece->gameObject()->layer, layerMask)) continue;
            float t = 0;
            if (piece->RayHitsBox(origin, dir, maxDistance, t))
                hits.push_back({origin + dir * t, t, piece->gameObject(), piece});
        }
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const BuildingHit& a, const BuildingHit& b) { return a.distance < b.distance; });
    return hits;
}

bool BuildingRaycast::First(engine::Engine& engine, engine::Vec3 origin, engine::Vec3 direction,
                            float maxDistance, BuildingHit& hit, int layerMask) {
    auto hits = All(engine, origin, direction, maxDistance, layerMask);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

}  // namespace survival
