/*
 * Keeps one action running at a time on a creature. Awake gathers the actions and helper
 * components once; after that each Update first retires the running action if it is over, then
 * looks for a better one, and finally updates whichever is current. The fact map links the steps:
 * a finished action writes its effects there, and the preconditions checked later in the same
 * frame already see them.
 */
#include "platform/survival/AIBrain.h"

#include "platform/engine/Object.h"
#include "platform/survival/CreatureMovement.h"
#include "platform/survival/EntityDetection.h"

namespace survival {

bool AIAction::PreconditionsHold(const AIBrain& brain) const {
    for (const std::string& p : m_Preconditions) {
        // Without '=' the whole text is the name and true is wanted. Just the exact text "false"
        // after '=' asks for false, so "Fed=0" still wants true.
        const auto eq = p.find('=');
        const std::string name = p.substr(0, eq);
        const bool want = eq == std::string::npos || p.substr(eq + 1) != "false";
        if (brain.GetFact(name) != want) return false;
    }
    return true;
}

void AIBrain::Reflect(engine::TypeBuilder<AIBrain>& t) {
    t.Op("CurrentActionName", &AIBrain::CurrentActionName).Op("GetFact", &AIBrain::GetFact);
}

void AIBrain::Awake() {
    detection_ = object().Get<EntityDetection>();
    movement_ = object().Get<CreatureMovement>();
    actions_.clear();
    for (AIAction* a : object().GetAll<AIAction>()) actions_.emplace_back(a);
}

EntityDetection* AIBrain::Detection() const { return detection_.get(); }
CreatureMovement* AIBrain::Movement() const { return movement_.get(); }

// A fact nobody has set reads false, so a "Fact=false" precondition holds from the start. Looking
// it up does not add it to the map.
bool AIBrain::GetFact(const std::string& name) const {
    auto it = state_.find(name);
    return it != state_.end() && it->second;
}

void AIBrain::SetFact(const std::string& name, bool value) { state_[name] = value; }

std::string AIBrain::CurrentActionName() const {
    return current_ ? std::string(current_->TypeName()) : std::string();
}

// Writes no effects, so an action cut short by a better one or by disabling leaves the facts
// alone. The reference is cleared last, which lets OnDeactivate still find the action through
// CurrentAction.
void AIBrain::Stop() {
    if (AIAction* a = current_.get()) {
        a->OnDeactivate(*this);
        a->ResetValues();
    }
    current_ = nullptr;
}

void AIBrain::OnDisable() { Stop(); }

void AIBrain::Update() {
    if (AIAction* a = current_.get()) {
        const bool over =
            !a->isOnAndEnabled() || !a->StillValid(*this) || (a->m_RepeatType == 0 && a->IsDone(*this));
        // Being over can also mean switched off or no longer valid, hence the second look at
        // IsDone before effects are written.
        if (over) {
            // The effects of a finished action become facts.
            if (a->m_RepeatType == 0 && a->isOnAndEnabled() && a->IsDone(*this))
                for (const std::string& e : a->m_Effects) {
                    const auto eq = e.find('=');
                    SetFact(e.substr(0, eq), eq == std::string::npos || e.substr(eq + 1) != "false");
                }
            Stop();
        }
    }
    AIAction* best = nullptr;
    for (auto& ref : actions_) {
        AIAction* a = ref.get();
        if (!a || !a->isOnAndEnabled() || a == current_.get()) continue;
        // Against a running priority of 5 a rival needs at least 6; a tie never interrupts.
        if (current_ && (!current_->m_Interruptable || a->m_Priority <= current_->m_Priority)) continue;
        // Equal candidates go to the one gathered first. CanActivate comes last, so it is asked
        // just of actions that would take the lead.
        if (best && a->m_Priority <= best->m_Priority) continue;
        if (!a->PreconditionsHold(*this) || !a->CanActivate(*this)) continue;
        best = a;
    }
    if (best) {
        // Stop works on the current action, so it has to run before the new one is stored.
        Stop();
        current_ = best;
        best->Activate(*this);
    }
    if (AIAction* a = current_.get()) a->OnUpdate(*this);
}

}  // namespace survival
