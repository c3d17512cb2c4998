/*
 * Checks that the contents of the equipment slots decide which objects below /Player/Body are
 * switched on, and that wearing an item by name finds it a slot or gives a reason. The tests fill
 * or empty a slot's holder and read the body objects straight away, with no engine step in
 * between, so the body has to follow within the change itself. Each test builds its own
 * InventoryWorld; the save test alone carries state further, by writing the inventory out and
 * restarting the world.
 */
#include <gtest/gtest.h>

#include <string>

#include "inventory/CharacterEquipment.h"
#include "platform/engine/Engine.h"
#include "tests/inventory/InventoryWorld.h"

namespace {

using invtest::InventoryWorld;

// Two more head pieces: one with its own visual, one the body has no visual for.
const char* kExtraItems = R"([
  {"name": "Straw Hat", "id": 900, "category": "Head", "stackSize": 1, "properties": {"Durability": [10, 10]}},
  {"name": "Bone Mask", "id": 901, "category": "Head", "stackSize": 1, "properties": {"Disable Underwear": true}},
  {"name": "Feather Cap", "id": 902, "category": "Head", "stackSize": 3}
])";

// Keeps only the world and looks the part up anew on each call, so one Body serves a whole test.
// The part must name an existing object below /Player/Body, since the result is dereferenced
// directly.
struct Body {
    InventoryWorld& w;
    bool Shown(const char* part) { return w.e().FindByPath(std::string("/Player/Body/") + part)->isOn(); }
};

TEST(CharacterEquipment, clothesShowWhileWornAndCoverTheUnderwear) {
    InventoryWorld w;
    Body body{w};
    EXPECT_TRUE(body.Shown("Underwear"));
    EXPECT_FALSE(body.Shown("LeatherChestplate"));

    w.Put("Torso Equipment", 0, "Leather Chestplate");
    EXPECT_TRUE(body.Shown("LeatherChestplate"));
    EXPECT_FALSE(body.Shown("Underwear"));

    w.Put("Legs Equipment", 0, "Leather Leggings");
    // The leggings are already on at this point. With two covering pieces worn, removing one must
    // leave the underwear hidden; it returns only when the last of them goes.
    w.slot("Torso Equipment", 0).GetItemHolder()->SetItem(nullptr);
    EXPECT_FALSE(body.Shown("LeatherChestplate"));
    EXPECT_FALSE(body.Shown("Underwear")) << "the leggings still cover it";

    w.slot("Legs Equipment", 0).GetItemHolder()->SetItem(nullptr);
    EXPECT_TRUE(body.Shown("Underwear"));

    w.Put("Head Equipment", 0, "Leather Helmet");
    EXPECT_TRUE(body.Shown("LeatherHelmet"));
    EXPECT_TRUE(body.Shown("Underwear")) << "a helmet covers nothing";
}

TEST(CharacterEquipment, swappingHelmetsSwitchesBothVisualsInOneChange) {
    InventoryWorld w(kExtraItems);
    auto* equipment = w.e().FindOfType<castaway::CharacterEquipment>();
    engine::Object* hat = w.e().CreateObject("StrawHat", w.e().FindByPath("/Player/Body"));
    hat->SwitchOn(false);
    // Links the item name to the hat object. The world is already running, so the equipment has to
    // consult this list when a slot changes, not just a copy taken at start.
    equipment->m_EquipmentPieces.push_back({nullptr, "Straw Hat", hat});
    Body body{w};

    w.Put("Head Equipment", 0, "Leather Helmet");
    ASSERT_TRUE(body.Shown("LeatherHelmet"));
    // Put over the helmet without emptying the slot first, so a single change has to switch the
    // old visual off and the new one on.
    w.Put("Head Equipment", 0, "Straw Hat");
    EXPECT_FALSE(body.Shown("LeatherHelmet"));
    EXPECT_TRUE(hat->isOn());
}

TEST(CharacterEquipment, aPieceWithoutAVisualChangesNothing) {
    InventoryWorld w(kExtraItems);
    Body body{w};
    w.Put("Head Equipment", 0, "Bone Mask");
    EXPECT_TRUE(body.Shown("Underwear")) << "even though it has Disable Underwear";
    EXPECT_FALSE(body.Shown("LeatherHelmet"));
}

TEST(CharacterEquipment, aPieceBrokenByWearLeavesTheBody) {
    InventoryWorld w;
    Body body{w};
    // With 2 left, the chestplate outlasts the first hit of 10 and is used up by the second, which
    // must clear both the slot and the visual.
    w.Put("Torso Equipment", 0, "Leather Chestplate")->SetPropertyValue("Durability", 2);
    w.player().ChangeHealth.Try(survival::HealthEventData(-10));
    EXPECT_TRUE(body.Shown("LeatherChestplate"));
    w.player().ChangeHealth.Try(survival::HealthEventData(-10));
    EXPECT_EQ(w.Holds("Torso Equipment", 0), "empty");
    EXPECT_FALSE(body.Shown("LeatherChestplate"));
    EXPECT_TRUE(body.Shown("Underwear"));
}

TEST(CharacterEquipment, savedPiecesAreWornAgainAtStart) {
    InventoryWorld w;
    w.Put("Torso Equipment", 0, "Leather Chestplate");
    w.Put("Feet Equipment", 0, "Leather Boots");
    w.inventory().UpdatePrefsInventory();
    w.Restart();
    Body body{w};
    EXPECT_TRUE(body.Shown("LeatherChestplate"));
    EXPECT_TRUE(body.Shown("LeatherBoots"));
    EXPECT_FALSE(body.Shown("Underwear"));
    EXPECT_EQ(w.Holds("Torso Equipment", 0), "Leather Chestplate x1") << "loaded twice, worn once";
}

TEST(CharacterEquipment, wearingTakesOneOffTheBackpackOrANewOneAndSaysWhyNot) {
    InventoryWorld w(kExtraItems);
    auto* body = w.e().FindOfType<castaway::CharacterEquipment>();
    ASSERT_NE(body, nullptr);
    w.Put("Inventory", 0, "Feather Cap", 2);
    struct Case {
        const char* item;
        const char* wornIn;  // empty: refused
        const char* why;
        const char* backpack;  // slot 0 afterwards
    };
    // The rows share one world and depend on their order. The first takes one of the two caps,
    // leaving x1; the chestplate is not in the backpack and is made new; the second cap is refused
    // because the head slot is now taken, and so stays in the backpack.
    const Case cases[] = {
        {"Feather Cap", "Head Equipment", "", "Feather Cap x1"},
        {"Leather Chestplate", "Torso Equipment", "", "Feather Cap x1"},
        {"Feather Cap", "", "no free equipment slot takes \"Feather Cap\"", "Feather Cap x1"},
        {"Wood", "", "no free equipment slot takes \"Wood\"", "Feather Cap x1"},
        {"Moon Boots", "", "no item named \"Moon Boots\"", "Feather Cap x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        std::string why;
        EXPECT_EQ(body->Wear(c.item, why), c.wornIn);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(w.Holds("Inventory", 0), c.backpack);
    }
    EXPECT_EQ(w.Holds("Head Equipment", 0), "Feather Cap x1");
    EXPECT_EQ(w.Holds("Torso Equipment", 0), "Leather Chestplate x1");
    // The last of a stack goes from the backpack itself.
    w.slot("Head Equipment", 0).GetItemHolder()->SetItem(nullptr);
    std::string why;
    EXPECT_EQ(body->Wear("Feather Cap", why), "Head Equipment");
    EXPECT_EQ(w.Holds("Inventory", 0), "empty");
}

}  // namespace
