/*
 * Adds MainThreadDispatcher, the one component type registered here, to the engine's registry.
 */
#include "platform/ads/AdsTypes.h"

#include "platform/ads/MainThreadDispatcher.h"
#include "platform/engine/Registry.h"

namespace ads {

void RegisterAdsTypes(engine::TypeRegistry& registry) { registry.Add<MainThreadDispatcher>(); }

}  // namespace ads
