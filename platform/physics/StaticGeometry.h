#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace engine {
class Engine;
}

namespace physics {

// Triangles in world space, three indices a triangle.
struct TriangleSoup {
    std::vector<engine::Vec3> vertices;
    std::vector<int> indices;
};

// The world-space triangles of every active, solid (non-trigger) collider that no moving body
// carries, on the layers of `layerMask`: what the navigation mesh is built from.
TriangleSoup CollectStaticGeometry(engine::Engine& engine, int layerMask = ~0);

}  // namespace physics
