#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace physics {

// Triangles in world space, three indices a triangle.
struct TriangleSoup {
    std::vector<engine::Vec3> vertices;
    std::vector<int> indices;
};

// The world-space triangles of every active, solid (non-trigger) collider that no moving body
// carries, on the layers of `layerMask`: what the navigation mesh is built from.
TriangleSoup CollectStaticGeometry(engine::Engine& engine, int layerMask = ~0);
// The same for a scene built but not switched on yet (its `roots`, each object counted as it
// will be once switched on), with the objects kept across scenes after it: what the first
// form will give once that scene is the active one.
TriangleSoup CollectStaticGeometry(engine::Engine& engine,
                                   const std::vector<std::unique_ptr<engine::Object>>& roots, int layerMask);

}  // namespace physics
