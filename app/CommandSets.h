#pragma once

namespace castaway {

class ScenarioRunner;

// Each command set lives in its own file beside the runner and adds its commands, with the rows
// that document them in `help` and the README, through ScenarioRunner::AddCommand.
void RegisterCoreCommands(ScenarioRunner& runner);       // CoreCommands.cpp: load, wait, expect...
void RegisterAdsCommands(ScenarioRunner& runner);        // AdsCommands.cpp
void RegisterInventoryCommands(ScenarioRunner& runner);  // InventoryCommands.cpp
void RegisterCraftingCommands(ScenarioRunner& runner);   // CraftingCommands.cpp
void RegisterMovementCommands(ScenarioRunner& runner);   // MovementCommands.cpp
void RegisterSettingsCommands(ScenarioRunner& runner);   // SettingsCommands.cpp
void RegisterNpcCommands(ScenarioRunner& runner);        // NpcCommands.cpp
void RegisterCampaignCommands(ScenarioRunner& runner);   // CampaignCommands.cpp
void RegisterReplayCommands(ScenarioRunner& runner);     // ReplayCommands.cpp
void RegisterConsoleCommands(ScenarioRunner& runner);    // ConsoleScreen.cpp
void RegisterSurvivalCommands(ScenarioRunner& runner);   // SurvivalCommands.cpp

// All of the above, in that order.
void RegisterCommandSets(ScenarioRunner& runner);

}  // namespace castaway
