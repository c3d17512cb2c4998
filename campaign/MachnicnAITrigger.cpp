/*
 * Reacts when an object tagged "Machnic" enters the zone. Type 0 clears the AI's patrol and watch
 * flags, type 1 fails the run and switches the entering object off, and another type does nothing.
 */
#include "campaign/MachnicnAITrigger.h"

#include "inventory/ControllEnableDisable.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"

namespace castaway {

void MachnicnAITrigger::Reflect(engine::TypeBuilder<MachnicnAITrigger>& t) {
    t.Field("triggerType", &MachnicnAITrigger::triggerType);
}

void MachnicnAITrigger::OnTriggerEnter(engine::Collider& other) {
    if (other.object().tag != "Machnic") return;
    if (triggerType == 0) {
        // The tagged object may be a child of the one that holds the AI, so the search goes on
        // upwards.
        AI* ai = other.object().Get<AI>();
        if (!ai) ai = other.object().GetAbove<AI>();
        machanicAI = ai;
        if (machanicAI) {
            machanicAI->walkOnPatrol = false;
            machanicAI->standWatch = false;
        }
    } else if (triggerType == 1) {
        engine().log.Info("Here");
        if (ControllEnableDisable* hud = ControllEnableDisable::Instance(engine()))
            hud->GameFailed("Mechanic Run Away, be faster to catch him");
        other.object().SwitchOn(false);
    }
}

}  // namespace castaway
