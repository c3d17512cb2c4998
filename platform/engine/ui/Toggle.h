#pragma once

#include "platform/engine/ui/ActionList.h"
#include "platform/engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
public:
    static constexpr std::string_view TypeName = "Toggle";
    static void Reflect(TypeBuilder<Toggle>& t) {
        t.Base<Selectable>()
            .Field("onValueChanged", &Toggle::onValueChanged)
            .Property("isOn", &Toggle::isOn, &Toggle::SetIsOn)
            .Op("Press", &Toggle::Press);
    }

    ActionList onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged with the new state when it changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    // A press by the player: flips the state when active and interactable.
    bool Press();

private:
    bool isOn_ = false;
};

}  // namespace engine
