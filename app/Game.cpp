/*
 * Builds a game in two stages. The constructor makes the engine over the given preference store,
 * registers the component types, creates the navigation world and reads the build list; Boot then
 * loads the scene at build index 0, and refuses if the first stage did not succeed. UseCache gives
 * the navigation world a folder for its meshes, and must come before Boot for the first scene to
 * use it. Two free functions pick default folders from the environment.
 */
#include "app/Game.h"

#include <cstdlib>

#include "campaign/CampaignTypes.h"
#include "characters/CharacterTypes.h"
#include "inventory/CraftingTypes.h"
#include "inventory/InventoryTypes.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/survival/CraftingBuildingTypes.h"
#include "platform/survival/FirstPersonTypes.h"
#include "platform/survival/SurvivalTypes.h"
#include "services/ServiceTypes.h"
#include "shell/ShellTypes.h"

namespace castaway {

void RegisterGameTypes(engine::TypeRegistry& registry) {
    physics::RegisterPhysicsTypes(registry);
    navigation::RegisterNavigationTypes(registry);
    survival::RegisterSurvivalTypes(registry);
    survival::RegisterCraftingBuildingTypes(registry);
    survival::RegisterFirstPersonTypes(registry);
    RegisterShellTypes(registry);
    RegisterServiceTypes(registry);
    RegisterInventoryTypes(registry);
    RegisterCraftingTypes(registry);
    RegisterCharacterTypes(registry);
    RegisterCampaignTypes(registry);
}

std::filesystem::path DefaultContentDir() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("CASTAWAY_CONTENT"); env && *env) return env;
    return CASTAWAY_DEFAULT_CONTENT_DIR;
}

std::filesystem::path DefaultCacheDir() {
    // A relative value fails the leading slash test, and HOME is tried next.
    if (const char* env = std::getenv("XDG_CACHE_HOME"); env && *env == '/')
        return std::filesystem::path(env) / "castaway";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "castaway";
    return {};
}

void Game::UseCache(const std::filesystem::path& folder) {
    // DefaultCacheDir may return an empty path; the navigation world then keeps the cache setting
    // it has.
    if (!folder.empty()) navigation::NavigationWorld::Of(*engine_).SetCacheFolder(folder / "navmesh");
}

Game::Game(std::filesystem::path contentDir, engine::PrefStore& prefs) {
    engine::EngineOptions options;
    options.contentDir = std::move(contentDir);
    options.prefs = &prefs;
    // Copied because contentDir has been moved from and the check below still needs the path.
    const std::filesystem::path content = options.contentDir;
    engine_ = std::make_unique<engine::Engine>(options);
    // What goes wrong before a front-end looks is kept for it to show.
    engine_->log.StartCapture();
    RegisterGameTypes(engine_->registry);
    // Made before the first scene loads, so every scene's mesh is made while it loads.
    navigation::NavigationWorld::Of(*engine_);
    std::error_code code;
    if (!std::filesystem::is_directory(content, code)) {
        engine_->log.Error("The content folder " + content.string() +
                           " does not exist or is not a folder (give --content DIR or set CASTAWAY_CONTENT)");
        // Leaves ready_ false but the engine alive, so its log can still be read.
        return;
    }
    ready_ = engine_->scenes().LoadBuildList();
}

bool Game::Boot() {
    if (!ready_) return false;
    auto first = engine_->scenes().NameOfBuildIndex(0);
    if (first.empty()) {
        engine_->log.Error("The build list is empty");
        return false;
    }
    return engine_->scenes().LoadSceneNow(first);
}

}  // namespace castaway
