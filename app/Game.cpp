#include "app/Game.h"

#include <cstdlib>

#include "campaign/CampaignTypes.h"
#include "characters/CharacterTypes.h"
#include "inventory/CraftingTypes.h"
#include "inventory/InventoryTypes.h"
#include "platform/ads/AdsTypes.h"
#include "platform/navigation/NavigationTypes.h"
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
    ads::RegisterAdsTypes(registry);
    RegisterShellTypes(registry);
    RegisterServiceTypes(registry);
    RegisterInventoryTypes(registry);
    RegisterCraftingTypes(registry);
    RegisterCharacterTypes(registry);
    RegisterCampaignTypes(registry);
}

std::filesystem::path DefaultContentDir() {
    if (const char* env = std::getenv("CASTAWAY_CONTENT"); env && *env) return env;
    return CASTAWAY_DEFAULT_CONTENT_DIR;
}

Game::Game(std::filesystem::path contentDir, engine::PrefStore& prefs) {
    engine::EngineOptions options;
    options.contentDir = std::move(contentDir);
    options.prefs = &prefs;
    engine_ = std::make_unique<engine::Engine>(options);
    RegisterGameTypes(engine_->registry);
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
