#pragma once

// The Bullet side of PhysicsWorld, shared by its sources: the world and its members
// (PhysicsWorld.cpp), bodies and shapes (PhysicsWorldBodies.cpp), triggers
// (PhysicsWorldTriggers.cpp) and queries (PhysicsWorldQueries.cpp). Only they include it.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace physics {

// What a Bullet object's user index says it stands for.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

// Contacts a little apart still count as touching for triggers and overlaps.
constexpr float kTouching = 1e-4f;

// Broadphase groups. A trigger pairs with what moves: bodies, the character controller and
// moving colliders, and (when it moves itself) with other triggers. Static scenery never
// pairs with a trigger, so a trigger costs nothing until something that moves comes near.
constexpr int kStaticTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kMovingTriggerGroup = 1 << 6;
constexpr int kTriggerGroups = kStaticTriggerGroup | kMovingTriggerGroup;
constexpr int kMoverGroups = btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::KinematicFilter;

inline bool IsTrigger(const btCollisionObject* co) {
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

inline bool SamePose(engine::Vec3 a, engine::Quat qa, engine::Vec3 b, engine::Quat qb) {
    return a == b && qa == qb;
}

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
    engine::Vec3 scale{1, 1, 1};
    engine::Vec3 position;
    engine::Quat rotation;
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
    engine::Vec3 com;    // body origin in the object's frame (scale applied)
    float smallest = 0;  // the body's thinnest extent
    // The object's pose as last written by the simulation or read from it.
    engine::Vec3 objectPosition;
    engine::Quat objectRotation;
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

    enum class Kind { Enter, Stay, Exit };
    struct Touch {
        PairKey key;
        ColliderEntry* a;
        ColliderEntry* b;
    };

    Impl(PhysicsWorld& owner, engine::Engine& e);
    ~Impl();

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
    // Shapes built or taken out, pairs ignored or not: what a pose alone does not tell.
    std::uint64_t rebuilds = 0;
    std::unordered_map<PairKey, Contact, PairKeyHash> contacts;
    std::uint64_t triggerPass = 0;
    // The components each trigger event goes to, one list per nesting level (a hook may end
    // contacts, whose exits are sent from inside it): kept, so an event allocates nothing.
    std::deque<std::vector<engine::Ref<engine::Component>>> sendLists;
    std::size_t sendDepth = 0;
    // What the trigger pass last found for each candidate pair (trigger first), with both
    // sides' poses then: while neither has moved and nothing was rebuilt, it holds still.
    struct PairTouches {
        btTransform trigger, other;
        std::uint64_t rebuilds = 0;
        std::uint64_t pass = 0;
        std::vector<ColliderEntry*> touched;
    };
    std::unordered_map<std::pair<const void*, const void*>, PairTouches, PtrPairHash> pairTouches;
    std::uint64_t touchPass = 0;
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

    // Whether components of a C++ type are colliders (bodies): found by a cast once per type,
    // then by a lookup, for the walks over moved trees each frame.
    std::unordered_map<const std::type_info*, bool> colliderTypes, bodyTypes;
    template <class T>
    void Below(const engine::Object& o, std::vector<T*>& out,
               std::unordered_map<const std::type_info*, bool>& types) {
        if (!o.isOnInTree()) return;
        for (auto& c : o.components()) {
            const engine::Component& component = *c;
            const std::type_info* type = &typeid(component);
            auto it = types.find(type);
            if (it == types.end()) it = types.emplace(type, dynamic_cast<T*>(c.get()) != nullptr).first;
            if (it->second) out.push_back(static_cast<T*>(c.get()));
        }
        for (auto& child : o.children()) Below(*child, out, types);
    }

    // ------------------------------------------------------------ ignored pairs

    static std::pair<const void*, const void*> IgnoreKey(const engine::Collider* a,
                                                         const engine::Collider* b) {
        return a < b ? std::make_pair<const void*, const void*>(a, b)
                     : std::make_pair<const void*, const void*>(b, a);
    }

    // PhysicsWorld.cpp
    bool Ignored(const engine::Collider* a, const engine::Collider* b);
    bool IgnoredObjects(const btCollisionObject* a, const btCollisionObject* b);

    // ------------------------------------------------------------ bodies and shapes
    // PhysicsWorldBodies.cpp

    BodyEntry* BodyFor(PhysicsCollider& c);
    bool MovedByBody(const engine::Object& o);
    void TakeOutOfBullet(ColliderEntry& e);
    void TakeOutOfBullet(BodyEntry& b);
    void MarkBody(BodyEntry& b);
    void Detach(ColliderEntry& e);
    void Attach(ColliderEntry& e, BodyEntry& b);
    void Place(ColliderEntry& e);
    void MarkObjectColliders(const engine::Object& o);

    void ShapeKeyOf(ColliderEntry& e, engine::Vec3 scale, std::vector<float>& key);
    void BuildCollider(ColliderEntry& e);
    void BodyKeyOf(const Rigidbody& r, std::vector<float>& key);
    void BuildBody(BodyEntry& b);
    void Flush();

    void CheckShape(ColliderEntry& e, std::vector<float>& key);
    void CheckShapes();
    void SyncCollider(ColliderEntry& e);
    void SyncBody(BodyEntry& b);
    void SyncAll();
    void SyncMoved();
    void WriteBack();
    void Anticipate(float dt);

    // ------------------------------------------------------------ triggers
    // PhysicsWorldTriggers.cpp

    void FindTouches(std::vector<Touch>& out);
    void Triggers();
    void Send(Kind kind, PhysicsCollider* self, PhysicsCollider* other);
    void Dispatch(Kind kind, PhysicsCollider* a, PhysicsCollider* b);
    void EndContacts(std::uint64_t id, bool sendExits);
};

}  // namespace physics
