/*
 * Enters the crafting and building components into the engine's type registry, one Add per
 * concrete type. A new component of this family needs its own line here. BuildingSupport and
 * BuildingRecorder are not in the list: they have pure virtual methods, so no instance of them can
 * be made.
 */
#include "platform/survival/CraftingBuildingTypes.h"

#include "platform/engine/Registry.h"
#include "platform/survival/BuildingCategory.h"
#include "platform/survival/BuildingGroup.h"
#include "platform/survival/BuildingPiece.h"
#include "platform/survival/BuildingPieceEntry.h"
#include "platform/survival/BuildingPlacer.h"
#include "platform/survival/BuildingSoundPlayer.h"
#include "platform/survival/CraftingCategory.h"
#include "platform/survival/QueueContainer.h"
#include "platform/survival/RecipeInspector.h"
#include "platform/survival/RecipeList.h"
#include "platform/survival/RecipeSlot.h"

namespace survival {

void RegisterCraftingBuildingTypes(engine::TypeRegistry& registry) {
    registry.Add<CraftingCategory>();
    registry.Add<RecipeSlot>();
    registry.Add<RecipeList>();
    registry.Add<RecipeInspector>();
    registry.Add<QueueContainer>();
    registry.Add<BuildingPiece>();
    registry.Add<BuildingGroup>();
    registry.Add<BuildingPlacer>();
    registry.Add<BuildingPieceEntry>();
    registry.Add<BuildingCategory>();
    registry.Add<BuildingSoundPlayer>();
}

}  // namespace survival
