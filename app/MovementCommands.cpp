#include "app/CommandSets.h"
#include "app/ScenarioRunner.h"

namespace castaway {

void RegisterMovementCommands(ScenarioRunner& runner) {}

}  // namespace castaway
