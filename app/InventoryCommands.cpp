#include "app/CommandSets.h"
#include "app/ScenarioRunner.h"

namespace castaway {

void RegisterInventoryCommands(ScenarioRunner& runner) {}

}  // namespace castaway
