/*
 * Switches two objects on at wake-up, logging an error for either one left unset, then starts a
 * routine that switches on the delayEnable objects after kDelay.
 */
#include "characters/EnableObject.h"

#include "platform/engine/Engine.h"

namespace castaway {

void EnableObject::Awake() {
    for (auto [ref, field] : {std::pair{&environment, "environment"}, std::pair{&gamePlay, "gamePlay"}}) {
        if (*ref)
            (*ref)->SwitchOn(true);
        else
            engine().log.Error("EnableObject on '" + object().Path() + "': " + field + " is not set");
    }
    StartRoutine(EnableLater());
}

engine::Routine EnableObject::EnableLater() {
    co_await engine::Wait{kDelay};
    for (auto& o : delayEnable)
        if (o) o->SwitchOn(true);
}

}  // namespace castaway
