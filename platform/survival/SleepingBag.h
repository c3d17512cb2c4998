#pragma once

#include <string_view>

#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/survival/InteractableObject.h"
#include "platform/survival/PlayerHub.h"

namespace survival {

// A bed: interacting starts the player's Sleep activity here, keeps this place as the
// player's LastSleepPosition and, m_SleepDuration seconds later, wakes the player up; the
// end of a sleep is where a scene's time of day moves on to morning.
class SleepingBag : public InteractableObject {
public:
    static constexpr std::string_view TypeName = "SleepingBag";
    static void Reflect(engine::TypeBuilder<SleepingBag>& t);

    float m_SleepDuration = 5;  // game seconds the screen stays dark

    SleepingBag() { m_InteractionText = "Sleep"; }  // unless the scene says otherwise

    void OnInteract(EntityEventHandler& player) override;
    // The player's sleep request for this bag; false when the player may not sleep now.
    bool TrySleep(PlayerHub& hub);
    bool IsOccupied() const { return static_cast<bool>(sleeper_); }

private:
    engine::Routine Sleeping();
    engine::Ref<PlayerHub> sleeper_;
};

}  // namespace survival
