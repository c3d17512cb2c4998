/*
 * Drains and restores the player's needs on the hub each frame. Awake installs the clamping
 * filters there, so Update can add or subtract freely and rely on Set to keep the range. Running
 * is read from the hub or the body, and empty thirst or hunger turns into a health loss.
 */
#include "platform/survival/PlayerVitals.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/survival/FirstPersonController.h"
#include "platform/survival/PlayerHub.h"

namespace survival {

namespace {
constexpr float kFull = 100;
// Ignores the current value: with 0.1 left and 0.3 to take, the request of -0.2 is stored as 0.
float Clamp100(const float&, const float& requested) { return std::clamp(requested, 0.0f, kFull); }
}  // namespace

void PlayerVitals::Reflect(engine::TypeBuilder<PlayerVitals>& t) {
    t.Field("m_ThirstDecrease", &PlayerVitals::m_ThirstDecrease)
        .Field("m_HungerDecrease", &PlayerVitals::m_HungerDecrease)
        .Field("m_StaminaDecrease", &PlayerVitals::m_StaminaDecrease)
        .Field("m_StaminaIncrease", &PlayerVitals::m_StaminaIncrease)
        .Field("m_StaminaRegenDelay", &PlayerVitals::m_StaminaRegenDelay)
        .Field("m_StarvationDamage", &PlayerVitals::m_StarvationDamage);
}

void PlayerVitals::Awake() {
    hub_ = PlayerHub::Of(object());
    if (!hub_) {
        engine().log.Error("PlayerVitals on '" + object().Path() + "' needs a player hub");
        return;
    }
    hub_->Thirst.SetFilter(Clamp100);
    hub_->Hunger.SetFilter(Clamp100);
    hub_->Stamina.SetFilter(Clamp100);
    // Running needs breath left.
    hub_->Run.AddStartDecider([this] { return !hub_ || hub_->Stamina.Get() > 0; });
}

void PlayerVitals::OnDestroy() {
    if (PlayerHub* hub = hub_.get()) {
        hub->Thirst.SetFilter(nullptr);
        hub->Hunger.SetFilter(nullptr);
        hub->Stamina.SetFilter(nullptr);
    }
    // The destructor calls OnDestroy again; with the hub forgotten, that second call cannot remove
    // filters someone else has installed since.
    hub_ = nullptr;
}

void PlayerVitals::Update() {
    PlayerHub* hub = hub_.get();
    float dt = engine().time.deltaTime;
    // Death, sleep and a paused clock freeze everything here, the regeneration delay included.
    if (!hub || dt <= 0 || hub->Health.Get() <= 0 || hub->Sleep.Active()) return;
    hub->Thirst.Set(hub->Thirst.Get() - m_ThirstDecrease * dt);
    hub->Hunger.Set(hub->Hunger.Get() - m_HungerDecrease * dt);
    auto* body = object().Get<FirstPersonController>();
    bool running = hub->Run.Active() || (body && body->isRunning() && body->speed() > 0.1f);
    if (running) {
        sinceRun_ = 0;
        hub->Stamina.Set(hub->Stamina.Get() - m_StaminaDecrease * dt);
        // This is a request: a stop decider may refuse it, and running then goes on at zero
        // stamina.
        if (hub->Stamina.Get() <= 0) hub->Run.TryStop();
    } else if ((sinceRun_ += dt) >= m_StaminaRegenDelay) {
        hub->Stamina.Set(hub->Stamina.Get() + m_StaminaIncrease * dt);
    }
    // The loss is the same whether one need or both are empty.
    if (hub->Thirst.Get() <= 0 || hub->Hunger.Get() <= 0) hub->TryChangeHealth(-m_StarvationDamage * dt);
}

}  // namespace survival
