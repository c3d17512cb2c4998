#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace engine {

// A widget the player can select; the event system keeps which one is.
class Selectable : public Component {
public:
    static constexpr std::string_view TypeName = "Selectable";
    static void Reflect(TypeBuilder<Selectable>& t) {
        t.Field("interactable", &Selectable::interactable)
            .Op("Select", &Selectable::Select)
            .Op("Deselect", &Selectable::Deselect);
    }

    bool interactable = true;

    void Select();
    void Deselect();
    bool isSelected() const;
    // Interactable here and not switched off by an enclosing canvas group.
    bool IsInteractable() const;

    void OnDisable() override;
};

}  // namespace engine
