#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorldInternal.h"

namespace physics {

using engine::Quat;
using engine::Vec3;

namespace {

// Calls `f` with each collider a Bullet object stands for, until it returns true.
template <class F>
bool AnyCollider(const btCollisionObject* co, F&& f) {
    if (co->getUserIndex() == kColliderObject)
        return f(static_cast<ColliderEntry*>(co->getUserPointer())->collider);
    if (co->getUserIndex() == kBodyObject)
        for (ColliderEntry* e : static_cast<BodyEntry*>(co->getUserPointer())->colliders)
            if (f(e->collider)) return true;
    return false;
}

// Runs for every pair Bullet considers, so it allocates nothing.
// A body and the colliders of the objects below its own move together: they never meet.
bool OwnPart(const btCollisionObject* body, const btCollisionObject* other) {
    if (body->getUserIndex() != kBodyObject || other->getUserIndex() != kColliderObject) return false;
    const engine::Object* owner = static_cast<BodyEntry*>(body->getUserPointer())->body->owner();
    return static_cast<ColliderEntry*>(other->getUserPointer())->collider->owner()->IsChildOf(owner);
}

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& owner, engine::Engine& e)
    : self(owner),
      engine(e),
      dispatcher(&config, [this](const btCollisionObject* a,
                                 const btCollisionObject* b) { return IgnoredObjects(a, b); }),
      world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Pairs are found once a step for everything that moved, tree against tree, instead of
    // once for every moved collider: a crowd moving each frame costs far less.
    broadphase.m_deferedcollide = true;
    // Static colliders change only when their objects move, and those are updated one by one.
    world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
    for (auto& e : colliders)
        if (e->inBullet) world.removeCollisionObject(e->object.get());
    for (auto& b : bodies)
        if (b->inBullet) world.removeRigidBody(b->rb.get());
}

// ---------------------------------------------------------------- ignored pairs

bool PhysicsWorld::Impl::Ignored(const engine::Collider* a, const engine::Collider* b) {
    if (ignores.empty() || !a || !b) return false;
    auto it = ignores.find(IgnoreKey(a, b));
    if (it == ignores.end()) return false;
    // A collider that died and left its address to a new one takes its pairs with it.
    const engine::Collider* x = it->second.a.get();
    const engine::Collider* y = it->second.b.get();
    if ((x == a && y == b) || (x == b && y == a)) return true;
    ignores.erase(it);
    return false;
}

bool PhysicsWorld::Impl::IgnoredObjects(const btCollisionObject* a, const btCollisionObject* b) {
    if (OwnPart(a, b) || OwnPart(b, a)) return true;
    if (ignores.empty()) return false;
    return AnyCollider(a, [&](const engine::Collider* x) {
        return AnyCollider(b, [&](const engine::Collider* y) { return Ignored(x, y); });
    });
}

// ---------------------------------------------------------------- the world

namespace {
struct WorldSlot {
    std::unique_ptr<PhysicsWorld> world;
};
}  // namespace

PhysicsWorld::PhysicsWorld(engine::Engine& engine)
    : engine_(engine), impl_(std::make_unique<Impl>(*this, engine)) {
    auto previous = std::move(engine.onPhysicsStep);
    engine.onPhysicsStep = [this, previous](float dt) {
        if (previous) previous(dt);
        Step(dt);
    };
    engine.noteMovedObjects = true;
}

PhysicsWorld::~PhysicsWorld() {
    engine_.onPhysicsStep = nullptr;
    engine_.noteMovedObjects = false;
    engine_.TakeMovedObjects();
    // Components that outlive the world (an engine closing) must not call back into it.
    for (auto& e : impl_->colliders) {
        e->collider->slot_.world = nullptr;
        e->collider->slot_.entry = nullptr;
    }
    for (auto& b : impl_->bodies) {
        b->body->slot_.world = nullptr;
        b->body->slot_.entry = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Of(engine::Engine& engine) {
    auto& slot = engine.Statics<WorldSlot>();
    if (!slot.world) slot.world = std::make_unique<PhysicsWorld>(engine);
    return *slot.world;
}

Vec3 PhysicsWorld::gravity() const { return FromBt(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(Vec3 g) {
    impl_->world.setGravity(ToBt(g));
    for (auto& b : impl_->bodies)
        if (b->inBullet && b->body->useGravity) {
            b->rb->setGravity(ToBt(g));
            b->rb->activate(true);
        }
}

void PhysicsWorld::Step(float dt) {
    if (dt <= 0) return;
    Impl& m = *impl_;
    m.SyncAll();
    m.Anticipate(dt);
    m.world.stepSimulation(dt, 0);
    m.WriteBack();
    // Triggers on simulated bodies have just moved with them; nothing else has moved since
    // SyncAll, so only what the step moved is looked at.
    m.SyncMoved();
    m.Triggers();
}

void PhysicsWorld::SyncCollider(PhysicsCollider& collider) {
    impl_->Flush();
    if (auto* e = Impl::EntryOf(collider)) impl_->SyncCollider(*e);
}

int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

// ---------------------------------------------------------------- membership

void PhysicsWorld::Add(PhysicsCollider& collider) {
    if (collider.slot_.world) return;
    Impl& m = *impl_;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->ref = &collider;
    entry->id = m.nextId++;
    collider.slot_.world = this;
    collider.slot_.entry = entry.get();
    ColliderEntry& e = *entry;
    m.colliders.push_back(std::move(entry));
    m.Place(e);
}

void PhysicsWorld::Remove(PhysicsCollider& collider, bool sendExits) {
    Impl& m = *impl_;
    ColliderEntry* e = Impl::EntryOf(collider);
    if (!e) return;
    m.Detach(*e);
    m.TakeOutOfBullet(*e);
    collider.slot_.world = nullptr;
    collider.slot_.entry = nullptr;
    std::uint64_t id = e->id;
    auto it = std::find_if(m.colliders.begin(), m.colliders.end(), [e](auto& p) { return p.get() == e; });
    std::unique_ptr<ColliderEntry> owned;
    if (it != m.colliders.end()) {
        owned = std::move(*it);
        m.colliders.erase(it);
    }
    m.EndContacts(id, sendExits);
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.slot_.world) return;
    Impl& m = *impl_;
    auto entry = std::make_unique<BodyEntry>();
    entry->body = &body;
    entry->id = m.nextId++;
    body.slot_.world = this;
    body.slot_.entry = entry.get();
    m.bodies.push_back(std::move(entry));
    m.dirty = true;
    m.MarkObjectColliders(*body.owner());
}

void PhysicsWorld::Remove(Rigidbody& body) {
    Impl& m = *impl_;
    BodyEntry* b = Impl::EntryOf(body);
    if (!b) return;
    if (b->inBullet) {
        body.velocity_ = FromBt(b->rb->getLinearVelocity());
        body.angularVelocity_ = FromBt(b->rb->getAngularVelocity());
        body.sleeping_ = b->rb->getActivationState() == ISLAND_SLEEPING;
    }
    m.TakeOutOfBullet(*b);
    body.slot_.world = nullptr;
    body.slot_.entry = nullptr;
    // Its colliders stay, on their own again; their shapes are built anew at the next use.
    for (ColliderEntry* e : b->colliders) {
        e->body = nullptr;
        e->dirty = true;
    }
    // Colliders it moved (triggers on its object, colliders below it) may stop counting as
    // moving. The objects are not looked at here: this also runs while they are being freed.
    for (auto& e : m.colliders)
        if (e->mover && !e->collider->IsMover()) e->dirty = true;
    m.dirty = true;
    auto it = std::find_if(m.bodies.begin(), m.bodies.end(), [b](auto& p) { return p.get() == b; });
    if (it != m.bodies.end()) m.bodies.erase(it);
}

void PhysicsWorld::MarkDirty(PhysicsCollider& collider) {
    if (auto* e = Impl::EntryOf(collider)) impl_->Place(*e);
}

void PhysicsWorld::IgnoreCollision(const engine::Collider& a, const engine::Collider& b, bool ignore) {
    if (&a == &b) return;
    auto key = Impl::IgnoreKey(&a, &b);
    ++impl_->rebuilds;
    if (ignore) {
        impl_->ignores[key] =
            Impl::Ignore{const_cast<engine::Collider*>(&a), const_cast<engine::Collider*>(&b)};
    } else {
        impl_->ignores.erase(key);
    }
    // Wake what the change may set moving or stop.
    for (const engine::Collider* c : {&a, &b})
        if (auto* pc = dynamic_cast<const PhysicsCollider*>(c))
            if (ColliderEntry* e = Impl::EntryOf(*pc); e && e->body && e->body->inBullet)
                e->body->rb->activate(true);
}

bool PhysicsWorld::GetIgnoreCollision(const engine::Collider& a, const engine::Collider& b) const {
    return impl_->Ignored(&a, &b);
}

}  // namespace physics
