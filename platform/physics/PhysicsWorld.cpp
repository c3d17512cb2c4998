#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsCollider.h"
#include "platform/physics/Rigidbody.h"

namespace physics {

using engine::Quat;
using engine::Vec3;

namespace {

// What a Bullet object's user index says it stands for.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

// Rays longer than this are cut: beyond it single precision has nothing useful to say.
constexpr float kLongestRay = 10000.0f;

// Contacts a little apart still count as touching for triggers and overlaps.
constexpr float kTouching = 1e-4f;

constexpr float kFriction = 0.6f;
constexpr float kRollingFriction = 0.02f;

// A body that keeps below these speeds for two seconds goes to sleep.
constexpr float kSleepLinear = 0.2f;
constexpr float kSleepAngular = 0.25f;

// Broadphase groups. A trigger pairs with what moves: bodies, the character controller and
// moving colliders, and (when it moves itself) with other triggers. Static scenery never
// pairs with a trigger, so a trigger costs nothing until something that moves comes near.
constexpr int kStaticTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kMovingTriggerGroup = 1 << 6;
constexpr int kTriggerGroups = kStaticTriggerGroup | kMovingTriggerGroup;
constexpr int kMoverGroups = btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::KinematicFilter;

bool IsTrigger(const btCollisionObject* co) {
    const btBroadphaseProxy* proxy = co->getBroadphaseHandle();
    return proxy && (proxy->m_collisionFilterGroup & kTriggerGroups) != 0;
}

// Contacts of objects that both may move are worked out by Bullet; pairs that a collider
// asked to ignore are dropped here, before the narrow phase.
class FilteringDispatcher : public btCollisionDispatcher {
public:
    using Filter = std::function<bool(const btCollisionObject*, const btCollisionObject*)>;
    FilteringDispatcher(btCollisionConfiguration* config, Filter ignored)
        : btCollisionDispatcher(config), ignored_(std::move(ignored)) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        // Trigger pairs are tested by the trigger pass itself, never by the simulation. The pass
        // needs the narrow phase of each shape of a body (a compound's children ask here too).
        if (IsTrigger(a) || IsTrigger(b)) return triggerPass_ && !ignored_(a, b);
        return btCollisionDispatcher::needsCollision(a, b) && !ignored_(a, b);
    }
    // While set, trigger pairs are let through to the narrow phase.
    void SetTriggerPass(bool on) { triggerPass_ = on; }
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsResponse(a, b) && !ignored_(a, b);
    }

private:
    Filter ignored_;
    bool triggerPass_ = false;
};

bool SamePose(Vec3 a, Quat qa, Vec3 b, Quat qb) { return a == b && qa == qb; }

}  // namespace

struct BodyEntry;

struct ColliderEntry {
    PhysicsCollider* collider = nullptr;
    engine::Ref<PhysicsCollider> ref;
    std::uint64_t id = 0;
    BodyEntry* body = nullptr;  // carried by this body, as one of its shapes
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // only when on its own
    bool inBullet = false;
    bool dirty = true;
    bool trigger = false;  // as built
    bool mover = false;    // as built: sets off static triggers
    std::vector<float> key;
    Vec3 scale{1, 1, 1};
    Vec3 position;
    Quat rotation;
};

struct BodyEntry {
    Rigidbody* body = nullptr;
    std::uint64_t id = 0;
    std::vector<ColliderEntry*> colliders;  // in component order
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> empty;
    std::unique_ptr<btRigidBody> rb;
    bool inBullet = false;
    bool dirty = true;
    bool compoundShape = false;
    std::vector<float> key;
    Vec3 com;            // body origin in the object's frame (scale applied)
    float smallest = 0;  // the body's thinnest extent
    // The object's pose as last written by the simulation or read from it.
    Vec3 objectPosition;
    Quat objectRotation;
};

struct PhysicsWorld::Impl {
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    struct Contact {
        engine::Ref<PhysicsCollider> a, b;  // a has the lower id
        std::uint64_t seen = 0;             // the trigger pass that last found it
    };
    struct PairKeyHash {
        std::size_t operator()(const PairKey& k) const {
            return std::hash<std::uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
        }
    };
    struct Ignore {
        engine::Ref<engine::Collider> a, b;
    };
    struct PtrPairHash {
        std::size_t operator()(const std::pair<const void*, const void*>& p) const {
            return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
        }
    };

    Impl(PhysicsWorld& owner, engine::Engine& e)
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

    ~Impl() {
        for (auto& e : colliders)
            if (e->inBullet) world.removeCollisionObject(e->object.get());
        for (auto& b : bodies)
            if (b->inBullet) world.removeRigidBody(b->rb.get());
    }

    PhysicsWorld& self;
    engine::Engine& engine;
    btDefaultCollisionConfiguration config;
    FilteringDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;

    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::uint64_t nextId = 1;
    bool dirty = false;
    std::unordered_map<PairKey, Contact, PairKeyHash> contacts;
    std::uint64_t triggerPass = 0;
    std::unordered_map<std::pair<const void*, const void*>, Ignore, PtrPairHash> ignores;

    // ------------------------------------------------------------ lookups

    static ColliderEntry* EntryOf(const PhysicsCollider& c) {
        return static_cast<ColliderEntry*>(c.slot_.entry);
    }
    static BodyEntry* EntryOf(const Rigidbody& b) { return static_cast<BodyEntry*>(b.slot_.entry); }

    // The collider a Bullet object (and, for a body of several shapes, its child) stands for.
    static ColliderEntry* Resolve(const btCollisionObject* co, int child) {
        if (!co) return nullptr;
        if (co->getUserIndex() == kColliderObject) return static_cast<ColliderEntry*>(co->getUserPointer());
        if (co->getUserIndex() == kBodyObject) {
            auto* b = static_cast<BodyEntry*>(co->getUserPointer());
            if (b->colliders.empty()) return nullptr;
            if (!b->compoundShape) return b->colliders.front();
            if (child >= 0 && child < static_cast<int>(b->colliders.size()))
                return b->colliders[static_cast<std::size_t>(child)];
            return b->colliders.front();
        }
        return nullptr;
    }

    // Layer and trigger test of what a Bullet object stands for, before any shape work.
    static bool Admits(const btCollisionObject* co, int layerMask, bool hitTriggers) {
        if (co->getUserIndex() == kColliderObject) {
            auto* e = static_cast<ColliderEntry*>(co->getUserPointer());
            if (e->trigger && !hitTriggers) return false;
            return (layerMask & (1 << (e->collider->owner()->layer & 31))) != 0;
        }
        if (co->getUserIndex() == kBodyObject) {
            auto* b = static_cast<BodyEntry*>(co->getUserPointer());
            if (b->colliders.empty()) return false;
            return (layerMask & (1 << (b->body->owner()->layer & 31))) != 0;
        }
        return false;
    }

    bool HitTriggers(TriggerQuery q) const {
        return q == TriggerQuery::Collide || (q == TriggerQuery::UseDefault && self.queriesHitTriggers);
    }

    // ------------------------------------------------------------ ignored pairs

    static std::pair<const void*, const void*> IgnoreKey(const engine::Collider* a,
                                                         const engine::Collider* b) {
        return a < b ? std::make_pair<const void*, const void*>(a, b)
                     : std::make_pair<const void*, const void*>(b, a);
    }

    bool Ignored(const engine::Collider* a, const engine::Collider* b) {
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

    // Calls `f` with each collider a Bullet object stands for, until it returns true.
    template <class F>
    static bool AnyCollider(const btCollisionObject* co, F&& f) {
        if (co->getUserIndex() == kColliderObject)
            return f(static_cast<ColliderEntry*>(co->getUserPointer())->collider);
        if (co->getUserIndex() == kBodyObject)
            for (ColliderEntry* e : static_cast<BodyEntry*>(co->getUserPointer())->colliders)
                if (f(e->collider)) return true;
        return false;
    }

    // Runs for every pair Bullet considers, so it allocates nothing.
    // A body and the colliders of the objects below its own move together: they never meet.
    static bool OwnPart(const btCollisionObject* body, const btCollisionObject* other) {
        if (body->getUserIndex() != kBodyObject || other->getUserIndex() != kColliderObject) return false;
        const engine::Object* owner = static_cast<BodyEntry*>(body->getUserPointer())->body->owner();
        return static_cast<ColliderEntry*>(other->getUserPointer())->collider->owner()->IsChildOf(owner);
    }

    bool IgnoredObjects(const btCollisionObject* a, const btCollisionObject* b) {
        if (OwnPart(a, b) || OwnPart(b, a)) return true;
        if (ignores.empty()) return false;
        return AnyCollider(a, [&](const engine::Collider* x) {
            return AnyCollider(b, [&](const engine::Collider* y) { return Ignored(x, y); });
        });
    }

    // ------------------------------------------------------------ membership

    BodyEntry* BodyFor(PhysicsCollider& c) {
        if (c.isTrigger || !c.CanJoinBody()) return nullptr;
        for (auto* rb : c.owner()->GetAll<Rigidbody>())
            if (auto* b = EntryOf(*rb)) return b;
        return nullptr;
    }

    // Whether a body moves this object: one on it or on an object above it.
    bool MovedByBody(const engine::Object& o) {
        for (const engine::Object* x = &o; x; x = x->parent())
            for (auto* rb : x->GetAll<Rigidbody>())
                if (EntryOf(*rb)) return true;
        return false;
    }

    void TakeOutOfBullet(ColliderEntry& e) {
        if (e.inBullet) world.removeCollisionObject(e.object.get());
        e.inBullet = false;
    }

    void TakeOutOfBullet(BodyEntry& b) {
        if (b.inBullet) world.removeRigidBody(b.rb.get());
        b.inBullet = false;
    }

    void MarkBody(BodyEntry& b) {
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

    void Detach(ColliderEntry& e) {
        if (!e.body) return;
        auto& list = e.body->colliders;
        list.erase(std::remove(list.begin(), list.end(), &e), list.end());
        MarkBody(*e.body);
        e.body = nullptr;
    }

    void Attach(ColliderEntry& e, BodyEntry& b) {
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
    void Place(ColliderEntry& e) {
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
    void MarkObjectColliders(const engine::Object& o) {
        std::vector<PhysicsCollider*> found;
        o.GetAllBelow<PhysicsCollider>(found);
        for (auto* c : found)
            if (auto* e = EntryOf(*c)) Place(*e);
    }

    // ------------------------------------------------------------ building

    void ShapeKeyOf(ColliderEntry& e, Vec3 scale, std::vector<float>& key) {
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

    void BuildCollider(ColliderEntry& e) {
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

    void BodyKeyOf(const Rigidbody& r, std::vector<float>& key) {
        key = {r.mass,
               r.drag,
               r.angularDrag,
               r.useGravity ? 1.0f : 0.0f,
               r.isKinematic ? 1.0f : 0.0f,
               r.freezeRotation ? 1.0f : 0.0f};
    }

    void BuildBody(BodyEntry& b) {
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
                btTransform local(btQuaternion::getIdentity(),
                                  ToBt(e->collider->ScaledCenter(e->scale) - com));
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

    void Flush() {
        if (!dirty) return;
        dirty = false;
        for (auto& e : colliders)
            if (e->dirty && !e->body) BuildCollider(*e);
        for (auto& b : bodies)
            if (b->dirty) BuildBody(*b);
    }

    // ------------------------------------------------------------ transforms

    // Notices settings and scale changes that call for a new shape.
    void CheckShape(ColliderEntry& e, std::vector<float>& key) {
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

    void CheckShapes() {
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

    void SyncCollider(ColliderEntry& e) {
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

    void SyncBody(BodyEntry& b) {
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

    void SyncAll() {
        CheckShapes();
        for (auto& e : colliders) SyncCollider(*e);
        for (auto& b : bodies) SyncBody(*b);
        // Everything is where it stands now; what moved before this needs no second look.
        engine.TakeMovedObjects();
    }

    // Between steps only what moved through the transform setters is brought up to date, so
    // a query costs what moved, not what stands in the world.
    void SyncMoved() {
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
            o->GetAllBelow<PhysicsCollider>(shapes);
            for (PhysicsCollider* c : shapes)
                if (ColliderEntry* e = EntryOf(*c)) {
                    CheckShape(*e, key);
                    sync.push_back(e);
                }
            rbs.clear();
            o->GetAllBelow<Rigidbody>(rbs);
            for (Rigidbody* r : rbs)
                if (BodyEntry* b = EntryOf(*r)) SyncBody(*b);
        }
        Flush();
        for (ColliderEntry* e : sync)
            if (!e->dirty) SyncCollider(*e);
    }

    void WriteBack() {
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

    // ------------------------------------------------------------ fast bodies

    // The body's shape swept along its coming step's motion; what it meets first.
    struct BodySweep : btCollisionWorld::ClosestConvexResultCallback {
        Impl& impl;
        BodyEntry& body;
        btVector3 direction;
        BodySweep(Impl& i, BodyEntry& b, const btVector3& from, const btVector3& to)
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
            if (n.dot(direction) > -1e-3f || r.m_hitFraction >= m_closestHitFraction)
                return m_closestHitFraction;
            if (impl.IgnoredObjects(body.rb.get(), r.m_hitCollisionObject)) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_hitNormalWorld = n;
            m_hitCollisionObject = r.m_hitCollisionObject;
            return r.m_hitFraction;
        }
    };

    // A body that would go further in one step than a quarter of its thinnest side can pass
    // through thin ground before any contact is made (a tall thin box falling onto terrain
    // does). Its shape is swept along the step first, and its approach towards what it would
    // meet is cut to arrive there; sliding along is kept.
    void Anticipate(float dt) {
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

    // ------------------------------------------------------------ triggers

    // Whether one candidate pair of a trigger touches; notes it in `found` when it does.
    struct TriggerTouch : btCollisionWorld::ContactResultCallback {
        Impl& impl;
        ColliderEntry& trigger;
        const btCollisionObject* triggerObject;
        std::vector<ColliderEntry*> touched;
        TriggerTouch(Impl& i, ColliderEntry& t) : impl(i), trigger(t), triggerObject(t.object.get()) {}

        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (cp.getDistance() > kTouching) return 0;
            const btCollisionObjectWrapper* other = w0->getCollisionObject() == triggerObject ? w1 : w0;
            ColliderEntry* e = Resolve(other->getCollisionObject(), other->m_index);
            if (!e || e == &trigger) return 0;
            if (impl.Ignored(trigger.collider, e->collider)) return 0;
            if (std::find(touched.begin(), touched.end(), e) == touched.end()) touched.push_back(e);
            return 0;
        }
    };

    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        PairKey key;
        engine::Ref<PhysicsCollider> a, b;
    };
    struct Touch {
        PairKey key;
        ColliderEntry* a;
        ColliderEntry* b;
    };

    static PairKey KeyOf(const ColliderEntry& x, const ColliderEntry& y) {
        return x.id < y.id ? PairKey(x.id, y.id) : PairKey(y.id, x.id);
    }

    // Every touching pair of a trigger and another collider. The candidates come from the
    // broadphase's pairs, so the cost follows the pairs that are near, not the number of
    // triggers; a body's pair is tested against each of its shapes.
    void FindTouches(std::vector<Touch>& out) {
        world.getBroadphase()->calculateOverlappingPairs(world.getDispatcher());
        btOverlappingPairCache* cache = world.getPairCache();
        const int n = cache->getNumOverlappingPairs();
        btBroadphasePair* pairs = n > 0 ? cache->getOverlappingPairArrayPtr() : nullptr;
        for (int i = 0; i < n; ++i) {
            auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            if (!IsTrigger(a)) std::swap(a, b);
            if (!IsTrigger(a) || a->getUserIndex() != kColliderObject) continue;
            auto* trigger = static_cast<ColliderEntry*>(a->getUserPointer());
            if (!trigger->inBullet) continue;
            btVector3 alo, ahi, blo, bhi;
            a->getCollisionShape()->getAabb(a->getWorldTransform(), alo, ahi);
            b->getCollisionShape()->getAabb(b->getWorldTransform(), blo, bhi);
            if (!TestAabbAgainstAabb2(alo, ahi, blo, bhi)) continue;
            // A body of several shapes gives one pair for each shape that touches.
            TriggerTouch touch(*this, *trigger);
            dispatcher.SetTriggerPass(true);
            world.contactPairTest(a, b, touch);
            dispatcher.SetTriggerPass(false);
            for (ColliderEntry* e : touch.touched) out.push_back({KeyOf(*trigger, *e), trigger, e});
        }
        // Events go out in pair order, whatever order the broadphase keeps, so runs repeat.
        std::sort(out.begin(), out.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
        out.erase(std::unique(out.begin(), out.end(),
                              [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                  out.end());
    }

    void Triggers() {
        std::vector<Touch> found;
        FindTouches(found);
        ++triggerPass;
        std::vector<Event> events;
        for (const Touch& t : found) {
            auto it = contacts.find(t.key);
            if (it != contacts.end()) it->second.seen = triggerPass;
        }
        std::vector<Event> exits;
        for (auto it = contacts.begin(); it != contacts.end();) {
            if (it->second.seen != triggerPass) {
                exits.push_back({Kind::Exit, it->first, it->second.a, it->second.b});
                it = contacts.erase(it);
            } else {
                ++it;
            }
        }
        std::sort(exits.begin(), exits.end(), [](const Event& x, const Event& y) { return x.key < y.key; });
        events = std::move(exits);
        for (const Touch& t : found) {
            auto it = contacts.find(t.key);
            if (it != contacts.end()) {
                events.push_back({Kind::Stay, t.key, it->second.a, it->second.b});
                continue;
            }
            ColliderEntry* a = t.a->id < t.b->id ? t.a : t.b;
            ColliderEntry* b = a == t.a ? t.b : t.a;
            contacts[t.key] = Contact{a->ref, b->ref, triggerPass};
            events.push_back({Kind::Enter, t.key, a->ref, b->ref});
        }
        for (Event& ev : events) {
            // An earlier hook may have ended the contact (and sent its exit) already.
            if (ev.kind != Kind::Exit && !contacts.count(ev.key)) continue;
            Dispatch(ev.kind, ev.a.get(), ev.b.get());
        }
    }

    static const char* HookName(Kind k) {
        switch (k) {
            case Kind::Enter:
                return "OnTriggerEnter";
            case Kind::Stay:
                return "OnTriggerStay";
            case Kind::Exit:
                return "OnTriggerExit";
        }
        return "";
    }

    void Send(Kind kind, PhysicsCollider* self, PhysicsCollider* other) {
        if (!self || !other || !self->owner()) return;
        std::vector<engine::Ref<engine::Component>> targets;
        for (auto& c : self->owner()->components())
            if (c->isOnAndEnabled()) targets.emplace_back(c.get());
        engine::Ref<PhysicsCollider> otherRef(other);
        for (auto& t : targets) {
            engine::Component* c = t.get();
            if (!c || !c->isOnAndEnabled()) continue;
            PhysicsCollider* o = otherRef.get();
            if (!o) return;
            engine.RunHook(*c, HookName(kind), [c, o, kind] {
                switch (kind) {
                    case Kind::Enter:
                        c->OnTriggerEnter(*o);
                        break;
                    case Kind::Stay:
                        c->OnTriggerStay(*o);
                        break;
                    case Kind::Exit:
                        c->OnTriggerExit(*o);
                        break;
                }
            });
        }
    }

    void Dispatch(Kind kind, PhysicsCollider* a, PhysicsCollider* b) {
        engine::Ref<PhysicsCollider> rb(b);
        Send(kind, a, b);
        Send(kind, rb.get(), a);
    }

    // Ends every trigger contact of a collider that leaves the world.
    void EndContacts(std::uint64_t id, bool sendExits) {
        std::vector<std::pair<PairKey, Contact>> ended;
        for (auto it = contacts.begin(); it != contacts.end();) {
            if (it->first.first == id || it->first.second == id) {
                ended.emplace_back(it->first, it->second);
                it = contacts.erase(it);
            } else {
                ++it;
            }
        }
        if (!sendExits) return;
        std::sort(ended.begin(), ended.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        for (auto& [key, c] : ended) Dispatch(Kind::Exit, c.a.get(), c.b.get());
    }
};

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
    // Triggers on simulated bodies have just moved with them.
    for (auto& e : m.colliders) m.SyncCollider(*e);
    m.engine.TakeMovedObjects();
    m.Triggers();
}

void PhysicsWorld::SyncColliders() { impl_->SyncMoved(); }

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

// ---------------------------------------------------------------- bodies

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

// ---------------------------------------------------------------- queries

namespace {

struct RayFilter {
    int layerMask;
    bool hitTriggers;
};

// The nearest hit along a ray, or every collider's nearest.
struct RayCallback : btCollisionWorld::RayResultCallback {
    RayFilter filter;
    bool all;
    struct Found {
        ColliderEntry* entry;
        float fraction;
        btVector3 normal;
    };
    std::vector<Found> hits;

    RayCallback(RayFilter f, bool everyHit) : filter(f), all(everyHit) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return PhysicsWorld::Impl::Admits(co, filter.layerMask, filter.hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = PhysicsWorld::Impl::Resolve(r.m_collisionObject, child);
        if (!e) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (!all) {
            if (r.m_hitFraction < m_closestHitFraction) {
                m_closestHitFraction = r.m_hitFraction;
                m_collisionObject = r.m_collisionObject;
                hits.assign(1, {e, r.m_hitFraction, n});
            }
            return m_closestHitFraction;
        }
        m_collisionObject = r.m_collisionObject;
        for (Found& f : hits)
            if (f.entry == e) {
                if (r.m_hitFraction < f.fraction) f = {e, r.m_hitFraction, n};
                return m_closestHitFraction;
            }
        hits.push_back({e, r.m_hitFraction, n});
        return m_closestHitFraction;
    }
};

RaycastHit MakeHit(ColliderEntry& e, btVector3 from, btVector3 to, float fraction, btVector3 normal,
                   float length) {
    RaycastHit hit;
    hit.point = FromBt(from.lerp(to, fraction));
    hit.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = fraction * length;
    hit.collider = e.collider;
    hit.object = e.collider->owner();
    hit.rigidbody = e.body ? e.body->body : nullptr;
    return hit;
}

bool RayEnds(Vec3 origin, Vec3 direction, float maxDistance, btVector3& from, btVector3& to, float& length) {
    float dl = direction.Length();
    if (!(dl > 1e-12f) || !(maxDistance >= 0) || std::isnan(maxDistance)) return false;
    length = std::min(maxDistance, kLongestRay);
    from = ToBt(origin);
    to = ToBt(origin + direction * (length / dl));
    return true;
}

}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           TriggerQuery triggers) {
    impl_->Flush();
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
    impl_->Flush();
    std::vector<RaycastHit> out;
    btVector3 from, to;
    float length;
    if (!RayEnds(origin, direction, maxDistance, from, to, length)) return out;
    RayCallback cb({layerMask, impl_->HitTriggers(triggers)}, true);
    impl_->world.rayTest(from, to, cb);
    // Nearest first; equal distances in the order the colliders joined, so runs repeat.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RayCallback::Found& a, const RayCallback::Found& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.entry->id < b.entry->id;
    });
    out.reserve(cb.hits.size());
    for (const auto& f : cb.hits) out.push_back(MakeHit(*f.entry, from, to, f.fraction, f.normal, length));
    return out;
}

bool PhysicsWorld::Linecast(Vec3 start, Vec3 end, RaycastHit& hit, int layerMask, TriggerQuery triggers) {
    Vec3 d = end - start;
    float len = d.Length();
    if (!(len > 1e-12f)) return false;
    return Raycast(start, d, hit, len, layerMask, triggers);
}

namespace {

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
            return co->getUserIndex() == kColliderObject || co->getUserIndex() == kBodyObject;
        }
        return PhysicsWorld::Impl::Admits(co, filter.layerMask, filter.hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        float d = cp.getDistance();
        if (d > kTouching) return 0;
        bool probeIsA = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeIsA ? w1 : w0;
        ColliderEntry* e = PhysicsWorld::Impl::Resolve(other->getCollisionObject(), other->m_index);
        if (!e) return 0;
        if (solidOnly) {
            if (impl && self && impl->Ignored(self, e->collider)) return 0;
            if (d < deepest) {
                deepest = d;
                // The normal on B points from B towards A.
                btVector3 n = probeIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
                push = n * -d;
            }
            return 0;
        }
        if (std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
        return 0;
    }
};

}  // namespace

std::vector<engine::Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, int layerMask,
                                                           TriggerQuery triggers) {
    impl_->Flush();
    std::vector<engine::Collider*> out;
    if (!(radius > 0)) return out;
    btSphereShape sphere(radius);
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

void PhysicsWorld::IgnoreCollision(const engine::Collider& a, const engine::Collider& b, bool ignore) {
    if (&a == &b) return;
    auto key = Impl::IgnoreKey(&a, &b);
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

namespace {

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
        if (self && impl->Ignored(self, e->collider)) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        entry = e;
        m_closestHitFraction = r.m_hitFraction;
        m_hitCollisionObject = r.m_hitCollisionObject;
        m_hitNormalWorld = n;
        m_hitPointWorld = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

ShapeHit PhysicsWorld::CapsuleCast(float radius, float height, Vec3 from, Vec3 to,
                                   const PhysicsCollider* self) {
    impl_->Flush();
    ShapeHit out;
    Vec3 d = to - from;
    float len = d.Length();
    if (!(len > 1e-7f) || !(radius > 0)) return out;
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

Vec3 PhysicsWorld::CapsulePushOut(float radius, float height, Vec3 center, const PhysicsCollider* self) {
    impl_->Flush();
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

// ---------------------------------------------------------------- free queries

namespace {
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

void IgnoreCollision(engine::Collider& a, engine::Collider& b, bool ignore) {
    if (PhysicsWorld* w = CurrentWorld()) w->IgnoreCollision(a, b, ignore);
}

bool GetIgnoreCollision(const engine::Collider& a, const engine::Collider& b) {
    PhysicsWorld* w = CurrentWorld();
    return w && w->GetIgnoreCollision(a, b);
}

void SyncColliders() {
    if (PhysicsWorld* w = CurrentWorld()) w->SyncColliders();
}

}  // namespace physics
