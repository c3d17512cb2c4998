#include "app/CommandSets.h"
#include "app/ScenarioRunner.h"

namespace castaway {

void RegisterCraftingCommands(ScenarioRunner& runner) {}

}  // namespace castaway
