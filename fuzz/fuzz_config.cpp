// The ad network's settings file.
#include "fuzz/FuzzContent.h"
#include "platform/ads/SimulatedNetwork.h"
#include "platform/engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::Content content({});
    // Logging is off because malformed input is the normal case here; the settings read are thrown
    // away.
    engine::Log log;
    log.enabled = false;
    (void)ads::SimulatedSettings::ReadFile(content.Put("config/ads-network.json", data, size), log);
    return 0;
}
