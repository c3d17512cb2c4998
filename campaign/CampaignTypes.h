#pragma once

namespace engine {
class TypeRegistry;
}

namespace castaway {

// The first island's director, zones, cut scenes and tutorial.
void RegisterCampaignTypes(engine::TypeRegistry& registry);

}  // namespace castaway
