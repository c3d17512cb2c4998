#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/navigation/NavAgent.h"

namespace survival {

// Moves a creature over the navigation mesh through its agent, walking or running, and keeps
// its animator's "Walk" and "Run" bools in step with the agent's speed.
class CreatureMovement : public engine::Component {
public:
    static constexpr std::string_view TypeName = "CreatureMovement";
    static void Reflect(engine::TypeBuilder<CreatureMovement>& t);

    float m_WalkSpeed = 1.5f;
    float m_RunSpeed = 5;

    void Awake() override;
    void Update() override;

    // Sends the creature towards `position`; false when the agent cannot go there.
    bool MoveTo(engine::Vec3 position, bool run);
    void Stop();
    // The agent holds a path and has come within its stopping distance of the end.
    bool ReachedDestination() const;
    // Whether the agent turns the creature towards where it goes.
    void SetTurningByAgent(bool turning);
    navigation::NavAgent* Agent() const { return agent_.get(); }
    bool running() const { return running_; }

private:
    engine::Ref<navigation::NavAgent> agent_;
    bool running_ = false;
};

}  // namespace survival
