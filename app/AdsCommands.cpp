#include "app/CommandSets.h"
#include "app/ScenarioRunner.h"

namespace castaway {

void RegisterAdsCommands(ScenarioRunner& runner) {}

}  // namespace castaway
