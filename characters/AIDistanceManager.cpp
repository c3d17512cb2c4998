/*
 * Two ways of switching an object's first child by the player's presence: a polling routine that
 * measures distance, and a pair of trigger callbacks.
 */
#include "characters/AIDistanceManager.h"

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"

namespace castaway {

void AIDistanceManager::Start() {
    player = engine().FindTagged("Player");
    // The child goes off together with the flag, so that isActive matches it when Watch begins.
    if (engine::Object* child = object().GetChild(0)) child->SwitchOn(false);
    isActive = false;
    StartRoutine(Watch(), "Watch");
}

engine::Routine AIDistanceManager::Watch() {
    for (;;) {
        engine::Object* child = object().GetChild(0);
        // Without a child there is nothing to switch, so the object turns itself off and the
        // routine ends.
        if (!child) {
            object().SwitchOn(false);
            co_return;
        }
        if (engine::Object* p = player.get()) {
            const float d = engine::Vec3::Distance(child->Position(), p->Position());
            // The gap of 2 stops flicker at the edge: with distance 20 the child comes on below
            // 20, goes off above 22 and keeps its state between.
            if (d < static_cast<float>(distance) && !isActive) {
                child->SwitchOn(true);
                isActive = true;
            } else if (d > static_cast<float>(distance) + 2 && isActive) {
                child->SwitchOn(false);
                isActive = false;
            }
        }
        co_await engine::Wait{1};
    }
}

void AITriggerManager::OnTriggerEnter(engine::Collider& other) {
    engine().log.Info("Trigger Enter :" + Name);
    if (other.owner()->tag == "Player")
        if (engine::Object* child = object().GetChild(0)) child->SwitchOn(true);
}

void AITriggerManager::OnTriggerExit(engine::Collider& other) {
    engine().log.Info("Trigger Exit :" + Name);
    if (other.owner()->tag == "Player")
        if (engine::Object* child = object().GetChild(0)) child->SwitchOn(false);
}

}  // namespace castaway
