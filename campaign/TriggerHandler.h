#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Routine.h"

namespace castaway {

class ManagerIsland2;

// The second island's staged zones, chosen by `triggerID`: 0 the camp warning, 1 the master
// scene, 2 the broken engine, 3 the talk with the caught mechanic, 4 the repair with him,
// 5 the departure. Only the player sets them off; a staged one switches its volume off first,
// so each scene plays once a run.
class TriggerHandler : public engine::Component {
public:
    static constexpr std::string_view TypeName = "TriggerHandler";
    static void Reflect(engine::TypeBuilder<TriggerHandler>& t);

    using Objects = std::vector<engine::Ref<engine::Object>>;

    int triggerID = 0;
    Objects ObjectToEnalbe;
    Objects ObjectToDisable;
    engine::Ref<engine::Collider> TriggerCollder;  // its own volume (the first collider when unset)

    // A zone takes the player only while he is free to walk: one that comes on around him, or
    // that he meets while a staged scene holds him (the director has hidden the HUD), waits for
    // him to be out of it and free again (the mechanic's second talk comes on during the first).
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // Switches the volume back on for another visit once the player stands outside it: on while
    // he is still inside, it would set the scene off again at the next step.
    void ArmOnceLeft();

    engine::Routine EnableObject(float wait, Objects objects, bool state);
    engine::Routine MasterCutScenePLay();
    engine::Routine RepairBoatPlayer();
    engine::Routine TalkWithMachanic();
    engine::Routine RepairBoatMachanic();
    engine::Routine GameComplete();

private:
    void Later(float wait, const Objects& objects, bool state);
    void Fader(const char* state);
    void VolumeOff();
    engine::Collider* Volume();
    bool PlayerInside();
    bool PlayerHeld();
    engine::Routine ArmWhenPlayerLeaves();
};

}  // namespace castaway
