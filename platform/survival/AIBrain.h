#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace survival {

class AIBrain;
class CreatureMovement;
class EntityDetection;

// One thing a creature can do. The brain runs the action of highest priority whose
// preconditions hold in its state and that can activate; an interruptable action gives way
// to a higher one. Preconditions and effects are written "Fact=true" / "Fact=false".
class AIAction : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<AIAction>& t) {
        t.Field("m_Priority", &AIAction::m_Priority)
            .Field("m_Interruptable", &AIAction::m_Interruptable)
            .Field("m_RepeatType", &AIAction::m_RepeatType)
            .Field("m_Preconditions", &AIAction::m_Preconditions)
            .Field("m_Effects", &AIAction::m_Effects);
    }

    int m_Priority = 0;
    bool m_Interruptable = true;
    int m_RepeatType = 0;  // 0 single: ends when done; 1 forever: never done
    std::vector<std::string> m_Preconditions;
    std::vector<std::string> m_Effects;

    void Awake() override { OnStart(); }

    // The base settings; actions that fix their own call it from their OnStart.
    virtual void OnStart() {}
    virtual void OnUpdate(AIBrain&) {}
    virtual bool CanActivate(AIBrain&) { return true; }
    virtual bool StillValid(AIBrain&) { return true; }
    virtual void Activate(AIBrain&) {}
    virtual bool IsDone(AIBrain&) { return false; }
    virtual void OnDeactivate(AIBrain&) {}
    virtual void ResetValues() {}

    // Whether every precondition holds in the brain's state.
    bool PreconditionsHold(const AIBrain& brain) const;

protected:
};

// A creature's brain: its state (named facts the detection and actions set) and the action it
// runs, chosen each frame among the actions on its object.
class AIBrain : public engine::Component {
public:
    static constexpr std::string_view TypeName = "AIBrain";
    static void Reflect(engine::TypeBuilder<AIBrain>& t);

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    bool GetFact(const std::string& name) const;
    void SetFact(const std::string& name, bool value);
    AIAction* CurrentAction() const { return current_.get(); }
    std::string CurrentActionName() const;
    EntityDetection* Detection() const;
    CreatureMovement* Movement() const;

private:
    void Stop();

    std::map<std::string, bool> state_;
    std::vector<engine::Ref<AIAction>> actions_;
    engine::Ref<AIAction> current_;
    engine::Ref<EntityDetection> detection_;
    engine::Ref<CreatureMovement> movement_;
};

}  // namespace survival
