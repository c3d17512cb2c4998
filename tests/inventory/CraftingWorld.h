#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "inventory/CraftingTypes.h"
#include "inventory/InventoryController.h"
#include "inventory/InventoryTypes.h"
#include "inventory/PlayerEventHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/survival/CraftingBuildingTypes.h"
#include "platform/survival/FirstPersonTypes.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/SlotBase.h"
#include "platform/survival/SurvivalTypes.h"
#include "tests/support/TempFolder.h"

namespace crafttest {

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Items only the crafting tests use: a 5-second recipe of 2 Wood and 1 Stone, and an instant one.
inline const char* kTestItems = R"([
  {"name": "Spike", "displayName": "Spike", "id": 901, "category": "Tools", "icon": 40, "stackSize": 10,
   "worldObject": "item-pickup", "craftable": true, "recipe": {"duration": 5, "ingredients": [["Wood", 2], ["Stone", 1]]}},
  {"name": "Twine", "displayName": "Twine", "id": 902, "category": "Tools", "icon": 41, "stackSize": 10,
   "worldObject": "item-pickup", "craftable": true, "recipe": {"duration": 0, "ingredients": [["Leaves", 1]]}}
])";

// The crafting test scene (the real player with the crafting and building prefabs nested in it,
// and the building saver) in a content folder of its own, over one store that outlives the
// engines: Restart is the player starting the game again.
class CraftingWorld {
public:
    CraftingWorld() {
        const std::filesystem::path content = CASTAWAY_CONTENT_DIR;
        auto items = nlohmann::json::parse(ReadFile(content / "items.json"));
        for (auto& extra : nlohmann::json::parse(kTestItems)) items["items"].push_back(extra);
        folder_.Write("items.json", items.dump());
        for (const auto& entry : std::filesystem::directory_iterator(content / "prefabs"))
            folder_.Write("prefabs/" + entry.path().filename().string(), ReadFile(entry.path()));
        folder_.Write("scenes/crafting-test.json", ReadFile(content / "scenes" / "crafting-test.json"));
        folder_.Write("scenes/build.json", R"({"scenes": ["crafting-test"]})");
        store_ = engine::PrefStore::InMemory();
        Boot();
    }

    // A new engine (a relaunch) over the same store; the scene loads and its first frame runs.
    void Restart() {
        engine_.reset();
        Boot();
    }

    engine::Engine& e() { return *engine_; }
    engine::PrefStore& prefs() { return *store_; }
    castaway::InventoryController& inventory() { return *castaway::InventoryController::Instance(); }
    castaway::PlayerEventHandler& player() { return *castaway::PlayerEventHandler::Local(*engine_); }
    survival::ItemCollection& backpack() {
        return *survival::ItemCollectionRegistry::Find(*engine_, "Inventory");
    }
    std::shared_ptr<const survival::ItemDefinition> def(const std::string& name) {
        return inventory().Database()->GetItemByName(name);
    }
    int Count(const std::string& item) { return inventory().GetItemCount(item); }
    void Give(const std::string& item, int count) {
        EXPECT_EQ(inventory().AddItem(item, count, "Inventory"), count);
    }
    bool Craft(const std::string& item, int count) { return inventory().CraftItem.Try({def(item), count}); }
    // The object at a path below the player.
    engine::Object* At(const std::string& below) { return engine_->FindByPath("/Player/" + below); }
    template <class T>
    T* Find() {
        return engine_->FindObjectOfType<T>(true);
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
        engine_->log.StartCapture();
        ASSERT_TRUE(engine_->scenes().LoadBuildList());
        if (!engine_->scenes().LoadSceneNow("crafting-test")) {
            const auto& lines = engine_->log.Captured();
            FAIL() << "the crafting test scene did not load: " << (lines.empty() ? "" : lines.back().text);
        }
        engine_->Step();
    }

    testsupport::TempFolder folder_{"castaway-crafting"};
    std::unique_ptr<engine::PrefStore> store_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace crafttest
