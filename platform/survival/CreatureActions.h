#pragma once

#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/survival/AIBrain.h"

namespace survival {

class EntityEventHandler;

// Idles about: walks to a point within `m_Radius` of where the creature started, waits there
// `m_Pause` seconds, and on to the next. The lowest action of most creatures.
class WanderAction : public AIAction {
public:
    static constexpr std::string_view TypeName = "WanderAction";
    static void Reflect(engine::TypeBuilder<WanderAction>& t);

    float m_Radius = 8;
    float m_Pause = 3;

    void OnStart() override;
    void Activate(AIBrain& brain) override;
    void OnUpdate(AIBrain& brain) override;

private:
    engine::Vec3 home_;
    bool homeSet_ = false;
    double waitUntil_ = 0;
    unsigned seed_ = 0x1234567u;
};

// Prey: runs from what it sees, or from the last one that hurt it, to a point `m_Distance`
// away on the far side, and keeps running while the threat is within `m_SafeDistance`.
class FleeAction : public AIAction {
public:
    static constexpr std::string_view TypeName = "FleeAction";
    static void Reflect(engine::TypeBuilder<FleeAction>& t);

    float m_Distance = 15;
    float m_SafeDistance = 20;
    float m_HurtMemory = 8;  // seconds a hit keeps it running from the attacker

    ~FleeAction() override;
    void OnStart() override;
    void Awake() override;
    bool CanActivate(AIBrain& brain) override;
    bool StillValid(AIBrain& brain) override;
    void Activate(AIBrain& brain) override;
    void OnUpdate(AIBrain& brain) override;
    void OnDeactivate(AIBrain& brain) override;
    void ResetValues() override { threat_ = nullptr; }

    engine::Object* Threat() const { return threat_.get(); }

private:
    engine::Object* FindThreat(AIBrain& brain);
    void RunFrom(AIBrain& brain, engine::Object& threat);

    engine::Ref<engine::Object> threat_;
    engine::Ref<engine::Object> attacker_;
    engine::Ref<EntityEventHandler> hub_;
    engine::Connection listener_;
    double hurtAt_ = -1e9;
    double nextPlan_ = 0;
};

}  // namespace survival
