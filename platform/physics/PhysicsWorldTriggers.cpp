// Triggers: contacts between trigger colliders and what moves into them, and their events.
//
// The contract a component on either side of a trigger can count on:
// - A pair is a trigger and a collider that moves: a rigid body's shape, a character
//   controller, a collider on or below an object with a body, or another trigger when one of
//   the two moves. Scenery that never moves does not set off a standing trigger, even inside it.
// - Events come from the physics step, at its end, after the simulation has moved the bodies
//   and the triggers they carry; a frame with no step sends none. Enter goes out at the first
//   step at which the two shapes touch, Stay at every later step at which they still touch
//   (not at the step of Enter), Exit at the first step at which they no longer do.
// - Only the poses at the steps count. An object put somewhere else (a teleport) sends its
//   Exit or Enter at the next step, not at once, whatever queries ran in between; one put
//   into a zone and out again between two steps, or moving through it within one step, sends
//   nothing.
// - In a step, every Exit goes first, then Enter or Stay for each pair that touches; pairs in
//   the order their colliders last joined the world, older first. Each event goes to the side
//   that joined first, then to the other; on each side to every running component of the
//   collider's object, in component order.
// - A collider that leaves the world ends its contacts there and then, sending their Exits in
//   the same order: when its object is switched off, when the collider is disabled, when the
//   object is destroyed (at the end of the frame, when it goes). Only running components hear
//   them, so the side switched off does not, while a disabled collider's object does. An
//   engine that closes sends nothing. A contact that a hook ends during a step sends none of
//   its events still due in that step.
// - A pair told to ignore each other (IgnoreCollision) sends nothing; told so while touching,
//   it sends its Exit at the next step.
// - A hook that fails is logged with its component and object; the other hooks still run.

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorldInternal.h"

namespace physics {

namespace {

using Kind = PhysicsWorld::Impl::Kind;
using PairKey = PhysicsWorld::Impl::PairKey;

// Whether one candidate pair of a trigger touches; notes it in `found` when it does.
struct TriggerTouch : btCollisionWorld::ContactResultCallback {
    PhysicsWorld::Impl& impl;
    ColliderEntry& trigger;
    const btCollisionObject* triggerObject;
    std::vector<ColliderEntry*> touched;
    TriggerTouch(PhysicsWorld::Impl& i, ColliderEntry& t)
        : impl(i), trigger(t), triggerObject(t.object.get()) {}

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > kTouching) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == triggerObject ? w1 : w0;
        ColliderEntry* e = PhysicsWorld::Impl::Resolve(other->getCollisionObject(), other->m_index);
        if (!e || e == &trigger) return 0;
        if (impl.Ignored(trigger.collider, e->collider)) return 0;
        if (std::find(touched.begin(), touched.end(), e) == touched.end()) touched.push_back(e);
        return 0;
    }
};

struct Event {
    Kind kind;
    PairKey key;
    engine::Ref<PhysicsCollider> a, b;
};

PairKey KeyOf(const ColliderEntry& x, const ColliderEntry& y) {
    return x.id < y.id ? PairKey(x.id, y.id) : PairKey(y.id, x.id);
}

// The same pose, bit for bit.
bool SamePlace(const btTransform& x, const btTransform& y) {
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            if (std::bit_cast<std::uint32_t>(x.getBasis()[r][k]) !=
                std::bit_cast<std::uint32_t>(y.getBasis()[r][k]))
                return false;
    for (int k = 0; k < 3; ++k)
        if (std::bit_cast<std::uint32_t>(x.getOrigin()[k]) != std::bit_cast<std::uint32_t>(y.getOrigin()[k]))
            return false;
    return true;
}

const char* HookName(Kind k) {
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

}  // namespace

// Every touching pair of a trigger and another collider. The candidates come from the
// broadphase's pairs, so the cost follows the pairs that are near, not the number of
// triggers; a body's pair is tested against each of its shapes.
void PhysicsWorld::Impl::FindTouches(std::vector<Touch>& out) {
    world.getBroadphase()->calculateOverlappingPairs(world.getDispatcher());
    ++touchPass;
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
        PairTouches& kept = pairTouches[{a, b}];
        const bool still = kept.pass != 0 && kept.rebuilds == rebuilds &&
                           SamePlace(kept.trigger, a->getWorldTransform()) &&
                           SamePlace(kept.other, b->getWorldTransform());
        kept.pass = touchPass;
        if (!still) {
            // A body of several shapes gives one pair for each shape that touches.
            TriggerTouch touch(*this, *trigger);
            dispatcher.SetTriggerPass(true);
            world.contactPairTest(a, b, touch);
            dispatcher.SetTriggerPass(false);
            kept.touched = std::move(touch.touched);
            kept.trigger = a->getWorldTransform();
            kept.other = b->getWorldTransform();
            kept.rebuilds = rebuilds;
        }
        for (ColliderEntry* e : kept.touched) out.push_back({KeyOf(*trigger, *e), trigger, e});
    }
    std::erase_if(pairTouches, [this](const auto& entry) { return entry.second.pass != touchPass; });
    // Events go out in pair order, whatever order the broadphase keeps, so runs repeat.
    std::sort(out.begin(), out.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    out.erase(
        std::unique(out.begin(), out.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
        out.end());
}

void PhysicsWorld::Impl::Triggers() {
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

void PhysicsWorld::Impl::Send(Kind kind, PhysicsCollider* self, PhysicsCollider* other) {
    if (!self || !other || !self->owner()) return;
    if (sendDepth == sendLists.size()) sendLists.emplace_back();
    std::vector<engine::Ref<engine::Component>>& targets = sendLists[sendDepth];
    struct Level {
        std::vector<engine::Ref<engine::Component>>& list;
        std::size_t& depth;
        ~Level() {
            list.clear();
            --depth;
        }
    } level{targets, ++sendDepth};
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

void PhysicsWorld::Impl::Dispatch(Kind kind, PhysicsCollider* a, PhysicsCollider* b) {
    engine::Ref<PhysicsCollider> rb(b);
    Send(kind, a, b);
    Send(kind, rb.get(), a);
}

// Ends every trigger contact of a collider that leaves the world.
void PhysicsWorld::Impl::EndContacts(std::uint64_t id, bool sendExits) {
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

}  // namespace physics
