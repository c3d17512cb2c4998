#pragma once

#include <memory>
#include <set>
#include <string>

namespace engine {
class Engine;
}

namespace castaway_system {

// Asks the device whether an app (by its package name) is installed. On a phone this walks
// the package manager's list; the desktop has no such list, so its stand-in answers from the
// setting content/config/installed-apps.json ({"installed": ["package", ...]}).
class InstalledApps {
public:
    virtual ~InstalledApps() = default;
    virtual bool IsInstalled(const std::string& package) = 0;

    // The bridge of this game: set by the executable or a test, else the desktop stand-in.
    static InstalledApps& Of(engine::Engine& engine);
    static void Use(engine::Engine& engine, std::unique_ptr<InstalledApps> bridge);
};

class DesktopInstalledApps : public InstalledApps {
public:
    // Reads the setting from `contentDir`/config/installed-apps.json; a missing file means
    // nothing is installed, a damaged one is reported on `engine`'s log.
    explicit DesktopInstalledApps(engine::Engine& engine);
    bool IsInstalled(const std::string& package) override { return installed_.count(package) != 0; }
    void SetInstalled(const std::string& package, bool installed);

private:
    std::set<std::string> installed_;
};

}  // namespace castaway_system
