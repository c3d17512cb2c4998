#include "app/CommandSets.h"

namespace castaway {

void RegisterCommandSets(ScenarioRunner& runner) {
    RegisterAdsCommands(runner);
    RegisterInventoryCommands(runner);
    RegisterCraftingCommands(runner);
    RegisterMovementCommands(runner);
    RegisterSurvivalCommands(runner);
}

}  // namespace castaway
