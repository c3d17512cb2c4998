/*
 * Stores animation parameters in maps and looks them up without inserting, so a name that was not
 * set reads as 0 or false, and turns the integer "AnimState" into a clip name.
 */
#include "platform/npckit/CharacterAnimator.h"

namespace npckit {

void CharacterAnimator::Reflect(engine::TypeBuilder<CharacterAnimator>& t) {
    t.Field("states", &CharacterAnimator::states)
        .Op("SetInteger", &CharacterAnimator::SetInteger)
        .Op("GetInteger", &CharacterAnimator::GetInteger)
        .Op("SetBool", &CharacterAnimator::SetBool)
        .Op("GetBool", &CharacterAnimator::GetBool)
        .Op("SetTrigger", &CharacterAnimator::SetTrigger)
        .Op("TriggerCount", &CharacterAnimator::TriggerCount)
        .Op("CurrentState", &CharacterAnimator::CurrentState);
}

int CharacterAnimator::GetInteger(const std::string& name) const {
    auto it = integers_.find(name);
    return it == integers_.end() ? 0 : it->second;
}

bool CharacterAnimator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

// Counts the calls instead of holding a flag: operator[] starts a new name at 0, so the first call
// leaves 1.
void CharacterAnimator::SetTrigger(const std::string& name) { ++triggers_[name]; }

int CharacterAnimator::TriggerCount(const std::string& name) const {
    auto it = triggers_.find(name);
    return it == triggers_.end() ? 0 : it->second;
}

float CharacterAnimator::GetLayerWeight(int layer) const {
    auto it = weights_.find(layer);
    // Without a stored weight, layer 0 counts as fully on and the others as off; a stored value
    // wins, even for layer 0.
    return it == weights_.end() ? (layer == 0 ? 1.0f : 0.0f) : it->second;
}

std::string CharacterAnimator::CurrentState() const {
    const int s = GetInteger("AnimState");
    // With three states, 2 gives the last clip, while 3 or -1 gives an empty string instead of
    // reading outside the vector.
    return s >= 0 && s < static_cast<int>(states.size()) ? states[static_cast<std::size_t>(s)]
                                                         : std::string();
}

}  // namespace npckit
