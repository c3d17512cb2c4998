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
#include "platform/engine/PrefabLibrary.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/survival/CraftingBuildingTypes.h"
#include "platform/survival/FirstPersonTypes.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/ItemHolderBase.h"
#include "platform/survival/SlotBase.h"
#include "platform/survival/SurvivalTypes.h"
#include "tests/support/TempFolder.h"

namespace invtest {

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The inventory test scene with the real player prefab and item database, in a content
// folder of its own (so the scene can be in a build list) over one store that outlives the
// engines: Restart is the player starting the game again.
class InventoryWorld {
public:
    // `extraItems`: a JSON list of definitions added to the game's items for one test.
    explicit InventoryWorld(const std::string& extraItems = "[]") {
        const std::filesystem::path content = CASTAWAY_CONTENT_DIR;
        auto items = nlohmann::json::parse(ReadText(content / "items.json"));
        for (auto& extra : nlohmann::json::parse(extraItems)) items["items"].push_back(extra);
        folder_.Write("items.json", items.dump());
        for (const auto& prefab : std::filesystem::directory_iterator(content / "prefabs"))
            folder_.Write("prefabs/" + prefab.path().filename().string(), ReadText(prefab.path()));
        folder_.Write("scenes/inventory-test.json", ReadText(content / "scenes" / "inventory-test.json"));
        folder_.Write("scenes/build.json", R"({"scenes": ["inventory-test"]})");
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
        ASSERT_TRUE(engine_->scenes().LoadSceneNow("inventory-test"));
        engine_->Step();
    }

    engine::Engine& e() { return *engine_; }
    engine::PrefStore& prefs() { return *store_; }
    castaway::InventoryController& inventory() { return *castaway::InventoryController::Instance(); }
    castaway::PlayerEventHandler& player() { return *castaway::PlayerEventHandler::Local(*engine_); }
    survival::ItemCollection& collection(const std::string& name) {
        auto* c = survival::ItemCollectionRegistry::Find(*engine_, name);
        EXPECT_TRUE(c) << name;
        return *c;
    }
    survival::SlotBase& slot(const std::string& name, int k) { return *collection(name).GetSlot(k); }
    survival::ItemRecord::Ptr item(const std::string& name, int k) { return slot(name, k).CurrentItem(); }
    std::shared_ptr<const survival::ItemDefinition> def(const std::string& name) {
        return inventory().Database()->GetItemByName(name);
    }
    // Straight into one slot's holder, the way a drag would leave it.
    survival::ItemRecord::Ptr Put(const std::string& name, int k, const std::string& itemName,
                                  int count = 1) {
        auto record = survival::ItemRecord::Make(def(itemName), count);
        slot(name, k).GetItemHolder()->SetItem(record);
        return record;
    }
    // Waits past the toggle interval, then asks for the state.
    bool Request(survival::InventoryState state) {
        engine_->RunSeconds(0.6);
        return inventory().SetState.Try(state);
    }
    // "Name xCount" of a slot, or "empty".
    std::string Holds(const std::string& name, int k) {
        auto i = item(name, k);
        return i ? i->Name() + " x" + std::to_string(i->CurrentInStack()) : "empty";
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
        ASSERT_TRUE(engine_->scenes().LoadSceneNow("inventory-test"));
        engine_->Step();
    }

    testsupport::TempFolder folder_{"castaway-inventory"};
    std::unique_ptr<engine::PrefStore> store_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace invtest
