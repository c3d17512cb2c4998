#pragma once

namespace engine {
class TypeRegistry;
}

namespace ads {

// Registers the ad layer's components.
void RegisterAdsTypes(engine::TypeRegistry& registry);

}  // namespace ads
