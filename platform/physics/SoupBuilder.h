#pragma once

// Helpers that write shape surfaces into a triangle soup for the navigation mesh.

#include "platform/engine/Math.h"
#include "platform/physics/StaticGeometry.h"

namespace physics {

// Adds a triangle wound so that (b-a)x(c-a) points along `outward`.
inline void AddOutwardTriangle(TriangleSoup& soup, engine::Vec3 a, engine::Vec3 b, engine::Vec3 c,
                               engine::Vec3 outward) {
    if (engine::Vec3::Dot(engine::Vec3::Cross(b - a, c - a), outward) < 0) std::swap(b, c);
    int base = static_cast<int>(soup.vertices.size());
    soup.vertices.push_back(a);
    soup.vertices.push_back(b);
    soup.vertices.push_back(c);
    soup.indices.push_back(base);
    soup.indices.push_back(base + 1);
    soup.indices.push_back(base + 2);
}

// A closed surface given as rings of points around `axis` from one pole to the other, each
// triangle facing away from `centre`'s line.
void AddRoundSurface(TriangleSoup& soup, engine::Vec3 centre, engine::Vec3 axis, float radius,
                     float halfLength, int rings, int segments);

}  // namespace physics
