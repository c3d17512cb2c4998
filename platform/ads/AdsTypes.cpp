#include "platform/ads/AdsTypes.h"

#include "platform/engine/Registry.h"

namespace ads {

void RegisterAdsTypes(engine::TypeRegistry& registry) {}

}  // namespace ads
