/*
 * Hands the engine's type registry the survival component classes in one pass, from creature
 * behaviour and vitals through items, windows and loot to the day cycle and navigation. The calls
 * pass a type and no instance, so what the registry learns has to come from the class itself.
 * TimeOfDay shows the pattern: it carries a static TypeName and a static Reflect that binds its
 * fields and operations to string names.
 */
#include "platform/survival/SurvivalTypes.h"

#include "platform/engine/Registry.h"
#include "platform/survival/AIBrain.h"
#include "platform/survival/CreatureActions.h"
#include "platform/survival/CreatureDeath.h"
#include "platform/survival/CreatureMovement.h"
#include "platform/survival/DurabilityBar.h"
#include "platform/survival/EntityDetection.h"
#include "platform/survival/EntityEventHandler.h"
#include "platform/survival/EntityVitals.h"
#include "platform/survival/FirstPersonItems.h"
#include "platform/survival/GuiController.h"
#include "platform/survival/GuiWindow.h"
#include "platform/survival/ImageFader.h"
#include "platform/survival/InteractableObject.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/ItemDragHandler.h"
#include "platform/survival/ItemPickup.h"
#include "platform/survival/LootObject.h"
#include "platform/survival/LootWindow.h"
#include "platform/survival/MineableObject.h"
#include "platform/survival/NavigationMarker.h"
#include "platform/survival/NavigationOverlay.h"
#include "platform/survival/PlayerVitals.h"
#include "platform/survival/Ragdoll.h"
#include "platform/survival/SleepingBag.h"
#include "platform/survival/SmeltingStation.h"
#include "platform/survival/SoundPlayer.h"
#include "platform/survival/TimeOfDay.h"

namespace survival {

// A new component needs two edits here: its header among the includes, because Add is a template
// that is instantiated on the class, and a line in this list. The function keeps no state of its
// own and returns nothing; its whole effect is on the registry it is given, which must outlive the
// call only.
void RegisterSurvivalTypes(engine::TypeRegistry& registry) {
    registry.Add<EntityEventHandler>();
    registry.Add<EntityVitals>();
    registry.Add<AIBrain>();
    registry.Add<EntityDetection>();
    registry.Add<CreatureMovement>();
    registry.Add<CreatureDeath>();
    registry.Add<WanderAction>();
    registry.Add<FleeAction>();
    registry.Add<InteractableObject>();
    registry.Add<ItemPickup>();
    registry.Add<ItemCollection>();
    registry.Add<DurabilityBar>();
    registry.Add<GuiWindow>();
    registry.Add<GuiController>();
    registry.Add<ItemDragHandler>();
    registry.Add<LootWindow>();
    registry.Add<LootObject>();
    registry.Add<MineableObject>();
    registry.Add<SmeltingStation>();
    registry.Add<SleepingBag>();
    registry.Add<PlayerVitals>();
    registry.Add<FirstPersonItems>();
    registry.Add<ImageFader>();
    registry.Add<SoundPlayer>();
    registry.Add<Ragdoll>();
    registry.Add<TimeOfDay>();
    registry.Add<NavigationMarker>();
    registry.Add<NavigationOverlay>();
}

}  // namespace survival
