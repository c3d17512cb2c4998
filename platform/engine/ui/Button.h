#pragma once

#include "platform/engine/ui/ActionList.h"
#include "platform/engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    static constexpr std::string_view TypeName = "Button";
    static void Reflect(TypeBuilder<Button>& t) {
        t.Base<Selectable>().Field("onClick", &Button::onClick).Op("Click", &Button::Click);
    }

    ActionList onClick;

    // A press by the player: runs the click actions when the button is active and interactable.
    // False when the press went nowhere.
    bool Click();
};

}  // namespace engine
