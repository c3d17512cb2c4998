/*
 * Turns events of the scene's animation into sound and monster movement. Sounds come from the
 * AudioSource on this object, while the monster's model and its animator are separate references.
 * A handler whose target is absent does nothing, so a partly wired scene still plays. The final
 * event hands over to GameManager, which runs the ending.
 */
#include "campaign/BigFootCamera.h"

#include "campaign/GameManager.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Object.h"

namespace castaway {

// Scene data and events reach members by these strings, so renaming one breaks the link without a
// compile error.
void BigFootCamera::Reflect(engine::TypeBuilder<BigFootCamera>& t) {
    t.Field("BigFootClip", &BigFootCamera::BigFootClip)
        .Field("BigFootIdleClip", &BigFootCamera::BigFootIdleClip)
        .Field("bigFootAnimator", &BigFootCamera::bigFootAnimator)
        .Field("BigFoot", &BigFootCamera::BigFoot)
        .Op("PlayHorrorSound", &BigFootCamera::PlayHorrorSound)
        .Op("PlayIdleSound", &BigFootCamera::PlayIdleSound)
        .Op("EnableBoogFoot", &BigFootCamera::EnableBoogFoot)
        .Op("BigFootAttact", &BigFootCamera::BigFootAttact)
        .Op("BigFootIdle", &BigFootCamera::BigFootIdle)
        .Op("BigFootSceneCompelte", &BigFootCamera::BigFootSceneCompelte)
        .Op("ScreenFader", &BigFootCamera::ScreenFader);
}

void BigFootCamera::PlayHorrorSound() {
    if (auto* audio = object().Get<engine::AudioSource>()) audio->PlayOneShot(BigFootClip, 1);
}

void BigFootCamera::PlayIdleSound() {
    if (auto* audio = object().Get<engine::AudioSource>()) audio->PlayOneShot(BigFootIdleClip, 1);
}

void BigFootCamera::EnableBoogFoot() {
    if (BigFoot) BigFoot->SwitchOn(true);
}

// Switches on the Animator found on BigFoot itself, then sets the state through bigFootAnimator, a
// separate reference that may be set without the other.
void BigFootCamera::BigFootIdle() {
    if (BigFoot)
        if (auto* animator = BigFoot->Get<engine::Animator>()) animator->SetEnabled(true);
    if (bigFootAnimator) bigFootAnimator->SetInteger("AnimState", 1);
}

void BigFootCamera::BigFootAttact() {
    if (bigFootAnimator) bigFootAnimator->SetInteger("AnimState", 2);
}

void BigFootCamera::BigFootSceneCompelte() {
    if (GameManager* gm = GameManager::Instance(engine())) gm->BigFootSceneCompleted();
}

}  // namespace castaway
