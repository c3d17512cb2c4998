#pragma once

namespace castaway {

class ScenarioRunner;

// Each command set lives in its own file beside the runner and adds its commands (and help lines)
// through ScenarioRunner::AddCommand.
void RegisterAdsCommands(ScenarioRunner& runner);        // AdsCommands.cpp
void RegisterInventoryCommands(ScenarioRunner& runner);  // InventoryCommands.cpp
void RegisterCraftingCommands(ScenarioRunner& runner);   // CraftingCommands.cpp
void RegisterMovementCommands(ScenarioRunner& runner);   // MovementCommands.cpp
void RegisterSurvivalCommands(ScenarioRunner& runner);   // SurvivalCommands.cpp

// All of the above, in that order.
void RegisterCommandSets(ScenarioRunner& runner);

}  // namespace castaway
