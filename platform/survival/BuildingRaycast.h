#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace survival {

class BuildingPiece;

// One thing a building ray met. `object` is null for the ground.
struct BuildingHit {
    engine::Vec3 point;
    float distance = 0;
    engine::Object* object = nullptr;
    BuildingPiece* piece = nullptr;  // the placed piece that owns `object`, if any
};

// Ray queries for placing pieces and probing their support. Until the physics world answers ray
// queries, the building code sees the ground plane and the boxes of the placed pieces; the world
// cast plugs in through `worldCast` without the callers changing.
struct BuildingRaycast {
    using Cast = std::function<void(engine::Vec3 origin, engine::Vec3 direction, float maxDistance,
                                    int layerMask, std::vector<BuildingHit>& hits)>;

    // Replaces the built-in cast when set (class-wide state of the engine).
    Cast worldCast;
    // Height of the ground plane the built-in cast sees, on layer 0.
    float groundHeight = 0;

    static BuildingRaycast& Of(engine::Engine& engine);

    // Every hit along the ray within `maxDistance` on the layers of `layerMask` (trigger
    // volumes never count), nearest first. `direction` need not be normalised.
    static std::vector<BuildingHit> All(engine::Engine& engine, engine::Vec3 origin, engine::Vec3 direction,
                                        float maxDistance, int layerMask = ~0);
    // The nearest of them; false when there is none.
    static bool First(engine::Engine& engine, engine::Vec3 origin, engine::Vec3 direction, float maxDistance,
                      BuildingHit& hit, int layerMask = ~0);
};

}  // namespace survival
