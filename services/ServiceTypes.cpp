#include "services/ServiceTypes.h"

#include "platform/engine/Registry.h"
#include "services/AdsManager.h"
#include "services/DelayAdsDisplayer.h"
#include "services/GenericPopup.h"
#include "services/MainThreadHandleWork.h"

namespace castaway {

void RegisterServiceTypes(engine::TypeRegistry& registry) {
    registry.Add<AdsManager>();
    registry.Add<MainThreadHandleWork>();
    registry.Add<GenericPopup>();
    registry.Add<DelayAdsDisplayer>();
}

}  // namespace castaway
