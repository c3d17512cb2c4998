#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/AnyComponentRef.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/Text.h"
#include "platform/survival/PlayerHub.h"
#include "platform/survival/Ragdoll.h"
#include "platform/survival/SoundPlayer.h"
#include "shell/state/PlayerReviver.h"

namespace engine {
class Engine;
}

namespace castaway {

// Turns the player's health reaching exactly 0 into a death: the death sound, the controls
// and colliders off, the camera on the ground. Then either a 10-second continue offer, in
// which a rewarded ad revives the player, or the end of the run on the HUD's failure panel.
class PlayerDeathHandler : public PlayerReviver {
public:
    static constexpr std::string_view TypeName = "PlayerDeathHandler";
    static void Reflect(engine::TypeBuilder<PlayerDeathHandler>& t);

    engine::Ref<engine::Object> m_Camera;
    engine::Ref<engine::Object> m_AudioSource;
    engine::Ref<survival::SoundPlayer> m_DeathAudio;
    std::vector<engine::Ref<engine::Object>> m_ObjectsToDisable;
    std::vector<engine::Ref<engine::Component>> m_BehavioursToDisable;
    std::vector<engine::Ref<engine::Collider>> m_CollidersToDisable;
    bool m_EnableRagdoll = false;
    engine::Ref<survival::Ragdoll> m_Ragdoll;
    float m_RespawnBlockTime = 3;
    engine::Ref<engine::Object> ContinuePopUp;
    engine::Ref<engine::Text> ContinueTimerText;
    bool ContinueTimerBool = false;
    bool OnDeathWithWater = false;

    static PlayerDeathHandler* Instance();
    static PlayerDeathHandler* Instance(engine::Engine& engine);

    ~PlayerDeathHandler() override { OnDestroy(); }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void On_Death();
    void OnContinue();
    void NoThanks();
    engine::Routine ContinueTimer();
    engine::Routine C_Respawn();
    // The "continue" reward: end the offer and bring the player back.
    void GrantContinue() override;

private:
    void CheckHealth();
    void SwitchBody(bool on);

    engine::Ref<survival::PlayerHub> hub_;
    engine::Vec3 m_CamStartPos;
    engine::Quat m_CamStartRot;
    engine::Connection healthListener_;
};

}  // namespace castaway
