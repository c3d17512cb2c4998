/*
 * Supplies the download limits and package cache that belong to one engine. The first call to Of
 * reads the limits from the "downloads" settings over the built-in defaults; later calls return
 * the same object, so changes made through the reference stay in force.
 */
#include "platform/system/DownloadSetup.h"

#include "platform/engine/Engine.h"
#include "platform/system/ConfigFile.h"

namespace castaway_system {

namespace {
struct SetupStatics {
    bool loaded = false;
    DownloadSetup setup;
};

void ReadLimits(engine::Engine& engine, DownloadLimits& l) {
    nlohmann::json doc;
    std::string error;
    bool missing = false;
    if (!ReadConfig(engine, "downloads", doc, error, &missing)) {
        if (!missing) engine.log.Error("download settings: " + error);
        return;
    }
    // Copies one setting if it is present and valid. An absent key leaves the default silently,
    // while -5, 2.5 or "10" is logged and leaves the default too, without affecting the other
    // settings.
    auto number = [&](const char* key, auto& into) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        if (!it->is_number_integer() || it->template get<long long>() < 0) {
            engine.log.Error(std::string("download settings: \"") + key +
                             "\" must be a whole number, 0 or more");
            return;
        }
        // `into` is a reference, so decay strips that to give the plain integer type to cast to.
        into = static_cast<std::decay_t<decltype(into)>>(it->template get<long long>());
    };
    number("connectTimeoutSeconds", l.connectTimeoutSeconds);
    number("totalTimeoutSeconds", l.totalTimeoutSeconds);
    number("lowSpeedBytesPerSecond", l.lowSpeedBytesPerSecond);
    number("lowSpeedSeconds", l.lowSpeedSeconds);
    number("maxRedirects", l.maxRedirects);
    number("maxBytes", l.maxBytes);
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
