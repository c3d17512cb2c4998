// Queries: rays, line casts, overlaps and the character controller's capsule sweeps, and the
// free functions over the running engine's world.

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorldInternal.h"

namespace physics {

using engine::Vec3;

namespace {

// Rays longer than this are cut: beyond it single precision has nothing useful to say.
constexpr float kLongestRay = 10000.0f;

// Settled once per query, with the world's default for triggers already applied, so the broadphase
// test need not look at TriggerQuery again.
struct RayFilter {
    int layerMask;
    bool hitTriggers;
};

// The nearest hit along a ray, or every collider's nearest.
struct RayCallback : btCollisionWorld::RayResultCallback {
    // Replaces Bullet's own group and mask test, which the needsCollision override below does not
    // call.
    RayFilter filter;
    bool all;
    struct Found {
        ColliderEntry* entry;
        // Share of the ray's length at the hit, 0 at its start and 1 at its end. MakeHit turns it
        // into a distance.
        float fraction;
        btVector3 normal;
    };
    std::vector<Found> hits;

    RayCallback(RayFilter f, bool everyHit) : filter(f), all(everyHit) {}

    // Runs on the broadphase proxy, so an object on the wrong layer is dropped before Bullet tests
    // the ray against its shape.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return PhysicsWorld::Impl::Admits(co, filter.layerMask, filter.hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a body of several shapes Bullet passes the child's index in m_triangleIndex. For a
        // collider on its own the number is of no account, as Resolve goes by the user pointer
        // there.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = PhysicsWorld::Impl::Resolve(r.m_collisionObject, child);
        // Returning the fraction unchanged tells Bullet that this hit did not shorten the ray.
        if (!e) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Nearest mode shortens the ray at each closer hit, so Bullet can skip what lies beyond
        // it. After a hit at 0.4, one at 0.7 changes nothing and one at 0.2 replaces it. The
        // comparison is strict, so of two equal hits the first reported stays.
        if (!all) {
            if (r.m_hitFraction < m_closestHitFraction) {
                m_closestHitFraction = r.m_hitFraction;
                m_collisionObject = r.m_collisionObject;
                hits.assign(1, {e, r.m_hitFraction, n});
            }
            return m_closestHitFraction;
        }
        m_collisionObject = r.m_collisionObject;
        // A collider can be reported more than once, for example a mesh by several of its
        // triangles. Its one entry keeps the smallest fraction, so RaycastAll gives one hit per
        // collider.
        for (Found& f : hits)
            if (f.entry == e) {
                if (r.m_hitFraction < f.fraction) f = {e, r.m_hitFraction, n};
                return m_closestHitFraction;
            }
        hits.push_back({e, r.m_hitFraction, n});
        // In this mode m_closestHitFraction stays at its starting 1, so the ray keeps its full
        // length and colliders behind the first are still found.
        return m_closestHitFraction;
    }
};

// Here `length` must be the distance between `from` and `to` after any cut, not the caller's
// maxDistance: fraction 0.25 on a ray of length 10 gives distance 2.5.
RaycastHit MakeHit(ColliderEntry& e, btVector3 from, btVector3 to, float fraction, btVector3 normal,
                   float length) {
    RaycastHit hit;
    hit.point = FromBt(from.lerp(to, fraction));
    // A zero normal is passed on as it is, since normalizing it would divide by zero.
    hit.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = fraction * length;
    hit.collider = e.collider;
    hit.object = e.collider->owner();
    // Null for a collider that no body carries.
    hit.rigidbody = e.body ? e.body->body : nullptr;
    return hit;
}

// Works out the ray's two ends, or returns false and leaves the outputs unset. The direction need
// not be a unit vector: (0, 0, 2) with maxDistance 10 ends 10 units along z, as it is scaled by 10
// / 2.
bool RayEnds(Vec3 origin, Vec3 direction, float maxDistance, btVector3& from, btVector3& to, float& length) {
    float dl = direction.Length();
    // Written as negated comparisons so that NaN fails too. A maxDistance of 0 is allowed and
    // gives a ray of no length.
    if (!(dl > 1e-12f) || !(maxDistance >= 0) || std::isnan(maxDistance)) return false;
    // An infinite maxDistance also ends up as kLongestRay here, which keeps the end point finite.
    length = std::min(maxDistance, kLongestRay);
    from = ToBt(origin);
    to = ToBt(origin + direction * (length / dl));
    return true;
}

}  // namespace

// On a miss, or with a direction or distance that RayEnds refuses, `hit` keeps whatever the caller
// had in it.
bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           TriggerQuery triggers) {
    // Comes before the test so that the ray meets objects where they are now, not where Bullet
    // last had them.
    impl_->SyncMoved();
    btVector3 from, to;
    float length;
    if (!RayEnds(origin, direction, maxDistance, from, to, length)) return false;
    RayCallback cb({layerMask, impl_->HitTriggers(triggers)}, false);
    impl_->world.rayTest(from, to, cb);
    if (cb.hits.empty()) return false;
    const auto& f = cb.hits.front();
    hit = MakeHit(*f.entry, from, to, f.fraction, f.normal, length);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 int layerMask, TriggerQuery triggers) {
    impl_->SyncMoved();
    std::vector<RaycastHit> out;
    btVector3 from, to;
    float length;
    if (!RayEnds(origin, direction, maxDistance, from, to, length)) return out;
    RayCallback cb({layerMask, impl_->HitTriggers(triggers)}, true);
    impl_->world.rayTest(from, to, cb);
    // Nearest first; equal distances in the order the colliders joined, so runs repeat.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RayCallback::Found& a, const RayCallback::Found& b) {
        // Bullet reports hits in the order its broadphase visits objects, so the sort is what
        // gives the result an order. Comparing ids on a tie keeps it a strict ordering, as each
        // collider occurs once.
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.entry->id < b.entry->id;
    });
    out.reserve(cb.hits.size());
    for (const auto& f : cb.hits) out.push_back(MakeHit(*f.entry, from, to, f.fraction, f.normal, length));
    return out;
}

// The direction passed on is the whole difference and the distance is its length, so the ray ends
// at `end`, unless the line is longer than kLongestRay and is cut there. Points that coincide give
// no direction and count as a miss.
bool PhysicsWorld::Linecast(Vec3 start, Vec3 end, RaycastHit& hit, int layerMask, TriggerQuery triggers) {
    Vec3 d = end - start;
    float len = d.Length();
    if (!(len > 1e-12f)) return false;
    return Raycast(start, d, hit, len, layerMask, triggers);
}

namespace {

// Serves two queries. OverlapSphere leaves solidOnly off and reads `found`; CapsulePushOut sets it
// and reads `push`. The filter is consulted only when solidOnly is off, and `self` and `impl` only
// when it is on.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    RayFilter filter;
    const PhysicsCollider* self = nullptr;
    PhysicsWorld::Impl* impl = nullptr;
    bool solidOnly = false;
    std::vector<ColliderEntry*> found;
    // Deepest contact, for pushing a capsule out.
    float deepest = 0;
    btVector3 push{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (co == probe) return false;
        if (solidOnly) {
            if (co->getUserIndex() == kColliderObject) {
                auto* e = static_cast<ColliderEntry*>(co->getUserPointer());
                if (e->trigger || e->collider == self) return false;
            }
            // A body passes here as a whole. Whether one of its shapes is ignored by `self` is
            // settled per contact in addSingleResult, where the shape is known.
            return co->getUserIndex() == kColliderObject || co->getUserIndex() == kBodyObject;
        }
        return PhysicsWorld::Impl::Admits(co, filter.layerMask, filter.hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        float d = cp.getDistance();
        if (d > kTouching) return 0;
        // Bullet may hand over the pair in either order, so both the other side and the sign of
        // the normal depend on which one is the probe.
        bool probeIsA = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeIsA ? w1 : w0;
        // The wrapper's m_index is the child's index when the other object is a body of several
        // shapes.
        ColliderEntry* e = PhysicsWorld::Impl::Resolve(other->getCollisionObject(), other->m_index);
        if (!e) return 0;
        if (solidOnly) {
            if (impl && self && impl->Ignored(self, e->collider)) return 0;
            if (d < deepest) {
                deepest = d;
                // The normal on B points from B towards A.
                btVector3 n = probeIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
                // Moves the probe out along the normal by the depth: distance -0.02 with a normal
                // of (0, 1, 0) gives a push of (0, 0.02, 0).
                push = n * -d;
            }
            return 0;
        }
        // One collider can yield several contact points, but it is listed once.
        if (std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
        return 0;
    }
};

}  // namespace

// Tests the real shapes, not just their boxes. The result is ordered by id, so it does not depend
// on the order in which the broadphase finds things. A radius that is zero, negative or NaN gives
// an empty list.
std::vector<engine::Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, int layerMask,
                                                           TriggerQuery triggers) {
    impl_->SyncMoved();
    std::vector<engine::Collider*> out;
    if (!(radius > 0)) return out;
    btSphereShape sphere(radius);
    // The probe is not added to the world; it and its shape live on the stack for this one test.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb;
    cb.probe = &probe;
    cb.filter = {layerMask, impl_->HitTriggers(triggers)};
    impl_->world.contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](ColliderEntry* a, ColliderEntry* b) { return a->id < b->id; });
    for (ColliderEntry* e : cb.found) out.push_back(e->collider);
    return out;
}

namespace {

// Keeps the nearest surface that faces the sweep. The constructor normalizes to - from, so the two
// points must differ; CapsuleCast checks that first.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const PhysicsCollider* self;
    PhysicsWorld::Impl* impl;
    btVector3 direction;
    ColliderEntry* entry = nullptr;

    SweepCallback(const btVector3& from, const btVector3& to, const PhysicsCollider* s, PhysicsWorld::Impl* i)
        : ClosestConvexResultCallback(from, to), self(s), impl(i), direction((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (co->getUserIndex() == kColliderObject) {
            auto* e = static_cast<ColliderEntry*>(co->getUserPointer());
            return !e->trigger && e->collider != self;
        }
        return co->getUserIndex() == kBodyObject;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces the capsule moves along or away from do not stop it.
        if (n.dot(direction) > -1e-3f) return m_closestHitFraction;
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = PhysicsWorld::Impl::Resolve(r.m_hitCollisionObject, child);
        if (!e) return m_closestHitFraction;
        // Asked per shape, after Resolve, because one shape of a body may be ignored while its
        // others still block.
        if (self && impl->Ignored(self, e->collider)) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        entry = e;
        m_closestHitFraction = r.m_hitFraction;
        m_hitCollisionObject = r.m_hitCollisionObject;
        m_hitNormalWorld = n;
        // Despite its name, m_hitPointLocal is in world space for a sweep, so it needs no
        // transform.
        m_hitPointWorld = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

// Sweeps an upright capsule whose centre goes from `from` to `to`. When nothing blocks it, or the
// move is too short or the radius not positive, the ShapeHit comes back as constructed. The
// distance is how far the centre travels before contact.
ShapeHit PhysicsWorld::CapsuleCast(float radius, float height, Vec3 from, Vec3 to,
                                   const PhysicsCollider* self) {
    impl_->SyncMoved();
    ShapeHit out;
    Vec3 d = to - from;
    float len = d.Length();
    if (!(len > 1e-7f) || !(radius > 0)) return out;
    // `height` includes the round ends, while Bullet wants the length between their centres:
    // radius 0.5 and height 2 give 1. A height below twice the radius becomes 0, which is a
    // sphere.
    btCapsuleShape capsule(radius, std::max(0.0f, height - 2 * radius));
    btVector3 a = ToBt(from), b = ToBt(to);
    SweepCallback cb(a, b, self, impl_.get());
    impl_->world.convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), a),
                                 btTransform(btQuaternion::getIdentity(), b), cb, 0);
    if (!cb.entry) return out;
    out.hit = true;
    out.distance = cb.m_closestHitFraction * len;
    out.point = FromBt(cb.m_hitPointWorld);
    out.normal =
        FromBt(cb.m_hitNormalWorld.length2() > 0 ? cb.m_hitNormalWorld.normalized() : cb.m_hitNormalWorld);
    out.collider = cb.entry->collider;
    return out;
}

// Returns the move that undoes the deepest contact, or zero when nothing penetrates. Contacts are
// not added up: in a corner the answer is for the deeper wall alone, and the capsule may still
// overlap the other.
Vec3 PhysicsWorld::CapsulePushOut(float radius, float height, Vec3 center, const PhysicsCollider* self) {
    impl_->SyncMoved();
    if (!(radius > 0)) return {};
    btCapsuleShape capsule(radius, std::max(0.0f, height - 2 * radius));
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb;
    cb.probe = &probe;
    cb.self = self;
    cb.impl = impl_.get();
    cb.solidOnly = true;
    impl_->world.contactTest(&probe, cb);
    return FromBt(cb.push);
}

namespace {

// Collects solids by their broadphase boxes, without any shape test, so what it lists may be near
// the region and not in it. Ignored pairs are not left out.
struct SurveyCallback : btBroadphaseAabbCallback {
    const PhysicsCollider* self;
    std::vector<SolidPose>* out;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (co->getUserIndex() == kColliderObject) {
            auto* e = static_cast<ColliderEntry*>(co->getUserPointer());
            if (e->trigger || e->collider == self) return true;
        } else if (co->getUserIndex() != kBodyObject) {
            return true;
        }
        SolidPose& s = out->emplace_back();
        s.object = co;
        const btTransform& t = co->getWorldTransform();
        for (int r = 0; r < 3; ++r) {
            const btVector3& row = t.getBasis()[r];
            // Stored as bits, so comparing two surveys is exact: 0 and -0 differ, and a NaN equals
            // itself. The rotation fills places 0 to 8 row by row, the origin 9 to 11.
            for (int k = 0; k < 3; ++k)
                s.pose[static_cast<std::size_t>(r * 3 + k)] = std::bit_cast<std::uint32_t>(row[k]);
        }
        for (int k = 0; k < 3; ++k)
            s.pose[static_cast<std::size_t>(9 + k)] = std::bit_cast<std::uint32_t>(t.getOrigin()[k]);
        return true;
    }
};

}  // namespace

// Takes down which solids are near a region and their exact poses, so that a caller can compare
// two surveys. `out` is overwritten, and clearing the list keeps its memory for the next call.
void PhysicsWorld::Survey(Vec3 lo, Vec3 hi, const PhysicsCollider* self, Surroundings& out) {
    impl_->SyncMoved();
    // Read after the sync, so that a rebuild made during it is counted.
    out.rebuilds = impl_->rebuilds;
    out.solids.clear();
    SurveyCallback cb;
    cb.self = self;
    cb.out = &out.solids;
    impl_->broadphase.aabbTest(ToBt(lo), ToBt(hi), cb);
}

// ---------------------------------------------------------------- free queries

namespace {
// Null when no engine is current. The free functions below then answer as an empty world would: no
// hit, an empty list, nothing ignored.
PhysicsWorld* CurrentWorld() {
    engine::Engine* e = engine::Engine::TryCurrent();
    return e ? &PhysicsWorld::Of(*e) : nullptr;
}
}  // namespace

bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
             TriggerQuery triggers) {
    PhysicsWorld* w = CurrentWorld();
    return w && w->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

// For callers that need just a yes or no; the nearest hit is still worked out and then dropped.
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, TriggerQuery triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                   TriggerQuery triggers) {
    PhysicsWorld* w = CurrentWorld();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

bool Linecast(Vec3 start, Vec3 end, RaycastHit& hit, int layerMask, TriggerQuery triggers) {
    PhysicsWorld* w = CurrentWorld();
    return w && w->Linecast(start, end, hit, layerMask, triggers);
}

bool Linecast(Vec3 start, Vec3 end, int layerMask, TriggerQuery triggers) {
    RaycastHit ignored;
    return Linecast(start, end, ignored, layerMask, triggers);
}

std::vector<engine::Collider*> OverlapSphere(Vec3 center, float radius, int layerMask,
                                             TriggerQuery triggers) {
    PhysicsWorld* w = CurrentWorld();
    return w ? w->OverlapSphere(center, radius, layerMask, triggers) : std::vector<engine::Collider*>{};
}

// With no current engine the request is dropped, not kept for a later world.
void IgnoreCollision(engine::Collider& a, engine::Collider& b, bool ignore) {
    if (PhysicsWorld* w = CurrentWorld()) w->IgnoreCollision(a, b, ignore);
}

bool GetIgnoreCollision(const engine::Collider& a, const engine::Collider& b) {
    PhysicsWorld* w = CurrentWorld();
    return w && w->GetIgnoreCollision(a, b);
}

}  // namespace physics
