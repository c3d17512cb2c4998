/*
 * Holds one installed-app lookup for each engine and provides the desktop version, which answers
 * from a set of package names. The set is filled from settings at construction and can be changed
 * afterwards with SetInstalled.
 */
#include "platform/system/InstalledApps.h"

#include "platform/engine/Engine.h"
#include "platform/system/ConfigFile.h"

namespace castaway_system {

namespace {
struct BridgeStatics {
    std::unique_ptr<InstalledApps> bridge;
};
}  // namespace

InstalledApps& InstalledApps::Of(engine::Engine& engine) {
    auto& s = engine.Statics<BridgeStatics>();
    // Built on first use, so calling Use beforehand means the desktop settings are never read.
    if (!s.bridge) s.bridge = std::make_unique<DesktopInstalledApps>(engine);
    return *s.bridge;
}

void InstalledApps::Use(engine::Engine& engine, std::unique_ptr<InstalledApps> bridge) {
    // The previous bridge is destroyed here, which ends any reference obtained from Of. Passing
    // null makes the next Of build the desktop one again.
    engine.Statics<BridgeStatics>().bridge = std::move(bridge);
}

DesktopInstalledApps::DesktopInstalledApps(engine::Engine& engine) {
    nlohmann::json doc;
    std::string error;
    bool missing = false;
    if (!ReadConfig(engine, "installed-apps", doc, error, &missing)) {
        if (!missing) engine.log.Error("installed apps: " + error);
        return;
    }
    auto it = doc.find("installed");
    if (it == doc.end()) return;
    if (!it->is_array()) {
        engine.log.Error("installed apps: \"installed\" must be a list of package names");
        return;
    }
    // Entries that are not strings are skipped, and the set folds duplicates into one.
    for (const auto& p : *it)
        if (p.is_string()) installed_.insert(p.get<std::string>());
}

void DesktopInstalledApps::SetInstalled(const std::string& package, bool installed) {
    if (installed)
        installed_.insert(package);
    else
        installed_.erase(package);
}

}  // namespace castaway_system
