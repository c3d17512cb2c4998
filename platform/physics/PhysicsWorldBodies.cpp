// Bodies and shapes: where each collider sits (on its own or as a shape of a rigid body), the
// Bullet objects built for them, their poses in and out of the simulation, and the rigid-body
// operations of the world.

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorldInternal.h"

namespace physics {

using engine::Quat;
using engine::Vec3;

namespace {

constexpr float kFriction = 0.6f;
constexpr float kRollingFriction = 0.02f;

// A body that keeps below these speeds for two seconds goes to sleep.
constexpr float kSleepLinear = 0.2f;
constexpr float kSleepAngular = 0.25f;

// The body's shape swept along its coming step's motion; what it meets first.
struct BodySweep : btCollisionWorld::ClosestConvexResultCallback {
    PhysicsWorld::Impl& impl;
    BodyEntry& body;
    btVector3 direction;
    BodySweep(PhysicsWorld::Impl& i, BodyEntry& b, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), impl(i), body(b), direction((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (co == body.rb.get()) return false;
        if (co->getUserIndex() == kColliderObject)
            return !static_cast<ColliderEntry*>(co->getUserPointer())->trigger;
        return co->getUserIndex() == kBodyObject;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(direction) > -1e-3f || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        if (impl.IgnoredObjects(body.rb.get(), r.m_hitCollisionObject)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_hitNormalWorld = n;
        m_hitCollisionObject = r.m_hitCollisionObject;
        return r.m_hitFraction;
    }
};

}  // namespace

// ---------------------------------------------------------------- where a collider belongs

BodyEntry* PhysicsWorld::Impl::BodyFor(PhysicsCollider& c) {
    if (c.isTrigger || !c.CanJoinBody()) return nullptr;
    for (auto* rb : c.owner()->GetAll<Rigidbody>())
        if (auto* b = EntryOf(*rb)) return b;
    return nullptr;
}

// Whether a body moves this object: one on it or on an object above it.
bool PhysicsWorld::Impl::MovedByBody(const engine::Object& o) {
    for (const engine::Object* x = &o; x; x = x->parent())
        for (auto* rb : x->GetAll<Rigidbody>())
            if (EntryOf(*rb)) return true;
    return false;
}

void PhysicsWorld::Impl::TakeOutOfBullet(ColliderEntry& e) {
    ++rebuilds;
    if (e.inBullet) world.removeCollisionObject(e.object.get());
    e.inBullet = false;
}

void PhysicsWorld::Impl::TakeOutOfBullet(BodyEntry& b) {
    ++rebuilds;
    if (b.inBullet) world.removeRigidBody(b.rb.get());
    b.inBullet = false;
}

void PhysicsWorld::Impl::MarkBody(BodyEntry& b) {
    // Out of the world at once: its compound may point at shapes about to go.
    if (b.inBullet) {
        b.body->velocity_ = FromBt(b.rb->getLinearVelocity());
        b.body->angularVelocity_ = FromBt(b.rb->getAngularVelocity());
        b.body->sleeping_ = b.rb->getActivationState() == ISLAND_SLEEPING;
    }
    TakeOutOfBullet(b);
    b.dirty = true;
    dirty = true;
}

void PhysicsWorld::Impl::Detach(ColliderEntry& e) {
    if (!e.body) return;
    auto& list = e.body->colliders;
    list.erase(std::remove(list.begin(), list.end(), &e), list.end());
    MarkBody(*e.body);
    e.body = nullptr;
}

void PhysicsWorld::Impl::Attach(ColliderEntry& e, BodyEntry& b) {
    TakeOutOfBullet(e);
    e.body = &b;
    // Keep the component order of the object, whatever order they joined in.
    b.colliders.push_back(&e);
    const auto& comps = b.body->owner()->components();
    auto order = [&comps](ColliderEntry* x) {
        for (std::size_t i = 0; i < comps.size(); ++i)
            if (comps[i].get() == x->collider) return i;
        return comps.size();
    };
    std::stable_sort(b.colliders.begin(), b.colliders.end(),
                     [&](ColliderEntry* x, ColliderEntry* y) { return order(x) < order(y); });
    e.dirty = true;
    MarkBody(b);
}

// Puts a collider where its settings now say it belongs: alone or on a body.
void PhysicsWorld::Impl::Place(ColliderEntry& e) {
    BodyEntry* want = BodyFor(*e.collider);
    if (want != e.body) {
        Detach(e);
        if (want) Attach(e, *want);
    }
    e.dirty = true;
    dirty = true;
    // A carried shape is rebuilt with its body.
    if (e.body) MarkBody(*e.body);
}

// The colliders of an object and of those below it, after a body came or went there.
void PhysicsWorld::Impl::MarkObjectColliders(const engine::Object& o) {
    std::vector<PhysicsCollider*> found;
    o.GetAllBelow<PhysicsCollider>(found);
    for (auto* c : found)
        if (auto* e = EntryOf(*c)) Place(*e);
}

// ---------------------------------------------------------------- building

void PhysicsWorld::Impl::ShapeKeyOf(ColliderEntry& e, Vec3 scale, std::vector<float>& key) {
    key.clear();
    e.collider->ShapeKey(key);
    key.push_back(scale.x);
    key.push_back(scale.y);
    key.push_back(scale.z);
    key.push_back(e.collider->isTrigger ? 1.0f : 0.0f);
    if (e.body) {
        key.push_back(1.0f);
        key.push_back(e.body->body->isKinematic ? 0.0f : 1.0f);
    }
}

void PhysicsWorld::Impl::BuildCollider(ColliderEntry& e) {
    e.dirty = false;
    TakeOutOfBullet(e);
    engine::Object& o = *e.collider->owner();
    e.scale = WorldScale(o);
    ShapeKeyOf(e, e.scale, e.key);
    e.trigger = e.collider->isTrigger;
    e.mover = e.collider->IsMover() || MovedByBody(o);
    e.object.reset();
    if (e.body) {
        // The body owns the placement; the shape stays here.
        e.shape = e.collider->BuildBodyShape(e.scale, !e.body->body->isKinematic);
        MarkBody(*e.body);
        return;
    }
    e.shape = e.collider->BuildShape(e.scale);
    if (!e.shape) return;
    e.object = std::make_unique<btCollisionObject>();
    btCollisionObject& co = *e.object;
    co.setCollisionShape(e.shape.get());
    co.setUserIndex(kColliderObject);
    co.setUserPointer(&e);
    co.setFriction(kFriction);
    co.setRollingFriction(kRollingFriction);
    co.setSpinningFriction(kRollingFriction);
    e.collider->ShapePose(e.scale, e.position, e.rotation);
    co.setWorldTransform(ToBt(e.position, e.rotation));
    co.setInterpolationWorldTransform(co.getWorldTransform());
    int group, mask;
    if (e.trigger) {
        // The broadphase finds a trigger's candidate pairs; the trigger pass tests them.
        co.setCollisionFlags(co.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                             btCollisionObject::CF_STATIC_OBJECT);
        co.setActivationState(ISLAND_SLEEPING);
        group = e.mover ? kMovingTriggerGroup : kStaticTriggerGroup;
        mask = kMoverGroups | kMovingTriggerGroup | (e.mover ? kStaticTriggerGroup : 0);
    } else if (e.mover) {
        // The character controller: moved by its owner, it pushes simulated bodies.
        co.setCollisionFlags(co.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        co.setActivationState(DISABLE_DEACTIVATION);
        group = btBroadphaseProxy::KinematicFilter;
        mask = btBroadphaseProxy::AllFilter ^
               (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter);
    } else {
        co.setCollisionFlags(co.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        co.setActivationState(ISLAND_SLEEPING);
        group = btBroadphaseProxy::StaticFilter;
        mask = btBroadphaseProxy::AllFilter ^
               (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter);
    }
    world.addCollisionObject(&co, group, mask);
    e.inBullet = true;
}

void PhysicsWorld::Impl::BodyKeyOf(const Rigidbody& r, std::vector<float>& key) {
    key = {r.mass,
           r.drag,
           r.angularDrag,
           r.useGravity ? 1.0f : 0.0f,
           r.isKinematic ? 1.0f : 0.0f,
           r.freezeRotation ? 1.0f : 0.0f};
}

void PhysicsWorld::Impl::BuildBody(BodyEntry& b) {
    b.dirty = false;
    Rigidbody& r = *b.body;
    engine::Object& o = *r.owner();
    for (ColliderEntry* e : b.colliders)
        if (e->dirty) BuildCollider(*e);
    b.dirty = false;  // building the colliders marked it again
    TakeOutOfBullet(b);
    b.rb.reset();
    b.compound.reset();
    b.empty.reset();
    BodyKeyOf(r, b.key);

    std::vector<ColliderEntry*> shaped;
    for (ColliderEntry* e : b.colliders)
        if (e->shape) shaped.push_back(e);
    Vec3 com;
    for (ColliderEntry* e : shaped) com += e->collider->ScaledCenter(e->scale);
    if (!shaped.empty()) com = com / static_cast<float>(shaped.size());
    b.com = com;

    btCollisionShape* shape = nullptr;
    b.compoundShape = false;
    if (shaped.size() == 1 && b.colliders.size() == 1) {
        shape = shaped.front()->shape.get();
    } else if (!shaped.empty()) {
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.colliders.size()));
        // Children in collider order so that a child index names its collider.
        for (ColliderEntry* e : b.colliders) {
            btTransform local(btQuaternion::getIdentity(), ToBt(e->collider->ScaledCenter(e->scale) - com));
            if (e->shape) {
                b.compound->addChildShape(local, e->shape.get());
            } else {
                if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
                b.compound->addChildShape(local, b.empty.get());
            }
        }
        shape = b.compound.get();
        b.compoundShape = true;
    } else {
        b.empty = std::make_unique<btSphereShape>(0.05f);
        shape = b.empty.get();
    }

    const bool kinematic = r.isKinematic;
    const float mass = kinematic ? 0.0f : std::max(r.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic && !r.freezeRotation) {
        if (shaped.empty()) {
            btSphereShape(0.5f).calculateLocalInertia(mass, inertia);
        } else {
            shape->calculateLocalInertia(mass, inertia);
        }
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_friction = kFriction;
    info.m_rollingFriction = kRollingFriction;
    info.m_spinningFriction = kRollingFriction;
    info.m_linearDamping = 1.0f - std::exp(-std::max(r.drag, 0.0f));
    info.m_angularDamping = 1.0f - std::exp(-std::max(r.angularDrag, 0.0f));
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    b.rb = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *b.rb;
    rb.setUserIndex(kBodyObject);
    rb.setUserPointer(&b);
    b.objectPosition = o.Position();
    b.objectRotation = o.Rotation();
    rb.setCenterOfMassTransform(ToBt(b.objectPosition + b.objectRotation * com, b.objectRotation));
    if (kinematic) {
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setActivationState(DISABLE_DEACTIVATION);
    }
    // A body with no shape still moves (it falls), but touches nothing.
    if (shaped.empty())
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (r.freezeRotation) rb.setAngularFactor(0);
    if (!r.useGravity) rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 ext = hi - lo;
        b.smallest = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}));
    }
    if (kinematic) {
        // Its own group, so triggers (which leave static scenery out) still meet it.
        world.addRigidBody(&rb, btBroadphaseProxy::KinematicFilter,
                           btBroadphaseProxy::AllFilter ^
                               (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter));
    } else {
        world.addRigidBody(&rb);
    }
    if (!r.useGravity) rb.setGravity(btVector3(0, 0, 0));
    b.inBullet = true;
    if (!kinematic) {
        rb.setLinearVelocity(ToBt(r.velocity_));
        rb.setAngularVelocity(r.freezeRotation ? btVector3(0, 0, 0) : ToBt(r.angularVelocity_));
        if (r.sleeping_) {
            rb.setActivationState(ISLAND_SLEEPING);
        } else {
            rb.activate(true);
        }
    }
}

void PhysicsWorld::Impl::Flush() {
    if (!dirty) return;
    dirty = false;
    for (auto& e : colliders)
        if (e->dirty && !e->body) BuildCollider(*e);
    for (auto& b : bodies)
        if (b->dirty) BuildBody(*b);
}

// ---------------------------------------------------------------- transforms

// Notices settings and scale changes that call for a new shape.
void PhysicsWorld::Impl::CheckShape(ColliderEntry& e, std::vector<float>& key) {
    if (e.dirty) return;
    engine::Object& o = *e.collider->owner();
    Vec3 scale = WorldScale(o);
    if (e.trigger != e.collider->isTrigger) {
        Place(e);
        return;
    }
    ShapeKeyOf(e, scale, key);
    if (key != e.key) {
        e.dirty = true;
        dirty = true;
        if (e.body) MarkBody(*e.body);
    }
}

void PhysicsWorld::Impl::CheckShapes() {
    std::vector<float> key;
    for (auto& e : colliders) CheckShape(*e, key);
    for (auto& b : bodies) {
        if (b->dirty) continue;
        BodyKeyOf(*b->body, key);
        if (key != b->key) {
            // Kinematic or not decides how attached meshes are shaped.
            for (ColliderEntry* e : b->colliders) e->dirty = true;
            MarkBody(*b);
        }
    }
    Flush();
}

void PhysicsWorld::Impl::SyncCollider(ColliderEntry& e) {
    if (!e.inBullet) return;
    Vec3 p;
    Quat q;
    e.collider->ShapePose(e.scale, p, q);
    if (SamePose(p, q, e.position, e.rotation)) return;
    e.position = p;
    e.rotation = q;
    e.object->setWorldTransform(ToBt(p, q));
    e.object->setInterpolationWorldTransform(e.object->getWorldTransform());
    world.updateSingleAabb(e.object.get());
}

void PhysicsWorld::Impl::SyncBody(BodyEntry& b) {
    if (!b.inBullet) return;
    engine::Object& o = *b.body->owner();
    Vec3 p = o.Position();
    Quat q = o.Rotation();
    if (SamePose(p, q, b.objectPosition, b.objectRotation)) return;
    b.objectPosition = p;
    b.objectRotation = q;
    if (b.body->isKinematic) {
        // The step works out the kinematic velocity from the last pose to this one.
        b.rb->setWorldTransform(ToBt(p + q * b.com, q));
    } else {
        b.rb->setCenterOfMassTransform(ToBt(p + q * b.com, q));
        b.rb->activate(true);
    }
    world.updateSingleAabb(b.rb.get());
}

void PhysicsWorld::Impl::SyncAll() {
    CheckShapes();
    for (auto& e : colliders) SyncCollider(*e);
    for (auto& b : bodies) SyncBody(*b);
    // Everything is where it stands now; what moved before this needs no second look.
    engine.TakeMovedObjects();
}

// Every query starts here. Only what moved through the transform setters since the last step
// or query is brought up to date, so a query costs what moved, not what stands in the world,
// and nothing when nothing did; each move is taken up once, by whichever comes first.
void PhysicsWorld::Impl::SyncMoved() {
    Flush();
    std::vector<engine::Ref<engine::Object>> moved = engine.TakeMovedObjects();
    if (moved.empty()) return;
    std::vector<float> key;
    std::vector<PhysicsCollider*> shapes;
    std::vector<Rigidbody*> rbs;
    std::vector<ColliderEntry*> sync;
    for (auto& ref : moved) {
        engine::Object* o = ref.get();
        if (!o) continue;
        shapes.clear();
        Below(*o, shapes, colliderTypes);
        for (PhysicsCollider* c : shapes)
            if (ColliderEntry* e = EntryOf(*c)) {
                CheckShape(*e, key);
                sync.push_back(e);
            }
        rbs.clear();
        Below(*o, rbs, bodyTypes);
        for (Rigidbody* r : rbs)
            if (BodyEntry* b = EntryOf(*r)) SyncBody(*b);
    }
    Flush();
    for (ColliderEntry* e : sync)
        if (!e->dirty) SyncCollider(*e);
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& b : bodies) {
        if (!b->inBullet || b->body->isKinematic) continue;
        btRigidBody& rb = *b->rb;
        if (!rb.isActive()) continue;
        float maxW = b->body->maxAngularVelocity;
        btVector3 w = rb.getAngularVelocity();
        if (maxW >= 0 && w.length() > maxW) rb.setAngularVelocity(w * (maxW / w.length()));
        const btTransform& t = rb.getCenterOfMassTransform();
        Quat q = FromBt(t.getRotation());
        Vec3 p = FromBt(t.getOrigin()) - q * b->com;
        engine::Object& o = *b->body->owner();
        o.SetPosition(p);
        o.SetRotation(q);
        // Read back what the transform holds, so that only a script's move counts as one.
        b->objectPosition = o.Position();
        b->objectRotation = o.Rotation();
    }
}

// ---------------------------------------------------------------- fast bodies

// A body that would go further in one step than a quarter of its thinnest side can pass
// through thin ground before any contact is made (a tall thin box falling onto terrain
// does). Its shape is swept along the step first, and its approach towards what it would
// meet is cut to arrive there; sliding along is kept.
void PhysicsWorld::Impl::Anticipate(float dt) {
    for (auto& bp : bodies) {
        BodyEntry& b = *bp;
        if (!b.inBullet || b.body->isKinematic || b.colliders.empty()) continue;
        btRigidBody& rb = *b.rb;
        if (!rb.isActive()) continue;
        btVector3 v = rb.getLinearVelocity() + rb.getGravity() * dt;
        btVector3 motion = v * dt;
        if (motion.length() <= 0.25f * b.smallest) continue;
        float best = 1;
        btVector3 normal(0, 0, 0);
        auto sweep = [&](const btCollisionShape* shape, const btTransform& from) {
            if (!shape->isConvex()) return;
            btTransform to = from;
            to.setOrigin(from.getOrigin() + motion);
            BodySweep cb(*this, b, from.getOrigin(), to.getOrigin());
            world.convexSweepTest(static_cast<const btConvexShape*>(shape), from, to, cb, 0);
            if (cb.hasHit() && cb.m_closestHitFraction < best) {
                best = cb.m_closestHitFraction;
                normal = cb.m_hitNormalWorld.normalized();
            }
        };
        const btTransform& t = rb.getWorldTransform();
        if (b.compound) {
            for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
                sweep(b.compound->getChildShape(i), t * b.compound->getChildTransform(i));
        } else {
            sweep(rb.getCollisionShape(), t);
        }
        if (best >= 1) continue;
        float approach = -motion.dot(normal);
        float allowed = std::max(0.0f, best * approach - 0.005f);
        if (approach <= allowed) continue;
        btVector3 kept = motion + normal * (approach - allowed);
        rb.setLinearVelocity(kept / dt - rb.getGravity() * dt);
    }
}

// ---------------------------------------------------------------- rigid bodies in the world

Vec3 PhysicsWorld::BodyVelocity(const Rigidbody& body) const {
    impl_->Flush();
    BodyEntry* b = Impl::EntryOf(body);
    return b && b->inBullet ? FromBt(b->rb->getLinearVelocity()) : body.velocity_;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& body, Vec3 v) {
    impl_->Flush();
    BodyEntry* b = Impl::EntryOf(body);
    if (!b || !b->inBullet || body.isKinematic) return;
    b->rb->setLinearVelocity(ToBt(v));
    b->rb->activate(true);
}

Vec3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& body) const {
    impl_->Flush();
    BodyEntry* b = Impl::EntryOf(body);
    return b && b->inBullet ? FromBt(b->rb->getAngularVelocity()) : body.angularVelocity_;
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& body, Vec3 w) {
    impl_->Flush();
    BodyEntry* b = Impl::EntryOf(body);
    if (!b || !b->inBullet || body.isKinematic || body.freezeRotation) return;
    b->rb->setAngularVelocity(ToBt(w));
    b->rb->activate(true);
}

void PhysicsWorld::AddBodyForce(Rigidbody& body, Vec3 v, bool torque, int mode) {
    impl_->Flush();
    BodyEntry* b = Impl::EntryOf(body);
    if (!b || !b->inBullet || body.isKinematic) return;
    btRigidBody& rb = *b->rb;
    btVector3 value = ToBt(v);
    const auto m = static_cast<ForceMode>(mode);
    if (!torque) {
        switch (m) {
            case ForceMode::Force:
                rb.applyCentralForce(value);
                break;
            case ForceMode::Acceleration:
                rb.applyCentralForce(value / rb.getInvMass());
                break;
            case ForceMode::Impulse:
                rb.applyCentralImpulse(value);
                break;
            case ForceMode::VelocityChange:
                rb.setLinearVelocity(rb.getLinearVelocity() + value);
                break;
        }
    } else {
        if (body.freezeRotation) return;
        switch (m) {
            case ForceMode::Force:
                rb.applyTorque(value);
                break;
            case ForceMode::Impulse:
                rb.applyTorqueImpulse(value);
                break;
            case ForceMode::Acceleration: {
                btMatrix3x3 inv = rb.getInvInertiaTensorWorld();
                if (std::abs(inv.determinant()) > 1e-12f) rb.applyTorque(inv.inverse() * value);
                break;
            }
            case ForceMode::VelocityChange:
                rb.setAngularVelocity(rb.getAngularVelocity() + value);
                break;
        }
    }
    rb.activate(true);
}

bool PhysicsWorld::BodySleeping(const Rigidbody& body) const {
    impl_->Flush();
    BodyEntry* b = Impl::EntryOf(body);
    if (!b || !b->inBullet) return body.sleeping_;
    return b->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetBodySleeping(Rigidbody& body, bool sleeping) {
    impl_->Flush();
    BodyEntry* b = Impl::EntryOf(body);
    if (!b || !b->inBullet || body.isKinematic) return;
    if (sleeping) {
        b->rb->setLinearVelocity(btVector3(0, 0, 0));
        b->rb->setAngularVelocity(btVector3(0, 0, 0));
        b->rb->setActivationState(ISLAND_SLEEPING);
    } else {
        b->rb->activate(true);
    }
}

void PhysicsWorld::MoveBody(Rigidbody& body, const Vec3* position, const Quat* rotation) {
    engine::Object& o = *body.owner();
    if (position) o.SetPosition(*position);
    if (rotation) o.SetRotation(*rotation);
    impl_->Flush();
    if (BodyEntry* b = Impl::EntryOf(body)) impl_->SyncBody(*b);
}

}  // namespace physics
