/*
 * Keeps a list of the objects a creature can see and refreshes it on a timer. Update runs Detect
 * once the interval has passed; Detect rebuilds visible_ from scratch, putting the tagged objects
 * through Sees and, for a human detector facing a player, Disguised, then reports to the brain.
 * Between looks the list is not recomputed, so Counts and RandomTarget answer from the last look.
 */
#include "platform/survival/EntityDetection.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/survival/AIBrain.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/ItemRecord.h"
#include "platform/survival/SlotBase.h"

namespace survival {

void EntityDetection::Reflect(engine::TypeBuilder<EntityDetection>& t) {
    t.Field("m_ViewRadius", &EntityDetection::m_ViewRadius)
        .Field("m_ViewAngle", &EntityDetection::m_ViewAngle)
        .Field("m_EyeHeight", &EntityDetection::m_EyeHeight)
        .Field("m_UpdateInterval", &EntityDetection::m_UpdateInterval)
        .Field("m_SightMask", &EntityDetection::m_SightMask)
        .Field("m_TargetTags", &EntityDetection::m_TargetTags)
        .Field("isHuman", &EntityDetection::isHuman)
        .Field("m_DisguiseItems", &EntityDetection::m_DisguiseItems)
        .Op("Detect", &EntityDetection::Detect)
        .Op("VisibleCount", &EntityDetection::VisibleCount);
}

void EntityDetection::Update() {
    if (engine().time.time < nextLook_) return;
    nextLook_ = engine().time.time + m_UpdateInterval;
    Detect();
}

bool EntityDetection::Disguised() const {
    if (m_DisguiseItems.empty()) return false;
    // One failing entry spoils the whole disguise: no slash, a collection that is not found, an
    // empty first slot or another item in it. "Camp/Hat" needs an item named Hat in slot 0 of
    // Camp.
    for (const std::string& worn : m_DisguiseItems) {
        const auto slash = worn.find('/');
        if (slash == std::string::npos) return false;
        ItemCollection* c = ItemCollectionRegistry::Find(engine(), worn.substr(0, slash));
        SlotBase* first = c ? c->GetSlot(0) : nullptr;
        ItemRecord::Ptr item = first ? first->CurrentItem() : nullptr;
        if (!item || item->Name() != worn.substr(slash + 1)) return false;
    }
    return true;
}

bool EntityDetection::Sees(engine::Object& target) const {
    const engine::Object& self = object();
    const engine::Vec3 eye = self.Position() + engine::Vec3{0, m_EyeHeight, 0};
    const engine::Vec3 aim = target.Position() + engine::Vec3{0, 0.5f, 0};
    const engine::Vec3 d = aim - eye;
    const float distance = d.Length();
    if (distance > m_ViewRadius) return false;
    if (distance < 1e-4f) return true;
    const engine::Vec3 dir = d / distance;
    engine::Vec3 flat{dir.x, 0, dir.z}, forward = self.Forward();
    forward.y = 0;
    const float lf = flat.Length(), lw = forward.Length();
    // Only the heading counts, not the height: with an angle of 120 a target may stand up to 60
    // degrees to either side. One straight above or below has no heading and passes.
    if (lf > 1e-4f && lw > 1e-4f) {
        // Rounding can push the quotient just past 1, where acos gives NaN.
        const float c = std::clamp(engine::Vec3::Dot(flat, forward) / (lf * lw), -1.0f, 1.0f);
        if (std::acos(c) * 57.29577951308232f > m_ViewAngle * 0.5f) return false;
    }
    // The first hit outside the creature's own body decides, so this relies on the hits coming
    // nearest first.
    for (const physics::RaycastHit& h :
         physics::RaycastAll(eye, dir, distance, m_SightMask, physics::TriggerQuery::Ignore)) {
        engine::Object* o = h.object.get();
        if (!o || o == &self || o->IsChildOf(&self)) continue;
        return o == &target || o->IsChildOf(&target);
    }
    return true;
}

void EntityDetection::Detect() {
    visible_.clear();
    for (const std::string& tag : m_TargetTags)
        for (engine::Object* o : engine().FindAllTagged(tag)) {
            if (!o->isOnInTree() || !Sees(*o)) continue;
            if (isHuman && tag == "Player" && Disguised()) continue;
            visible_.emplace_back(o);
        }
    if (auto* brain = object().Get<AIBrain>()) brain->SetFact("Player in sight", HasTarget());
}

bool EntityDetection::Counts(const engine::Object& target) const {
    for (const auto& v : visible_)
        if (v.get() == &target) return true;
    return false;
}

engine::Object* EntityDetection::RandomTarget() {
    if (visible_.empty()) return nullptr;
    // Unsigned overflow wraps by definition. The low bits of such a generator repeat soonest, so
    // the pick drops the lowest eight.
    seed_ = seed_ * 1664525u + 1013904223u;
    return visible_[(seed_ >> 8) % visible_.size()].get();
}

}  // namespace survival
