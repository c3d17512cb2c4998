/*
 * Answers whether a package is installed through one bridge kept in each engine's statics. Use
 * puts a bridge there; Of hands it out and creates the desktop one on first demand, which fills
 * its set from the installed-apps config. SetInstalled then changes that set in memory only,
 * leaving the config file as it was.
 */
#include "platform/system/InstalledApps.h"

#include "platform/engine/Engine.h"
#include "platform/system/ConfigFile.h"

namespace castaway_system {

namespace {
struct BridgeStatics {
    std::unique_ptr<InstalledApps> bridge;
};

// content/config/installed-apps.json: {"installed": [package names]}.
struct InstalledAppsFile {
    static constexpr std::string_view TypeName = "installed-apps file";
    static void Reflect(engine::StructBuilder<InstalledAppsFile>& s) {
        s.Field("installed", &InstalledAppsFile::installed);
    }
    std::vector<std::string> installed;
};
}  // namespace

InstalledApps& InstalledApps::Of(engine::Engine& engine) {
    auto& s = engine.Statics<BridgeStatics>();
    if (!s.bridge) s.bridge = std::make_unique<DesktopInstalledApps>(engine);
    return *s.bridge;
}

void InstalledApps::Use(engine::Engine& engine, std::unique_ptr<InstalledApps> bridge) {
    // Replacing the bridge destroys the previous one, so a reference from an earlier Of must not
    // be used afterwards.
    engine.Statics<BridgeStatics>().bridge = std::move(bridge);
}

DesktopInstalledApps::DesktopInstalledApps(engine::Engine& engine) {
    InstalledAppsFile file;
    std::string error;
    bool missing = false;
    if (!ReadConfig(engine, "installed-apps", file, error, &missing)) {
        if (!missing) engine.log.Error("installed apps: " + error);
        return;
    }
    installed_.insert(file.installed.begin(), file.installed.end());
}

void DesktopInstalledApps::SetInstalled(const std::string& package, bool installed) {
    if (installed)
        installed_.insert(package);
    else
        installed_.erase(package);
}

}  // namespace castaway_system
