#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace npckit {

// The animator of a character model: integer and bool parameters, triggers and layer weights,
// with the state the integer "AnimState" names. Headless it keeps what was asked, so tests and
// the console can read it; a desktop front-end plays the clips of `states`.
class CharacterAnimator : public engine::Component {
public:
    static constexpr std::string_view TypeName = "CharacterAnimator";
    static void Reflect(engine::TypeBuilder<CharacterAnimator>& t);

    // Clip names for AnimState 0, 1, 2, ... (idle, walk, run, attack for the NPC models).
    std::vector<std::string> states;

    void SetInteger(const std::string& name, int value) { integers_[name] = value; }
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    // How often a trigger was fired.
    int TriggerCount(const std::string& name) const;
    void SetLayerWeight(int layer, float weight) { weights_[layer] = weight; }
    float GetLayerWeight(int layer) const;
    // The clip of the current "AnimState", empty when the models give none.
    std::string CurrentState() const;

private:
    std::map<std::string, int> integers_;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> triggers_;
    std::map<int, float> weights_;
};

}  // namespace npckit
