#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "characters/CharacterTypes.h"
#include "inventory/CraftingTypes.h"
#include "inventory/InventoryController.h"
#include "inventory/InventoryTypes.h"
#include "inventory/PlayerEventHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/survival/CraftingBuildingTypes.h"
#include "platform/survival/FirstPersonTypes.h"
#include "platform/survival/SurvivalTypes.h"
#include "shell/ShellTypes.h"
#include "tests/support/TempFolder.h"

namespace playertest {

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One test scene with the real player prefab and item database, in a content folder of its own
// (so the scene can be in a build list) over one store that outlives the engines: Restart is
// the player starting the game again.
class PlayerWorld {
public:
    // `extraItems`: a JSON list of definitions added to the game's items for one test.
    PlayerWorld(std::string scene, const std::string& extraItems)
        : scene_(std::move(scene)), folder_("castaway-" + scene_) {
        const std::filesystem::path content = CASTAWAY_CONTENT_DIR;
        auto items = nlohmann::json::parse(ReadText(content / "items.json"));
        for (auto& extra : nlohmann::json::parse(extraItems)) items["items"].push_back(extra);
        folder_.Write("items.json", items.dump());
        for (const auto& prefab : std::filesystem::directory_iterator(content / "prefabs"))
            folder_.Write("prefabs/" + prefab.path().filename().string(), ReadText(prefab.path()));
        folder_.Write("scenes/" + scene_ + ".json", ReadText(content / "scenes" / (scene_ + ".json")));
        folder_.Write("scenes/build.json", nlohmann::json{{"scenes", {scene_}}}.dump());
        store_ = engine::PrefStore::InMemory();
        Boot();
    }

    // A new engine (a relaunch) over the same store; the scene loads and its first frame runs.
    void Restart() {
        engine_.reset();
        Boot();
    }
    // The scene again in the same engine (the HUD's restart button).
    void ReloadScene() {
        ASSERT_TRUE(engine_->scenes().LoadSceneNow(scene_));
        engine_->Step();
    }

    engine::Engine& e() { return *engine_; }
    engine::PrefStore& prefs() { return *store_; }
    castaway::InventoryController& inventory() { return *castaway::InventoryController::Find(*engine_); }
    castaway::PlayerEventHandler& player() { return *castaway::PlayerEventHandler::Find(*engine_); }
    std::shared_ptr<const survival::ItemDefinition> def(const std::string& name) {
        return inventory().Database()->GetItemByName(name);
    }

private:
    void Boot() {
        engine::EngineOptions options;
        options.contentDir = folder_.path();
        options.prefs = store_.get();
        engine_ = std::make_unique<engine::Engine>(options);
        physics::RegisterPhysicsTypes(engine_->registry);
        survival::RegisterSurvivalTypes(engine_->registry);
        survival::RegisterCraftingBuildingTypes(engine_->registry);
        survival::RegisterFirstPersonTypes(engine_->registry);
        castaway::RegisterInventoryTypes(engine_->registry);
        castaway::RegisterCraftingTypes(engine_->registry);
        castaway::RegisterCharacterTypes(engine_->registry);  // the player carries its death handler
        castaway::RegisterShellTypes(engine_->registry);      // the HUD's pause panel holds the settings
        engine_->log.StartCapture();
        ASSERT_TRUE(engine_->scenes().LoadBuildList());
        if (!engine_->scenes().LoadSceneNow(scene_)) {
            const auto& lines = engine_->log.Captured();
            FAIL() << "the test scene " << scene_
                   << " did not load: " << (lines.empty() ? "" : lines.back().text);
        }
        engine_->Step();
    }

    std::string scene_;
    testsupport::TempFolder folder_;
    std::unique_ptr<engine::PrefStore> store_;

protected:
    // Last, so the engine goes before the store it writes to.
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace playertest
