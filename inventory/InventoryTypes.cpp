/*
 * Hands the player, inventory, interaction and damage display component types to the engine's type
 * registry, with one Add per type. The list is written out by hand, so a type joining this group
 * needs both its include and its own Add line.
 */
#include "inventory/InventoryTypes.h"

#include "inventory/CharacterEquipment.h"
#include "inventory/ControllEnableDisable.h"
#include "inventory/DamageGUI.h"
#include "inventory/InventoryController.h"
#include "inventory/PlayerEventHandler.h"
#include "inventory/RaycastManager.h"
#include "inventory/Slot.h"
#include "inventory/StartupItems.h"
#include "inventory/uiSCrollerAdjustment.h"
#include "platform/engine/Registry.h"

namespace castaway {

void RegisterInventoryTypes(engine::TypeRegistry& registry) {
    registry.Add<PlayerEventHandler>();
    registry.Add<InventoryController>();
    registry.Add<StartupItems>();
    registry.Add<Slot>();
    registry.Add<CharacterEquipment>();
    registry.Add<ControllEnableDisable>();
    registry.Add<RaycastManager>();
    registry.Add<DamageGUI>();
    registry.Add<uiSCrollerAdjustment>();
}

}  // namespace castaway
