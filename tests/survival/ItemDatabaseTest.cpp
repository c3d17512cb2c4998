/*
 * Checks the item database from two sides. The first two tests load the game's own items.json
 * through GameItems and compare it with what the game relies on, so a failure there can come from
 * changed data as well as from changed code. The last test feeds FromJson small documents with one
 * fault each and expects no database and an error that says where the fault is.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/survival/ItemDatabase.h"

namespace {

using survival::ItemDatabase;

// Returns null when the file cannot be loaded, after reporting the reason. ASSERT_TRUE cannot be
// used in a function that returns a value, so the callers make that check themselves before they
// use the pointer.
std::shared_ptr<const ItemDatabase> GameItems() {
    std::string error;
    auto db = ItemDatabase::FromFile(std::string(CASTAWAY_CONTENT_DIR) + "/items.json", "items", error);
    EXPECT_TRUE(db) << error;
    return db;
}

TEST(ItemDatabase, holdsEveryItemTheGameNamesWithTheDataItsRulesNeed) {
    auto db = GameItems();
    ASSERT_TRUE(db);
    struct Case {
        const char* name;
        const char* category;
        bool buildable;
        bool durability;
        const char* flag;  // a property the game tests by name, or null
    };
    // These names, categories and properties must match items.json exactly, so renaming an item
    // there means changing its row here. Being a tool does not imply wear: the Building Plan has
    // no Durability and carries "Allows Building" instead.
    const std::vector<Case> cases = {
        {"Hatchet", "Tools", false, true, nullptr},
        {"Pickaxe", "Tools", false, true, nullptr},
        {"Axe", "Tools", false, true, nullptr},
        {"Torch", "Tools", false, true, nullptr},
        {"Building Plan", "Tools", false, false, "Allows Building"},
        {"Bone Club", "Weapons", false, true, nullptr},
        {"Bow", "Weapons", false, true, nullptr},
        {"Wood Spear", "Weapons", false, true, nullptr},
        {"Iron Spear", "Weapons", false, true, nullptr},
        {"Revolver", "Weapons", false, true, nullptr},
        {"Shotgun", "Weapons", false, true, nullptr},
        {"Rifle", "Weapons", false, true, nullptr},
        {"Sniper", "Weapons", false, true, nullptr},
        {"Campfire", "Placeables", true, false, nullptr},
        {"Storage Box", "Placeables", true, false, nullptr},
        {"Building", "Placeables", true, false, nullptr},
        {"Raft", "Placeables", true, false, nullptr},
        {"Sleep Bag", "Placeables", true, false, nullptr},
        {"Anvil", "Placeables", true, false, nullptr},
        {"Furnace", "Placeables", true, false, nullptr},
        {"Leather Helmet", "Head", false, true, nullptr},
        {"Leather Chestplate", "Torso", false, true, "Disable Underwear"},
        {"Leather Leggings", "Legs", false, true, "Disable Underwear"},
        {"Leather Boots", "Feet", false, true, nullptr},
        {"Oil Cans", "Quest", false, false, nullptr},
        {"Wood", "Resources", false, false, nullptr},
        {"Stone", "Resources", false, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto def = db->GetItemByName(c.name);
        // def is read on the following lines, so a missing item ends the whole test here and the
        // rows after it are not checked.
        ASSERT_TRUE(def);
        // Looking an item up by its name and then by its id must lead to the same definition.
        EXPECT_EQ(db->GetItemById(def->Id), def);
        EXPECT_EQ(def->Category, c.category);
        EXPECT_EQ(def->IsBuildable, c.buildable);
        EXPECT_EQ(def->HasProperty("Durability"), c.durability);
        if (c.durability) {
            // Durability is a range with a current and a default value. The default must be above
            // zero, and the two must be equal in the definition, which describes an unused item.
            auto* d = survival::FindProperty(def->Properties, "Durability");
            EXPECT_EQ(d->kind, survival::ItemProperty::Kind::Range);
            EXPECT_GT(d->Default, 0);
            EXPECT_EQ(d->Current, d->Default) << "a new item starts unworn";
        }
        if (c.flag) {
            EXPECT_TRUE(def->HasProperty(c.flag));
        }
        // Buildables are placed, not dropped; everything else can lie in the world.
        EXPECT_EQ(def->WorldObject.empty(), c.buildable);
    }
    // A null flag in the table skips the check and does not claim that the property is absent, so
    // its absence from the helmet needs a line of its own.
    EXPECT_FALSE(db->GetItemByName("Leather Helmet")->HasProperty("Disable Underwear"));
}

TEST(ItemDatabase, everyCraftableItemHasARecipeOfKnownIngredients) {
    auto db = GameItems();
    ASSERT_TRUE(db);
    // Counts the items that reach the checks. Without the count, a file with no craftable items
    // would skip the whole loop and still pass.
    int craftable = 0;
    for (const auto& def : db->Items()) {
        if (!def->IsCraftable) continue;
        ++craftable;
        SCOPED_TRACE(def->Name);
        EXPECT_GT(def->Recipe.Duration, 0);
        // A craftable item with an empty ingredient list would pass the inner loop without a
        // single check, so the list is tested first.
        ASSERT_FALSE(def->Recipe.RequiredItems.empty());
        for (const auto& req : def->Recipe.RequiredItems) {
            EXPECT_TRUE(db->GetItemByName(req.Name)) << req.Name;
            // An item that needs itself could never be crafted for the first time.
            EXPECT_NE(req.Name, def->Name);
        }
    }
    EXPECT_TRUE(db->GetItemByName("Campfire")->IsCraftable);
    EXPECT_TRUE(db->GetItemByName("Hatchet")->IsCraftable);
    EXPECT_GT(craftable, 0);
}

TEST(ItemDatabase, refusesADamagedDocumentAndSaysWhere) {
    struct Case {
        const char* name;
        const char* doc;
        const char* message;
    };
    // The message is the part of the error that has to appear, not its whole text. Positions count
    // from 0, and a repeated name is reported at the second use: with two items called "Axe" the
    // error names items[1]. In "worn beyond full" the pair [70, 60] puts the current value above
    // the full one.
    const std::vector<Case> cases = {
        {"no item list", R"({"things": []})", "expected {\"items\""},
        {"missing id", R"({"items": [{"name": "Axe", "category": "Tools"}]})",
         "items[0] (\"Axe\"): id is missing"},
        {"stack of zero", R"({"items": [{"name": "Axe", "id": 1, "category": "Tools", "stackSize": 0}]})",
         "stackSize must be at least 1"},
        {"same name twice",
         R"({"items": [{"name": "Axe", "id": 1, "category": "T"}, {"name": "Axe", "id": 2, "category": "T"}]})",
         "items[1] (\"Axe\"): the name is used twice"},
        {"same id twice",
         R"({"items": [{"name": "Axe", "id": 1, "category": "T"}, {"name": "Saw", "id": 1, "category": "T"}]})",
         "id 1 is used twice"},
        {"misspelt field", R"({"items": [{"name": "Axe", "id": 1, "category": "T", "stacksize": 2}]})",
         "unknown field \"stacksize\""},
        {"misspelt list", R"({"items": [], "smeltnig": []})", "unknown key \"smeltnig\""},
        {"worn beyond full",
         R"({"items": [{"name": "Axe", "id": 1, "category": "T", "properties": {"Durability": [70, 60]}}]})",
         "property \"Durability\""},
        {"unknown ingredient",
         R"({"items": [{"name": "Axe", "id": 1, "category": "T", "recipe": {"duration": 5, "ingredients": [["Iron", 2]]}}]})",
         "recipe needs \"Iron\", which is no item"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // parse throws on broken JSON, so each document here has to be well formed and wrong only
        // in its content.
        EXPECT_FALSE(ItemDatabase::FromJson(nlohmann::json::parse(c.doc), "test", error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
