#pragma once

// Detour helpers shared by the mesh and the agents' crowd; only our own .cpp files include
// this (the Detour headers are not public to other libraries).

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <limits>

#include "platform/navigation/NavMesh.h"

namespace navigation::detail {

// The polygon nearest a point by straight-line distance among those a box query touches.
// Detour's own nearest-polygon search prefers a polygon under the point over a closer one
// beside it; sampling wants the true nearest point.
class NearestPoly : public dtPolyQuery {
public:
    NearestPoly(const dtNavMeshQuery& query, const float* center) : query_(query) {
        dtVcopy(center_, center);
    }

    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float pt[3];
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, pt, nullptr))) continue;
            float d = dtVdistSqr(center_, pt);
            if (d < bestDistSqr) {
                bestDistSqr = d;
                best = refs[i];
                dtVcopy(bestPoint, pt);
            }
        }
    }

    dtPolyRef best = 0;
    float bestDistSqr = std::numeric_limits<float>::infinity();
    float bestPoint[3] = {0, 0, 0};

private:
    const dtNavMeshQuery& query_;
    float center_[3];
};

// The nearest mesh point to `point` within the box of `halfExtents`: its polygon, position
// and squared distance. False when the box holds no polygon.
bool FindNearest(const NavMesh& mesh, engine::Vec3 point, engine::Vec3 halfExtents, dtPolyRef& ref,
                 float* pos, float& distSqr);

}  // namespace navigation::detail
