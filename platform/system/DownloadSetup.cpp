/*
 * Loads a game's download limits from its configuration and keeps them with the engine. The first
 * call to Of reads the file through the keys registered in Reflect; later calls return the same
 * setup.
 */
#include "platform/system/DownloadSetup.h"

#include "platform/engine/Engine.h"
#include "platform/system/ConfigFile.h"

namespace castaway_system {

namespace {
// Every limit is a whole number, 0 or more.
template <class N>
engine::StructBuilder<DownloadLimits>::ReadFn Whole(N DownloadLimits::*member) {
    // One reader serves both integer types, as the member pointer picks the field. 0 passes; -1,
    // 2.5 or "10" is reported and leaves the field unchanged.
    return [member](DownloadLimits& l, const nlohmann::json& j, engine::LoadContext& ctx) {
        if (!j.is_number_integer() || j.get<long long>() < 0) {
            ctx.Fail("expected a whole number, 0 or more, found " + engine::JsonText(j));
            return false;
        }
        l.*member = static_cast<N>(j.get<long long>());
        return true;
    };
}
}  // namespace

void DownloadLimits::Reflect(engine::StructBuilder<DownloadLimits>& s) {
    s.Key("connectTimeoutSeconds", Whole(&DownloadLimits::connectTimeoutSeconds))
        .Key("totalTimeoutSeconds", Whole(&DownloadLimits::totalTimeoutSeconds))
        .Key("lowSpeedBytesPerSecond", Whole(&DownloadLimits::lowSpeedBytesPerSecond))
        .Key("lowSpeedSeconds", Whole(&DownloadLimits::lowSpeedSeconds))
        .Key("maxRedirects", Whole(&DownloadLimits::maxRedirects))
        .Key("maxBytes", Whole(&DownloadLimits::maxBytes));
}

namespace {
struct SetupStatics {
    bool loaded = false;
    DownloadSetup setup;
};

void ReadLimits(engine::Engine& engine, DownloadLimits& l) {
    std::string error;
    bool missing = false;
    // An absent file is normal and keeps the default limits, so only other failures are logged.
    if (!ReadConfig(engine, "downloads", l, error, &missing) && !missing)
        engine.log.Error("download settings: " + error);
}
}  // namespace

DownloadSetup& DownloadSetup::Of(engine::Engine& engine) {
    auto& s = engine.Statics<SetupStatics>();
    if (!s.loaded) {
        // Set before reading, so a damaged file is read and logged once, not on every call.
        s.loaded = true;
        ReadLimits(engine, s.setup.limits);
    }
    return s.setup;
}

}  // namespace castaway_system
