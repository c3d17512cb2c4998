/*
 * Two routines and a saved counter carry the player from zero health to either a revival or a
 * failed run. CheckHealth, connected to the hub in Awake, calls On_Death, which starts
 * ContinueTimer or ends the run at once. During the countdown GrantContinue leads to C_Respawn and
 * NoThanks to the failure panel, while a countdown that runs out calls On_Death again.
 * ContinueTimerBool links these paths: cleared, it tells the countdown that the offer was taken;
 * set, it tells On_Death that an offer was already made.
 */
#include "characters/PlayerDeathHandler.h"

#include "characters/ContinueOffer.h"
#include "inventory/ControllEnableDisable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InstanceCache.h"
#include "platform/physics/Physics.h"
#include "platform/survival/FirstPersonController.h"
#include "platform/survival/LookController.h"
#include "platform/survival/Random.h"
#include "shell/state/AdsService.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"
#include "shell/state/SavedLayout.h"

namespace castaway {

namespace {

constexpr int kOfferSeconds = 10;
// The count includes the current death and must stay below this: a count of 2 still gets an offer,
// 3 does not.
constexpr int kMaxContinues = 3;

}  // namespace

void PlayerDeathHandler::Reflect(engine::TypeBuilder<PlayerDeathHandler>& t) {
    t.Field("m_Camera", &PlayerDeathHandler::m_Camera)
        .Field("m_AudioSource", &PlayerDeathHandler::m_AudioSource)
        .Field("m_DeathAudio", &PlayerDeathHandler::m_DeathAudio)
        .Field("m_ObjectsToDisable", &PlayerDeathHandler::m_ObjectsToDisable)
        .Field("m_BehavioursToDisable", &PlayerDeathHandler::m_BehavioursToDisable)
        .Field("m_CollidersToDisable", &PlayerDeathHandler::m_CollidersToDisable)
        .Field("m_EnableRagdoll", &PlayerDeathHandler::m_EnableRagdoll)
        .Field("m_Ragdoll", &PlayerDeathHandler::m_Ragdoll)
        .Field("m_RespawnBlockTime", &PlayerDeathHandler::m_RespawnBlockTime)
        .Field("ContinuePopUp", &PlayerDeathHandler::ContinuePopUp)
        .Field("ContinueTimerText", &PlayerDeathHandler::ContinueTimerText)
        .Field("ContinueTimerBool", &PlayerDeathHandler::ContinueTimerBool)
        .Field("OnDeathWithWater", &PlayerDeathHandler::OnDeathWithWater)
        .Op("OnContinue", &PlayerDeathHandler::OnContinue)
        .Op("NoThanks", &PlayerDeathHandler::NoThanks)
        .Op("ContinueTimer", &PlayerDeathHandler::ContinueTimer)
        .Op("C_Respawn", &PlayerDeathHandler::C_Respawn);
}

PlayerDeathHandler* PlayerDeathHandler::Instance(engine::Engine& engine) {
    return engine::InstanceCache<PlayerDeathHandler>::FindInScenes(engine, true);
}
PlayerDeathHandler* PlayerDeathHandler::Instance() { return Instance(engine::Engine::Current()); }

void PlayerDeathHandler::Awake() {
    if (m_EnableRagdoll && !m_Ragdoll)
        engine().log.Error("The ragdoll option has been enabled but no ragdoll object is assigned! (" +
                           object().Path() + ")");
    hub_ = survival::PlayerHub::Of(object());
    if (!hub_) {
        engine().log.Error("PlayerDeathHandler on '" + object().Path() + "' needs a player hub");
        // Leaving here means no health listener, no saved camera pose and no entry in the reviver
        // cache, so this component never reacts to a death.
        return;
    }
    healthListener_ = hub_->Health.Connect([this] { CheckHealth(); });
    // C_Respawn restores this local pose after CheckHealth has moved the camera to the ground.
    if (engine::Object* cam = m_Camera.get()) {
        m_CamStartPos = cam->localPosition;
        m_CamStartRot = cam->localRotation;
    }
    // Defaults are written only for absent keys, so a revive count saved earlier carries on across
    // scene loads.
    engine::PrefStore& prefs = PrefsManager::Store(engine());
    if (!prefs.HasKey(Constants::Key::WantRevive))
        PrefsManager::SetValueToPref(Constants::Key::WantRevive, 1);
    if (!prefs.HasKey(Constants::Key::ReviveCounter))
        PrefsManager::SetValueToPref(Constants::Key::ReviveCounter, 0);
    engine::InstanceCache<PlayerReviver>::Hold(*this);
}

void PlayerDeathHandler::Start() {
    // The offer's panel lives in the scene's HUD when the player's template does not name it.
    if (ContinuePopUp && ContinueTimerText) return;
    if (ContinueOffer* offer = engine().FindOfType<ContinueOffer>(true)) {
        // References that are already set are kept; an offer without a panel of its own lends the
        // object it sits on.
        if (!ContinuePopUp) ContinuePopUp = offer->m_Panel ? offer->m_Panel.get() : offer->owner();
        if (!ContinueTimerText) ContinueTimerText = offer->m_TimerText;
    }
}

// The destructor calls this too, so it must bear running twice: with hub_ cleared, the second pass
// skips Release.
void PlayerDeathHandler::OnDestroy() {
    healthListener_.Disconnect();
    if (hub_) {
        engine::InstanceCache<PlayerReviver>::Release(*this);
    }
    hub_ = nullptr;
}

void PlayerDeathHandler::CheckHealth() {
    survival::PlayerHub* hub = hub_.get();
    if (!hub || hub->Health.Get() != 0) return;
    On_Death();
    // The view drops to the ground, looking up.
    engine::Vec3 from = object().Position() + engine::Vec3{0, 1, 0};
    // The ray starts 1 above the player's position and reaches 0.5 below it. With the player at
    // height 2 it covers 3 down to 1.5, and ground hit at 2 puts the camera at 2.1. Without a hit
    // the camera stays where it was.
    for (physics::RaycastHit& h : physics::RaycastAll(from, {0, -1, 0}, 1.5f, physics::kAllLayers)) {
        engine::Object* o = h.object.get();
        // The player's own colliders lie in the ray's path and must not count as ground.
        if (!o || o == owner() || o->IsChildOf(owner())) continue;
        if (engine::Object* cam = m_Camera.get()) {
            cam->SetPosition(h.point + engine::Vec3{0, 0.1f, 0});
            cam->SetRotation(engine::Quat::Euler(-30, survival::Random::Of(engine()).Range(-180, 180), 0));
        }
        break;
    }
}

void PlayerDeathHandler::SwitchBody(bool on) {
    for (auto& o : m_ObjectsToDisable)
        if (engine::Object* x = o.get()) x->SwitchOn(on);
    for (auto& b : m_BehavioursToDisable)
        if (engine::Component* c = b.get()) c->SetEnabled(on);
    for (auto& c : m_CollidersToDisable)
        if (engine::Collider* x = c.get()) x->SetEnabled(on);
}

// Runs once for a death without an offer and a second time when an offer runs out. That second
// call comes from ContinueTimer, not CheckHealth, so the camera is not placed again.
void PlayerDeathHandler::On_Death() {
    if (survival::SoundPlayer* sound = m_DeathAudio.get()) sound->Play(1, m_AudioSource.get());
    if (m_EnableRagdoll && m_Ragdoll) m_Ragdoll->Enable();
    SwitchBody(false);
    int deaths = saved::OneMore(PrefsManager::Store(engine()).GetInt(Constants::Key::ReviveCounter, 0));
    PrefsManager::SetValueToPref(Constants::Key::ReviveCounter, deaths);
    AdsService* ads = AdsService::Find(engine());
    bool adReady = ads && ads->IsRewardedAd(true);
    // ContinueTimerBool is still set when the countdown expires, which keeps the second pass from
    // opening another offer. A death with OnDeathWithWater set gets none either.
    if (adReady && !ContinueTimerBool && !OnDeathWithWater && deaths < kMaxContinues) {
        StartRoutine(ContinueTimer(), "ContinueTimer");
        return;
    }
    // Death is sent only once the run is lost; while an offer stands, its listeners have heard
    // nothing.
    if (survival::PlayerHub* hub = hub_.get()) hub->Death.Send();
    if (ControllEnableDisable* hud = ControllEnableDisable::Instance(engine()))
        hud->GameFailed(std::string());
}

engine::Routine PlayerDeathHandler::ContinueTimer() {
    engine().log.Info("ContinueTimer: the continue offer counts down");
    ContinueTimerBool = true;
    if (engine::Object* popup = ContinuePopUp.get()) popup->SwitchOn(true);
    int i = kOfferSeconds;
    // The label first changes after one second, to 9, and reaches 0 after ten.
    do {
        co_await engine::Wait{1};
        --i;
        if (engine::Text* label = ContinueTimerText.get()) label->text = std::to_string(i);
    } while (i > 0 && ContinueTimerBool);
    // GrantContinue cleared the flag during the wait. This test comes before the expiry steps, so
    // a grant in the last second still wins over the failure.
    if (!ContinueTimerBool) co_return;
    if (engine::Object* popup = ContinuePopUp.get()) popup->SwitchOn(false);
    On_Death();
}

// Only asks for the ad: the countdown keeps running, and the revival waits for GrantContinue.
void PlayerDeathHandler::OnContinue() {
    if (AdsService* ads = AdsService::Find(engine())) ads->ShowRewardedAd("continue", 0);
    PrefsManager::SetValueToPref(Constants::Key::WantRevive, 1);
}

void PlayerDeathHandler::GrantContinue() {
    // Clearing the flag is what ends the countdown, at its next one-second tick; the routine is
    // not stopped by name here.
    ContinueTimerBool = false;
    StartRoutine(C_Respawn(), "C_Respawn");
    if (engine::Object* popup = ContinuePopUp.get()) popup->SwitchOn(false);
}

void PlayerDeathHandler::NoThanks() {
    // The name must match the one given to StartRoutine in On_Death, or the countdown would go on
    // and fail the run a second time.
    StopRoutine("ContinueTimer");
    if (engine::Object* popup = ContinuePopUp.get()) popup->SwitchOn(false);
    if (ControllEnableDisable* hud = ControllEnableDisable::Instance(engine()))
        hud->GameFailedWithoutAds(std::string());
    PrefsManager::Store(engine()).SetInt(Constants::Key::WantRevive, 0);
    PrefsManager::SetValueToPref(Constants::Key::ReviveCounter, 0);
}

engine::Routine PlayerDeathHandler::C_Respawn() {
    co_await engine::Wait{0.1};
    if (m_EnableRagdoll && m_Ragdoll) m_Ragdoll->Disable();
    if (engine::Object* cam = m_Camera.get()) {
        cam->localPosition = m_CamStartPos;
        cam->localRotation = m_CamStartRot;
    }
    survival::PlayerHub* hub = hub_.get();
    if (!hub) co_return;
    std::optional<engine::Vec3> place;
    engine::Vec3 slept = hub->LastSleepPosition.Get();
    // A sleep position within 0.00001 of the origin counts as never having slept, and a random
    // tagged spawn point is used. With no such point either, place stays empty and the player
    // revives on the spot.
    if (engine::Vec3::Dot(slept, slept) < 1e-10f) {
        std::vector<engine::Object*> points = engine().FindAllTagged("Spawn Point");
        if (!points.empty())
            place = points[static_cast<std::size_t>(
                               survival::Random::Of(engine()).Index(0, static_cast<int>(points.size())))]
                        ->Position();
    } else {
        place = slept;
    }
    if (place) {
        float yaw = survival::Random::Of(engine()).Range(-180, 180);
        // Position and heading go through the controllers when the object has them, and straight
        // to the object otherwise.
        if (auto* body = object().Get<survival::FirstPersonController>())
            body->Teleport(place->x, place->y, place->z);
        else
            object().SetPosition(*place);
        if (auto* look = object().Get<survival::LookController>())
            look->SetLook(yaw, 0);
        else
            object().SetRotation(engine::Quat::Euler(0, yaw, 0));
    }
    co_await engine::Wait{m_RespawnBlockTime};
    SwitchBody(true);
    // The hub may have gone during the wait, so the reference is read again instead of reusing the
    // old pointer.
    hub = hub_.get();
    if (!hub) co_return;
    hub->Health.Set(100);
    hub->Thirst.Set(100);
    hub->Hunger.Set(100);
    hub->Stamina.Set(100);
    // Sent last, so that listeners find all four stats already at 100.
    hub->Respawn.Send();
}

}  // namespace castaway
