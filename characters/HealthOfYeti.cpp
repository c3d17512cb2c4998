/*
 * Compares the monster's hit points with the lowest value seen so far on each update: a drop
 * switches the panel on and books the call that switches it off again.
 */
#include "characters/HealthOfYeti.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace castaway {

void HealthOfYeti::Reflect(engine::TypeBuilder<HealthOfYeti>& t) {
    t.Field("Player", &HealthOfYeti::Player)
        .Field("Obj", &HealthOfYeti::Obj)
        .Field("HealthPanel", &HealthOfYeti::HealthPanel)
        .Field("YetiHealth", &HealthOfYeti::YetiHealth)
        .Op("EnableYetiHealth", &HealthOfYeti::EnableYetiHealth)
        .Op("DisableYetiHealth", &HealthOfYeti::DisableYetiHealth);
}

void HealthOfYeti::Start() {
    if (!Player) Player = engine().FindTagged("Player");
    // Start from the current value: left at 0, it would hide a hit that leaves the monster above
    // 0.
    if (Obj) current_health_of_yeti = Obj->hitPoints;
}

void HealthOfYeti::Update() {
    if (engine::Object* p = Player.get()) {
        const engine::Vec3 d = p->Position() - object().Position();
        // Straight above or below there is no direction to turn to, so the last facing stays. A
        // player at d = (1, 0, 0) gives 90 degrees.
        if (d.x != 0 || d.z != 0)
            object().SetRotation(engine::Quat::Euler(0, std::atan2(d.x, d.z) * 57.29577951308232f, 0));
    }
    // The monster's body may be gone once it died: the bar then stays as it last was.
    npckit::CharacterDamage* hp = Obj.get();
    if (!hp) return;
    if (YetiHealth) YetiHealth->SetFillAmount(hp->hitPoints / 1000.0f);
    if (current_health_of_yeti > hp->hitPoints) {
        current_health_of_yeti = hp->hitPoints;
        EnableYetiHealth();
    }
}

void HealthOfYeti::EnableYetiHealth() {
    if (HealthPanel) HealthPanel->SwitchOn(true);
    CallLater("DisableYetiHealth", 5);
}

void HealthOfYeti::DisableYetiHealth() {
    if (HealthPanel) HealthPanel->SwitchOn(false);
}

}  // namespace castaway
