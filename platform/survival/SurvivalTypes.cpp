#include "platform/survival/SurvivalTypes.h"

#include "platform/engine/Registry.h"
#include "platform/survival/DurabilityBar.h"
#include "platform/survival/EntityEventHandler.h"
#include "platform/survival/EntityVitals.h"
#include "platform/survival/GuiController.h"
#include "platform/survival/GuiWindow.h"
#include "platform/survival/InteractableObject.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/ItemDragHandler.h"
#include "platform/survival/ItemPickup.h"
#include "platform/survival/LootWindow.h"
#include "platform/survival/NavigationMarker.h"
#include "platform/survival/NavigationOverlay.h"
#include "platform/survival/TimeOfDay.h"

namespace survival {

void RegisterSurvivalTypes(engine::TypeRegistry& registry) {
    registry.Add<EntityEventHandler>();
    registry.Add<EntityVitals>();
    registry.Add<InteractableObject>();
    registry.Add<ItemPickup>();
    registry.Add<ItemCollection>();
    registry.Add<DurabilityBar>();
    registry.Add<GuiWindow>();
    registry.Add<GuiController>();
    registry.Add<ItemDragHandler>();
    registry.Add<LootWindow>();
    registry.Add<TimeOfDay>();
    registry.Add<NavigationMarker>();
    registry.Add<NavigationOverlay>();
}

}  // namespace survival
