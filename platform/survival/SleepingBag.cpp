/*
 * Puts one player at a time to sleep. TrySleep checks the conditions, starts the player's Sleep
 * activity and launches the Sleeping routine, which waits, ends the activity and raises
 * sleptThroughNight. The sleeper_ reference marks the bag as occupied in between.
 */
#include "platform/survival/SleepingBag.h"

#include "platform/engine/Engine.h"
#include "platform/survival/FrameworkHooks.h"
#include "platform/survival/PlayerHub.h"

namespace survival {

void SleepingBag::Reflect(engine::TypeBuilder<SleepingBag>& t) {
    t.Base<InteractableObject>();
    t.Field("m_SleepDuration", &SleepingBag::m_SleepDuration).Op("IsOccupied", &SleepingBag::IsOccupied);
}

void SleepingBag::OnInteract(EntityEventHandler& player) {
    if (auto* hub = dynamic_cast<PlayerHub*>(&player)) TrySleep(*hub);
}

bool SleepingBag::TrySleep(PlayerHub& hub) {
    if (!m_InteractionEnabled || sleeper_ || hub.Health.Get() <= 0) return false;
    // A game rule on StartSleeping may forbid it (not yet night, enemies near).
    if (hub.StartSleeping.HasDecider() && !hub.StartSleeping.Try(this)) return false;
    // Nothing is recorded before this succeeds, so a refused start leaves the bag free.
    if (!hub.Sleep.TryStart()) return false;
    hub.LastSleepPosition.Set(object().Position());
    sleeper_ = &hub;
    StartRoutine(Sleeping());
    return true;
}

engine::Routine SleepingBag::Sleeping() {
    co_await engine::Wait{m_SleepDuration};
    PlayerHub* hub = sleeper_.get();
    // Cleared before the null check, so the bag is freed even if the player vanished meanwhile.
    sleeper_ = nullptr;
    if (!hub) co_return;
    hub->Sleep.ForceStop();
    FrameworkHooks::Of(engine()).sleptThroughNight.Raise();
}

}  // namespace survival
