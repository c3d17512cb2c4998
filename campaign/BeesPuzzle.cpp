/*
 * Burns the nest down while a collider tagged Fire stays in the trigger, thinning the particles
 * and darkening the material. Once health drops below 1, the solved state goes to the prefs, where
 * Awake reads it to restore the burnt look.
 */
#include "campaign/BeesPuzzle.h"

#include <algorithm>
#include <cmath>

#include "campaign/GameManager.h"
#include "campaign/PopUpHandler.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

using Key = Constants::Key;

void BeesPuzzle::Reflect(engine::TypeBuilder<BeesPuzzle>& tb) {
    tb.Field("BeesHealth", &BeesPuzzle::BeesHealth)
        .Field("TrigerObj", &BeesPuzzle::TrigerObj)
        .Field("beesParticle", &BeesPuzzle::beesParticle)
        .Field("material", &BeesPuzzle::material)
        .Field("t", &BeesPuzzle::t);
}

void BeesPuzzle::Awake() {
    const bool solved = PrefsManager::GetValueFromPref(Key::BeesPuzzleSolved) == 1;
    if (solved && TrigerObj) TrigerObj->SwitchOn(false);
    // Black when solved, the same colour the fade ends on.
    const float c = solved ? 0.0f : 1.0f;
    if (material) material->material.color = {c, c, c, 1};
}

void BeesPuzzle::OnTriggerStay(engine::Collider& other) {
    if (other.object().tag == "Fire") {
        // A fixed step per callback, while the fade below runs on time. From 10, one step leaves
        // 9.8 and caps the particles at 39.
        BeesHealth -= 0.2f;
        if (beesParticle) beesParticle->SetMaxParticles(static_cast<int>(std::trunc(BeesHealth * 4)));
        // The last step can carry t past 1; the clamp keeps grey from going negative.
        const float grey = 1 - std::clamp(t, 0.0f, 1.0f);
        if (material) material->material.color = {grey, grey, grey, 1};
        if (t < 1) t += engine().time.deltaTime / duration;
    }
    if (BeesHealth < 1) {
        BeesHealth = 0;
        PrefsManager::SetValueToPref(Key::BeesPuzzleSolved, 1);
        if (TrigerObj) TrigerObj->SwitchOn(false);
        GameManager* gm = GameManager::Instance(engine());
        if (gm && gm->PopUpMessage) {
            gm->PopUpMessage->SwitchOn(true);
            if (auto* popup = gm->PopUpMessage->Get<PopUpHandler>())
                popup->ShowMessage(0, "great, you have burn honey bees nest", true);
        }
    }
}

}  // namespace castaway
