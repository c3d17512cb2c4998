/*
 * Passes one ScenarioRunner through the registrars in turn, so all their commands land in the same
 * runner, the core set first and survival last.
 */
#include "app/CommandSets.h"

namespace castaway {

void RegisterCommandSets(ScenarioRunner& runner) {
    RegisterCoreCommands(runner);
    RegisterAdsCommands(runner);
    RegisterInventoryCommands(runner);
    RegisterCraftingCommands(runner);
    RegisterMovementCommands(runner);
    RegisterSettingsCommands(runner);
    RegisterNpcCommands(runner);
    RegisterCampaignCommands(runner);
    RegisterReplayCommands(runner);
    RegisterConsoleCommands(runner);
    RegisterSurvivalCommands(runner);
}

}  // namespace castaway
