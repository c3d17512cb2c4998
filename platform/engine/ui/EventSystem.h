#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace engine {

// Keeps the selected widget and the drag threshold (pixels a press must move to become a drag).
class EventSystem : public Component {
public:
    static constexpr std::string_view TypeName = "EventSystem";
    static void Reflect(TypeBuilder<EventSystem>& t) {
        t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    }

    // The active event system of the game, or null.
    static EventSystem* Find(Engine& engine);

    int pixelDragThreshold = 10;
    Object* currentSelection() const { return selected_.get(); }
    void Select(Object* o);

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Object> selected_;
};

}  // namespace engine
