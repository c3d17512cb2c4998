#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace engine {

class CanvasGroup : public Component {
public:
    static constexpr std::string_view TypeName = "CanvasGroup";
    static void Reflect(TypeBuilder<CanvasGroup>& t) {
        t.Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    }

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Marks the root of a user interface; front-ends draw what is active below it.
class Canvas : public Component {
public:
    static constexpr std::string_view TypeName = "Canvas";
    static void Reflect(TypeBuilder<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder); }

    int sortingOrder = 0;
};

}  // namespace engine
