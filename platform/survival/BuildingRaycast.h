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

// One thing a building ray met: a collider's object (terrain, scenery or a placed piece).
struct BuildingHit {
    engine::Vec3 point;
    float distance = 0;
    engine::Object* object = nullptr;
    BuildingPiece* piece = nullptr;  // the placed piece that owns `object`, if any
};

// Ray queries for placing pieces and probing their support, over the physics world: pieces land
// on the terrain, the scenery and other pieces as the player sees them. Trigger volumes and
// character bodies (the player's own among them) are never met: nothing is built on them.
struct BuildingRaycast {
    using Cast = std::function<void(engine::Vec3 origin, engine::Vec3 direction, float maxDistance,
                                    int layerMask, std::vector<BuildingHit>& hits)>;

    // Replaces the physics world's cast when set (class-wide state of the engine); tools and
    // tests put their own geometry here.
    Cast worldCast;

    static BuildingRaycast& Of(engine::Engine& engine);

    // Every hit along the ray within `maxDistance` on the layers of `layerMask`, nearest first;
    // pieces that are not solid (previews) are left out. `direction` need not be normalised.
    static std::vector<BuildingHit> All(engine::Engine& engine, engine::Vec3 origin, engine::Vec3 direction,
                                        float maxDistance, int layerMask = ~0);
    // The nearest of them; false when there is none.
    static bool First(engine::Engine& engine, engine::Vec3 origin, engine::Vec3 direction, float maxDistance,
                      BuildingHit& hit, int layerMask = ~0);

    // The physics world's answer: one hit per solid collider, triggers and characters ignored.
    static void PhysicsCast(engine::Engine& engine, engine::Vec3 origin, engine::Vec3 direction,
                            float maxDistance, int layerMask, std::vector<BuildingHit>& hits);
};

}  // namespace survival
