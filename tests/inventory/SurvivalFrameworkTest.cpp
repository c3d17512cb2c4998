/*
 * Plays through the survival framework in a loaded scene: tools and food in the hand, vitals, a
 * tree, a campfire, a sleeping bag and the hooks that announce such moments. The World helpers put
 * an item in the first hotbar slot, turn the view and place a target; a test then uses the item
 * and reads back health, durability or item counts. Tests move time on themselves with Step and
 * RunSeconds, and many waits are picked to fall just past an interval or a duration. Listeners
 * write what they hear into locals declared before the connection, so those outlive it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory/RaycastManager.h"
#include "platform/engine/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/survival/CraftingCategory.h"
#include "platform/survival/EntityEventHandler.h"
#include "platform/survival/EntityVitals.h"
#include "platform/survival/FirstPersonItems.h"
#include "platform/survival/FrameworkHooks.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/ItemHolderBase.h"
#include "platform/survival/ItemPickup.h"
#include "platform/survival/LookController.h"
#include "platform/survival/LootObject.h"
#include "platform/survival/MineableObject.h"
#include "platform/survival/RecipeList.h"
#include "platform/survival/RecipeSlot.h"
#include "platform/survival/SleepingBag.h"
#include "platform/survival/SmeltingStation.h"
#include "tests/inventory/PlayerWorld.h"

namespace {

// The accessors dereference their lookups directly, so the survival-test scene must hold a player
// with hands and a collection named Hotbar.
struct World : playertest::PlayerWorld {
    World() : PlayerWorld("survival-test", "[]") {}

    survival::FirstPersonItems& hands() { return *player().object().Get<survival::FirstPersonItems>(); }
    survival::ItemCollection& hotbar() { return *survival::ItemCollectionRegistry::Find(e(), "Hotbar"); }
    survival::ItemRecord::Ptr Hold(const std::string& item, int count = 1) {
        // Slot 0 is emptied first, because the new item has to land there for SelectSlot(0) to
        // equip it. Whatever the slot held is dropped, so a second Hold replaces the first item.
        hotbar().HolderAt(0)->SetItem(nullptr);
        int added = 0;
        EXPECT_TRUE(inventory().AddItemToCollection(item, count, "Hotbar", added)) << item;
        hands().SelectSlot(0);
        e().Step();
        return hands().Equipped();
    }
    void Look(float yaw, float pitch) {
        // A yaw of -90 faces -x, where Creature places its target, and 90 faces away from it. The
        // step lets the new view take effect before the item is used.
        player().object().Get<survival::LookController>()->SetLook(yaw, pitch);
        e().Step();
    }
    // A small animal with its own hub, standing `distance` ahead along -x at eye height.
    survival::EntityEventHandler& Creature(float distance) {
        engine::Object* o = e().CreateObject("Creature");
        o->SetPosition(player().object().Position() + engine::Vec3{-distance, 1.7f, 0});
        // The box reaches 0.25 to each side of its centre, so its near face is 0.25 closer than
        // the given distance.
        o->Add<physics::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        auto* hub = o->Add<survival::EntityEventHandler>();
        o->Add<survival::EntityVitals>();
        return *hub;
    }
    float Durability(const survival::ItemRecord::Ptr& item) {
        // The item must carry a Durability property, as the result is dereferenced without a
        // check.
        return item->GetProperty("Durability")->Current;
    }
};

// One hit takes 15 health from the creature and 1 durability from the club. A miss still counts as
// a swing, so UsePrimary returns true, but it costs no durability.
TEST(ItemsInHand, aSwingHitsTheCreatureInReachThroughItsHubAndWearsTheTool) {
    World w;
    auto& creature = w.Creature(1.8f);
    std::vector<survival::HealthEventData> hits;
    const engine::Connection listening1 =
        creature.ChangeHealth.Connect([&](const survival::HealthEventData& d) { hits.push_back(d); });
    int deaths = 0;
    const engine::Connection listening2 = creature.Death.Connect([&] { ++deaths; });
    auto club = w.Hold("Bone Club");
    w.Look(-90, 0);
    ASSERT_TRUE(w.hands().UsePrimary());
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].Delta, -15);
    EXPECT_EQ(hits[0].Damager.get(), &w.player());
    // The centre is 1.8 away and the box is 0.25 deep on the near side: 1.8 - 0.25 = 1.55, along
    // -x.
    EXPECT_NEAR(hits[0].HitPoint.x, -1.55f, 0.01f) << "where the ray met its face";
    EXPECT_EQ(hits[0].HitCollider.get(), creature.object().Get<physics::BoxCollider>());
    EXPECT_FLOAT_EQ(creature.Health.Get(), 85);
    EXPECT_FLOAT_EQ(w.Durability(club), 49);
    EXPECT_FALSE(w.hands().UsePrimary()) << "a second swing waits for the first";
    // Out of reach nothing is hit and nothing wears.
    w.Look(90, 0);
    // Waits out the swing interval; without it the swing would be refused, as the one just above
    // was.
    w.e().RunSeconds(0.6);
    ASSERT_TRUE(w.hands().UsePrimary());
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(w.Durability(club), 49);
    // Swings until it falls: its hub announces the death.
    w.Look(-90, 0);
    // From 85, five more hits of 15 leave 10 and the sixth would give -5, which is held at 0.
    // Fewer swings would leave the creature alive.
    for (int k = 0; k < 6; ++k) {
        w.e().RunSeconds(0.6);
        w.hands().UsePrimary();
    }
    EXPECT_FLOAT_EQ(creature.Health.Get(), 0);
    EXPECT_EQ(deaths, 1) << "announced once, on its hub";
}

TEST(ItemsInHand, aWornOutToolBreaksAndLeavesTheHand) {
    World w;
    w.Creature(1.8f);
    auto club = w.Hold("Bone Club");
    // One point left means the next hit that lands uses the club up. The creature is needed for
    // that, since a miss wears nothing.
    club->SetPropertyValue("Durability", 1);
    w.Look(-90, 0);
    ASSERT_TRUE(w.hands().UsePrimary());
    // The slot and the equipped item are checked after a frame has run, not straight after the
    // swing.
    w.e().Step();
    EXPECT_FALSE(w.hotbar().HolderAt(0)->HasItem());
    EXPECT_EQ(w.player().EquippedItem.Get(), nullptr);
}

TEST(ItemsInHand, theBowShootsOnlyWithArrowsAndTakesOnePerShot) {
    World w;
    auto& creature = w.Creature(12);
    w.Hold("Bow");
    w.Look(-90, 0);
    EXPECT_FALSE(w.hands().UsePrimary()) << "no arrows in the backpack";
    int added = 0;
    w.inventory().AddItemToCollection("Arrow", 2, "Inventory", added);
    // Follows the refused shot with no time in between, so a shot without arrows must not start
    // the wait for the next one.
    ASSERT_TRUE(w.hands().UsePrimary());
    EXPECT_EQ(w.inventory().GetItemCount("Arrow"), 1);
    // One arrow takes 25 from the full 100, even at a distance of 12.
    EXPECT_FLOAT_EQ(creature.Health.Get(), 75);
    EXPECT_TRUE(w.hands().UseSecondary());
    EXPECT_TRUE(w.player().Aim.Active());
}

TEST(ItemsInHand, foodAndDrinkChangeTheVitalsWithinTheirLimitsAndAreUsedUp) {
    World w;
    w.player().Thirst.Set(50);
    w.player().Hunger.Set(80);
    w.Hold("Water Bottle", 2);
    ASSERT_TRUE(w.hands().UsePrimary());
    // The drink adds 35 to 50. The tolerance covers the little thirst lost in the frame that Hold
    // runs.
    EXPECT_NEAR(w.player().Thirst.Get(), 85, 0.1f);
    EXPECT_EQ(w.hotbar().HolderAt(0)->CurrentItem()->CurrentInStack(), 1);
    // Replaces the bottle left in slot 0, so the later check for an empty slot is about the meat
    // alone.
    w.Hold("Cooked Meat");
    w.e().RunSeconds(0.6);
    ASSERT_TRUE(w.hands().UsePrimary());
    // Hunger started near 80 and the meat would carry it past the limit, so the result is exactly
    // 100 and needs no tolerance.
    EXPECT_FLOAT_EQ(w.player().Hunger.Get(), 100) << "kept at the full 100";
    w.e().Step();
    EXPECT_FALSE(w.hotbar().HolderAt(0)->HasItem());
}

// Over 10 s thirst loses 2 and hunger 1.2, that is 0.2 and 0.12 a second, while health stays at
// 100 as long as neither is empty.
TEST(Vitals, fallOverTimeAndStayWithinNoneAndFull) {
    World w;
    auto& p = w.player();
    w.e().RunSeconds(10);
    EXPECT_NEAR(p.Thirst.Get(), 98, 0.05f);
    EXPECT_NEAR(p.Hunger.Get(), 98.8f, 0.05f);
    EXPECT_FLOAT_EQ(p.Health.Get(), 100);
    struct Case {
        float set, kept;
    };
    // Values outside 0 to 100 are moved to the nearer end: 150 becomes 100 and -5 becomes 0, while
    // 42 is kept.
    for (Case c : {Case{150, 100}, Case{-5, 0}, Case{42, 42}}) {
        p.Thirst.Set(c.set);
        p.Stamina.Set(c.set);
        EXPECT_FLOAT_EQ(p.Thirst.Get(), c.kept);
        EXPECT_FLOAT_EQ(p.Stamina.Get(), c.kept);
    }
    // Running tires, rest brings breath back.
    p.Stamina.Set(100);
    ASSERT_TRUE(p.Run.TryStart());
    w.e().RunSeconds(2);
    // Running costs 12 a second: 100 - 2 * 12 = 76.
    EXPECT_NEAR(p.Stamina.Get(), 76, 0.5f);
    p.Run.TryStop();
    w.e().RunSeconds(3);
    // Of the 3 s, the first brings nothing back, so 76 + 2 * 8 = 92.
    EXPECT_NEAR(p.Stamina.Get(), 92, 0.5f) << "after a second of rest, 8 a second";
    // With thirst empty, health runs out.
    p.Thirst.Set(0);
    // Health drops by about 1 a second, so 30 s take it from 100 to 70. Hunger is still far from
    // empty here, so thirst alone causes the loss.
    w.e().RunSeconds(30);
    EXPECT_NEAR(p.Health.Get(), 70, 0.5f);
}

// The hits that count add up to 20, 40 and then 65: the tree still stands at 40 and falls at 65.
// The pickaxe hit is refused and gives no loot.
TEST(Mineables, takeHitsFromTheirToolsGiveLootAndFallAndGrowBack) {
    World w;
    auto& tree = *w.e().FindByPath("/Tree")->Get<survival::MineableObject>();
    std::string fallen;
    const engine::Connection listening2 = survival::FrameworkHooks::Of(w.e()).mineableDestroyed.Connect(
        [&](engine::Object&, const std::string& name) { fallen = name; });
    EXPECT_FALSE(tree.TakeHit(20, "Pickaxe", nullptr)) << "a pickaxe does not fell trees";
    EXPECT_TRUE(tree.TakeHit(20, "Hatchet", nullptr));
    EXPECT_EQ(w.inventory().GetItemCount("Leaves"), 1);
    tree.TakeHit(20, "Axe", nullptr);
    EXPECT_EQ(fallen, "");
    tree.TakeHit(25, "Axe", nullptr);
    EXPECT_EQ(fallen, "Tree");
    EXPECT_FALSE(tree.object().isOn());
    // A fallen tree takes no hits until it has grown back. The reference stays usable meanwhile,
    // because the object is switched off and comes back as the same one.
    EXPECT_FALSE(tree.TakeHit(20, "Axe", nullptr));
    // The dropped pickup is looked up after a frame has run.
    w.e().Step();
    engine::Object* logs = w.e().Find("Wood");
    ASSERT_NE(logs, nullptr);
    EXPECT_EQ(logs->Get<survival::ItemPickup>()->HeldCount(), 4);
    // The extra 0.1 s puts the check just after the respawn time, when the tree must be back with
    // full health.
    w.e().RunSeconds(tree.m_RespawnTime + 0.1);
    EXPECT_TRUE(tree.object().isOn());
    EXPECT_FLOAT_EQ(tree.Health(), tree.m_MaxHealth);
}

TEST(SmeltingStation, burnsItsFuelUnitByUnitAndCooksWhileItBurns) {
    World w;
    auto& fire = *w.e().FindByPath("/Campfire")->Get<survival::SmeltingStation>();
    int startedBurning = 0;
    const engine::Connection listening3 = survival::FrameworkHooks::Of(w.e()).stationStartedBurning.Connect(
        [&](engine::Object&) { ++startedBurning; });
    EXPECT_FALSE(fire.Light()) << "no fuel";
    // AddFuel and AddInput return how many units they took, so 0 means the item was refused.
    EXPECT_EQ(fire.AddFuel("Stone", 3), 0) << "stones do not burn";
    EXPECT_EQ(fire.AddInput("Stone", 3), 0) << "nor does the campfire cook them";
    EXPECT_EQ(fire.AddFuel("Leaves", 2), 2);
    EXPECT_EQ(fire.AddInput("Raw Meat", 2), 2);
    ASSERT_TRUE(fire.Light());
    EXPECT_EQ(startedBurning, 1);
    EXPECT_TRUE(w.e().FindByPath("/Campfire/Fire")->isOn());
    // A leaf burns for 8 s, so at 8.2 s the first is gone and the second has been taken out of the
    // fuel to burn, which leaves a count of 0 with the fire still lit.
    w.e().RunSeconds(8.2);
    EXPECT_EQ(fire.OutputCount("Cooked Meat"), 1);
    EXPECT_EQ(fire.FuelCount(), 0) << "the second leaf burns now";
    w.e().RunSeconds(8);
    // 8.2 + 8 = 16.2 s, just past the end of the second leaf.
    EXPECT_FALSE(fire.IsBurning()) << "two leaves burn 16 s";
    EXPECT_FALSE(w.e().FindByPath("/Campfire/Fire")->isOn());
    EXPECT_EQ(fire.OutputCount("Cooked Meat"), 1);
    EXPECT_EQ(fire.InputCount(), 1) << "what is left waits for the next fire";
    // Returns the number taken and moves it to the player, as the inventory count below confirms.
    EXPECT_EQ(fire.TakeOutput(), 1);
    EXPECT_EQ(w.inventory().GetItemCount("Cooked Meat"), 1);
}

TEST(SleepingBag, keepsThePlaceWakesThePlayerAndEndsTheNight) {
    World w;
    auto& bag = *w.e().FindByPath("/Sleeping Bag")->Get<survival::SleepingBag>();
    int nights = 0;
    const engine::Connection listening4 =
        survival::FrameworkHooks::Of(w.e()).sleptThroughNight.Connect([&] { ++nights; });
    // Gives the ray something to hold first; otherwise the null check after TrySleep would pass
    // without proving anything.
    w.player().RaycastData.Set(std::make_shared<survival::RaycastInfo>());
    ASSERT_TRUE(bag.TrySleep(w.player()));
    EXPECT_TRUE(w.player().Sleep.Active());
    EXPECT_EQ(w.player().RaycastData.Get(), nullptr) << "the ray lets go at the start of a sleep";
    EXPECT_FALSE(bag.TrySleep(w.player())) << "taken";
    const engine::Vec3 slept = w.player().LastSleepPosition.Get();
    EXPECT_FLOAT_EQ(slept.x, -6);
    EXPECT_FLOAT_EQ(slept.z, -6);
    // The two waits bracket the end of the sleep: nothing is announced 0.1 s before it, and 0.1 s
    // after it the player is awake and one night is counted.
    w.e().RunSeconds(bag.m_SleepDuration - 0.1);
    EXPECT_EQ(nights, 0);
    w.e().RunSeconds(0.2);
    EXPECT_FALSE(w.player().Sleep.Active());
    EXPECT_EQ(nights, 1);
}

}  // namespace

namespace {

// One listener for each hook under test writes into a shared list, so comparing whole lists checks
// the order of the calls and that nothing extra was heard. The list is cleared before each new
// part.
TEST(FrameworkHooks, eachPointIsCalledAtItsMoment) {
    World w;
    std::vector<std::string> heard;
    auto& hooks = survival::FrameworkHooks::Of(w.e());
    const engine::Connection listening5 = hooks.windowToggled.Connect(
        [&](engine::Object& o, bool open) { heard.push_back(o.name + (open ? " opened" : " closed")); });
    const engine::Connection listening6 =
        hooks.lootOpened.Connect([&](engine::Object& o) { heard.push_back("loot opened " + o.name); });
    const engine::Connection listening7 =
        hooks.lootClosed.Connect([&](engine::Object& o) { heard.push_back("loot closed " + o.name); });
    const engine::Connection listening8 = hooks.pickupUsed.Connect(
        [&](engine::Object&, const std::string& item) { heard.push_back("picked up " + item); });
    const engine::Connection listening9 =
        hooks.toolActivated.Connect([&](engine::Object& tool) { heard.push_back("tool " + tool.name); });
    const engine::Connection listening10 = hooks.interacted.Connect([&] { heard.push_back("interacted"); });
    const engine::Connection listening11 = hooks.lookTurned.Connect(
        [&](float x) { heard.push_back("look " + std::to_string(static_cast<int>(x))); });
    const engine::Connection listening12 = hooks.craftingCategorySelected.Connect(
        [&](const std::string& c) { heard.push_back("category " + c); });
    const engine::Connection listening13 =
        hooks.recipeReleased.Connect([&](const std::string& r) { heard.push_back("recipe " + r); });
    int attempts = 0;
    const engine::Connection listening14 = hooks.attemptSucceeded.Connect([&] { ++attempts; });
    using Heard = std::vector<std::string>;

    auto* box = w.e().FindByPath("/Loot Box")->Get<survival::LootObject>();
    // Waits past the inventory's toggle interval, since opening the box opens the inventory too.
    w.e().RunSeconds(0.6);
    ASSERT_TRUE(box->Open());
    EXPECT_EQ(heard, (Heard{"InventoryPanel opened", "LootPanel opened", "loot opened Loot Box"}));
    heard.clear();
    w.e().RunSeconds(0.6);
    // Closed through the inventory, not the box, and the loot must be announced as closed all the
    // same.
    ASSERT_TRUE(w.inventory().SetState.Try(survival::InventoryState::Closed));
    EXPECT_EQ(heard, (Heard{"InventoryPanel closed", "LootPanel closed", "loot closed Loot Box"}));
    EXPECT_EQ(box->ItemCount("Water Bottle"), 2) << "what was not taken stays in the box";

    heard.clear();
    EXPECT_EQ(w.e().FindByPath("/Hatchet Pickup")->Get<survival::ItemPickup>()->PickUp(), 1);
    w.Hold("Torch");
    EXPECT_EQ(heard, (Heard{"picked up Hatchet", "tool Torch"}));

    heard.clear();
    // Counted afresh, so attempts made while opening, closing and picking up do not add to the one
    // checked below.
    attempts = 0;
    w.e().FindOfType<castaway::RaycastManager>()->Interact();
    EXPECT_EQ(heard, Heard{"interacted"});
    EXPECT_EQ(attempts, 1) << "the interact-once attempt went through";

    heard.clear();
    engine::Input::Of(w.e()).SetAxis("Mouse X", 3);
    w.e().Step();
    // Back to 0 so that later frames stop turning the view. One frame at 3 must give exactly one
    // "look 3".
    engine::Input::Of(w.e()).SetAxis("Mouse X", 0);
    EXPECT_EQ(heard, Heard{"look 3"});

    w.e().RunSeconds(0.6);
    ASSERT_TRUE(
        w.inventory().SetState.Try(survival::InventoryState::Normal));  // the crafting menu shows with it
    // Opening the inventory has announced its panels, and those entries would upset the count of
    // two below.
    heard.clear();
    auto categories = w.e().FindAllOfType<survival::CraftingCategory>(true);
    ASSERT_GE(categories.size(), 2u);
    categories[1]->Click();
    auto* recipes = w.e().FindOfType<survival::RecipeList>(true);
    // Looked at after the category click, and checked before the first slot is used by index.
    ASSERT_FALSE(recipes->Slots().empty());
    recipes->Slots()[0]->Click();
    // Stops the test here if the count is off, because the next lines read both entries by index.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], "category " + categories[1]->m_DisplayName);
    EXPECT_EQ(heard[1], "recipe " + recipes->Slots()[0]->ItemName());
}

}  // namespace
