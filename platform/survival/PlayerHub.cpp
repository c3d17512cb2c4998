/*
 * Routes the successes of five argument-free requests to one shared hook; requests with arguments,
 * such as RotateObject, stay out.
 */
#include "platform/survival/PlayerHub.h"

#include "platform/survival/FrameworkHooks.h"

namespace survival {

void PlayerHub::Awake() {
    for (AttemptEvent<>* a :
         {&InteractOnce, &DestroyEquippedItem, &AttackOnce, &AttackContinuously, &PlaceObject})
        a->AnnounceTo(&FrameworkHooks::Of(engine()).attemptSucceeded);
}

}  // namespace survival
