/*
 * Checks what the player sees and touches on the survival screen: action buttons, the interaction
 * ray, damage flashes with their direction arrow, and the drag threshold. The tests change the
 * player's state through the hotbar, the view or a health event, run a frame where the display
 * needs one, and compare the result. Two worlds built on the player world supply the helpers; the
 * second adds boxes that write down each call from the ray. Pure calculations are tested as
 * tables, the arrow's angle without any world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory/ControllEnableDisable.h"
#include "inventory/DamageGUI.h"
#include "inventory/uiSCrollerAdjustment.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/survival/FirstPersonItems.h"
#include "platform/survival/InteractableObject.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/ItemHolderBase.h"
#include "platform/survival/LookController.h"
#include "tests/inventory/PlayerWorld.h"

namespace {

using castaway::ControllEnableDisable;

// Its helpers end in one frame wherever the hands or the ray must notice a change first.
struct SurvivalWorld : playertest::PlayerWorld {
    SurvivalWorld() : PlayerWorld("survival-test", "[]") {}

    survival::FirstPersonItems& hands() { return *player().object().Get<survival::FirstPersonItems>(); }
    ControllEnableDisable& hud() { return *ControllEnableDisable::Instance(e()); }
    survival::ItemCollection& hotbar() { return *survival::ItemCollectionRegistry::Find(e(), "Hotbar"); }

    // The item (or nothing) in the first hotbar slot, brought into the hand as key 1 does.
    void EquipThroughHotbar(const std::string& item) {
        hotbar().HolderAt(0)->SetItem(nullptr);
        if (!item.empty()) {
            int added = 0;
            // A failed ASSERT leaves just this helper, not the test that called it. An empty item
            // name skips this block, and selecting the cleared place then empties the hand.
            ASSERT_TRUE(inventory().AddItemToCollection(item, 1, "Hotbar", added)) << item;
        }
        hands().SelectSlot(0);
        e().Step();
    }
    std::string Buttons() {
        std::string s;
        // One character per button in list order, so "1100" means that the first two are on and
        // the others off.
        for (auto& b : hud().allControllBtn) s += b->isOn() ? '1' : '0';
        return s;
    }
    void Look(float yaw, float pitch) {
        player().object().Get<survival::LookController>()->SetLook(yaw, pitch);
        e().Step();
    }
};

TEST(ItemActionButtons, followTheItemBroughtUpFromTheHotbar) {
    struct Case {
        const char* item;
        const char* buttons;
        bool weapon;
    };
    // Four patterns cover the items that need buttons: "1000" for close tools, "1100" for weapons
    // with a second action, "0010" for the building plan and "0001" for things to be placed.
    // Anything else gets "0000". The first two groups are the ones that count as weapons.
    const Case cases[] = {
        {"Hatchet", "1000", true},    {"Bone Club", "1000", true},    {"Pickaxe", "1000", true},
        {"Axe", "1000", true},        {"Bow", "1100", true},          {"Wood Spear", "1100", true},
        {"Iron Spear", "1100", true}, {"Revolver", "1100", true},     {"Shotgun", "1100", true},
        {"Rifle", "1100", true},      {"Sniper", "1100", true},       {"Building Plan", "0010", false},
        {"Campfire", "0001", false},  {"Storage Box", "0001", false}, {"Building", "0001", false},
        {"Raft", "0001", false},      {"Sleep Bag", "0001", false},   {"Anvil", "0001", false},
        {"Furnace", "0001", false},   {"Torch", "0000", false},       {"Water Bottle", "0000", false},
    };
    SurvivalWorld w;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // From a weapon each time, so that every row has to switch something.
        w.EquipThroughHotbar(std::string(c.weapon ? "Torch" : "Bow"));
        // The item before it is of the other kind, Torch ahead of a weapon and Bow ahead of the
        // rest, so the weapon answer has to change in every row.
        w.EquipThroughHotbar(c.item);
        EXPECT_EQ(w.hands().EquippedName(), c.item);
        EXPECT_EQ(w.player().EquippedItem.Get()->Name(), c.item);
        EXPECT_EQ(w.Buttons(), c.buttons);
        EXPECT_EQ(ControllEnableDisable::isPlayerHaveWeapon(w.e()), c.weapon);
    }
}

TEST(ItemActionButtons, bowThenBuildingPlanThenCampfireAndNothingLeavesThemAsTheyWere) {
    SurvivalWorld w;
    w.EquipThroughHotbar("Bow");
    EXPECT_EQ(w.Buttons(), "1100");
    w.EquipThroughHotbar("Building Plan");
    EXPECT_EQ(w.Buttons(), "0010");
    w.EquipThroughHotbar("Campfire");
    EXPECT_EQ(w.Buttons(), "0001");
    w.EquipThroughHotbar("");
    EXPECT_EQ(w.player().EquippedItem.Get(), nullptr);
    // Emptying the hand does not reset the buttons; they keep the campfire's pattern until another
    // item is equipped.
    EXPECT_EQ(w.Buttons(), "0001");
}

// Records what the interaction ray tells it, in order.
struct Recorder : survival::InteractableObject {
    // Points to a list owned by the test's world, so several boxes share one record and the order
    // between them is kept. It must be set before the ray first reaches the box.
    std::vector<std::string>* calls = nullptr;
    std::string label;
    void OnRaycastStart(survival::EntityEventHandler&) override { calls->push_back("start " + label); }
    void OnRaycastUpdate(survival::EntityEventHandler&) override { calls->push_back("update " + label); }
    void OnRaycastEnd(survival::EntityEventHandler&) override { calls->push_back("end " + label); }
    void OnInteract(survival::EntityEventHandler&) override { calls->push_back("interact " + label); }
};

struct RayWorld : SurvivalWorld {
    std::vector<std::string> calls;
    engine::Object* Box(const std::string& label, engine::Vec3 at) {
        engine::Object* o = e().CreateObject(label);
        o->SetPosition(at);
        o->Add<physics::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
        auto* r = o->Add<Recorder>();
        // Set right after the component is added, before any frame can send a call.
        r->calls = &calls;
        r->label = label;
        return o;
    }
    // What the ray said in this frame.
    std::vector<std::string> LookAndListen(float yaw, float pitch) {
        // Cleared before the single frame that Look runs, so the result holds that frame's calls
        // and nothing older.
        calls.clear();
        Look(yaw, pitch);
        return calls;
    }
};

using Calls = std::vector<std::string>;

// Fixes the exact rules of the ray, which are not symmetrical: moving from A straight to B starts
// B but sends A no end, and an object met after empty sky gets an update without a start. An
// object that relies on paired start and end calls would go wrong.
TEST(InteractionRay, startsOnANewObjectUpdatesOtherwiseAndEndsWhenItMeetsNothing) {
    RayWorld w;
    const engine::Vec3 eye = w.player().object().Position() + engine::Vec3{0, 1.7f, 0};
    w.Box("A", eye + engine::Vec3{-1.8f, 0, 0});     // yaw -90, 1.8 away
    w.Box("B", eye + engine::Vec3{-1.3f, 0, 1.3f});  // yaw -45
    w.LookAndListen(110, 40);                        // into the sky first
    ASSERT_EQ(w.player().RaycastData.Get(), nullptr);
    // After nothing, an interactable object is updated, not started.
    EXPECT_EQ(w.LookAndListen(-90, 0), Calls{"update A"});
    // Looking at the same object again repeats the update.
    EXPECT_EQ(w.LookAndListen(-90, 0), Calls{"update A"});
    // Straight from one object onto another: the second starts.
    EXPECT_EQ(w.LookAndListen(-45, 0), Calls{"start B"});
    // The end goes to the object seen last, and it comes once: the next empty frame says nothing.
    EXPECT_EQ(w.LookAndListen(110, 40), Calls{"end B"});
    EXPECT_EQ(w.player().RaycastData.Get(), nullptr);
    EXPECT_EQ(w.LookAndListen(110, 40), Calls{});
}

TEST(InteractionRay, interactReachesTheObjectLookedAtAndClosenessFollowsTheDistance) {
    RayWorld w;
    const engine::Vec3 eye = w.player().object().Position() + engine::Vec3{0, 1.7f, 0};
    w.Box("far", eye + engine::Vec3{-1.8f, 0, 0});
    w.Box("near", eye + engine::Vec3{0.8f, 0, 0});
    w.LookAndListen(-90, 0);
    // The box is 0.4 wide, so its face is 1.8 - 0.2 = 1.6 away, beyond the threshold of 1. The
    // other box gives 0.8 - 0.2 = 0.6.
    EXPECT_FALSE(w.player().IsCloseToAnObject.Get());
    w.calls.clear();
    EXPECT_TRUE(w.player().InteractOnce.Try());
    EXPECT_EQ(w.calls, Calls{"interact far"});
    w.LookAndListen(90, 0);
    EXPECT_TRUE(w.player().IsCloseToAnObject.Get()) << "0.6 m to its face is below the threshold of 1";
    w.LookAndListen(110, 40);
    // Closeness has to be cleared when the ray meets nothing, or it would keep the value from the
    // near box.
    EXPECT_FALSE(w.player().IsCloseToAnObject.Get());
    w.calls.clear();
    EXPECT_TRUE(w.player().InteractOnce.Try()) << "interacting with nothing still agrees";
    EXPECT_EQ(w.calls, Calls{});
}

TEST(ImageFader, aCycleRisesToTheStrengthKeptWithinTheMinimumAndOne) {
    struct Case {
        float strength, peak;
    };
    // The sign is dropped and the result held between 0.3 and 1: -0.5 peaks at 0.5, -0.1 is raised
    // to 0.3, and -1.5 is cut to 1. Zero still flashes at the minimum.
    const Case cases[] = {{-0.1f, 0.3f}, {-0.5f, 0.5f}, {0.7f, 0.7f}, {-1.5f, 1.0f}, {0, 0.3f}};
    SurvivalWorld w;
    auto* fader = w.e().FindByPath("/HUD/HudPanel/BloodScreen")->Get<survival::ImageFader>();
    // The peaks in the table are right only for this minimum, so it is asserted first.
    ASSERT_FLOAT_EQ(fader->m_MinAlpha, 0.3f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strength);
        fader->DoFadeCycle(c.strength);
        EXPECT_FLOAT_EQ(fader->TargetAlpha(), c.peak);
        // Ends just inside the pause, where the alpha rests at its peak and the cycle still counts
        // as running.
        w.e().RunSeconds(fader->m_FadeInTime + 0.05);
        EXPECT_FLOAT_EQ(fader->Alpha(), c.peak);
        EXPECT_TRUE(fader->Fading());
        w.e().RunSeconds(fader->m_PauseTime + fader->m_FadeOutTime + 0.1);
        EXPECT_FALSE(fader->Fading());
        EXPECT_FLOAT_EQ(fader->Alpha(), 0);
    }
}

TEST(DamageDisplay, theArrowsSignedAngleIsNegativeForAHitOnTheRight) {
    struct Case {
        const char* name;
        engine::Vec3 look, toHit;
        float angle;
    };
    // Both vectors are flattened to the ground first. {2, 7, 2} is judged as {2, 0, 2}, 45 degrees
    // to the right, hence -45. A vector that is purely vertical has no direction left and yields
    // 0.
    const Case cases[] = {
        {"ahead", {0, 0, 1}, {0, 0, 5}, 0},
        {"right", {0, 0, 1}, {3, 0, 0}, -90},
        {"left", {0, 0, 1}, {-3, 0, 0}, 90},
        {"behind", {0, 0, 1}, {0, 0, -2}, 180},
        {"front right, above", {0, 0, 1}, {2, 7, 2}, -45},
        {"looking down and back at a hit behind on the right", {0, -0.9f, -0.1f}, {-1, 0, 1}, -135},
        {"straight above: no direction", {0, 0, 1}, {0, 4, 0}, 0},
        {"looking straight down: no direction", {0, -1, 0}, {1, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(castaway::DamageGUI::IndicatorAngle(c.look, c.toHit), c.angle, 0.01f);
    }
}

TEST(DamageDisplay, aHitFlashesByItsSizeAndOnlyAHitPointMovesTheArrow) {
    SurvivalWorld w;
    auto& gui = *w.e().FindOfType<castaway::DamageGUI>();
    auto& blood = *gui.m_BloodScreenFader;
    auto& arrow = *gui.m_IndicatorFader;
    // Facing along +z puts +x on the player's right, which the hit below relies on.
    w.Look(0, 0);

    // Water damage and the like: no hit point, so the blood flashes and the arrow stays.
    ASSERT_TRUE(w.player().ChangeHealth.Try(survival::HealthEventData(-50)));
    EXPECT_EQ(blood.Cycles(), 1);
    // A loss of 50 gives a strength of 0.5. The loss of 10 further down gives just 0.1, which the
    // fader raises to 0.3.
    EXPECT_FLOAT_EQ(blood.TargetAlpha(), 0.5f);
    EXPECT_EQ(arrow.Cycles(), 0);
    // The product of a vector with itself is zero only for the zero vector, so no hit point has
    // been stored.
    EXPECT_FLOAT_EQ(engine::Vec3::Dot(gui.m_LastHitPoint, gui.m_LastHitPoint), 0);

    survival::HealthEventData hit(-10);
    hit.HitPoint = w.player().object().Position() + engine::Vec3{4, 1, 0};
    ASSERT_TRUE(w.player().ChangeHealth.Try(hit));
    EXPECT_EQ(blood.Cycles(), 2);
    EXPECT_FLOAT_EQ(blood.TargetAlpha(), 0.3f) << "a small hit flashes at the minimum";
    EXPECT_EQ(arrow.Cycles(), 1);
    // The arrow is turned in a frame, not in the event, so one has to run before the angle is
    // read.
    w.e().Step();
    EXPECT_NEAR(gui.ArrowAngle(), -90, 0.5f) << "a hit on the right turns the arrow clockwise";
    const engine::Vec3 at = gui.m_IndicatorRT->localPosition;
    // The arrow sits on a circle of radius 128 around the centre; turned 90 degrees clockwise from
    // the top it lies at {128, 0}.
    EXPECT_NEAR(at.x, 128, 0.5f);
    EXPECT_NEAR(at.y, 0, 0.5f);

    // Healing is no hit at all.
    ASSERT_TRUE(w.player().ChangeHealth.Try(survival::HealthEventData(20)));
    EXPECT_EQ(blood.Cycles(), 2);
}

TEST(DragThreshold, followsTheScreenDensityRoundingHalvesToEven) {
    struct Case {
        float dpi;
        int threshold;
    };
    // The threshold is 8 pixels per 100 dpi. At 106.25 that is 8.5 and goes down to 8, at 118.75
    // it is 9.5 and goes up to 10, and at 131.25 it is 10.5 and goes down to 10, so ordinary
    // rounding up of halves would fail.
    const Case cases[] = {{300, 24}, {106.25f, 8}, {100, 8}, {118.75f, 10}, {131.25f, 10}, {45, 4}};
    SurvivalWorld w;
    auto& adjust = *w.e().FindOfType<castaway::uiSCrollerAdjustment>();
    auto& events = *adjust.eventSystem;
    EXPECT_EQ(events.pixelDragThreshold, 8) << "at creation, from the desktop's 96 dpi";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        adjust.UpdatePixelDrag(c.dpi);
        EXPECT_EQ(events.pixelDragThreshold, c.threshold);
    }
}

TEST(DragThreshold, withoutAnEventSystemOnlyWarns) {
    SurvivalWorld w;
    auto& adjust = *w.e().FindOfType<castaway::uiSCrollerAdjustment>();
    // The reference is taken before the pointer is cleared, so the threshold can still be read
    // afterwards. It must stay at 8, where 300 dpi would have made it 24.
    auto& events = *adjust.eventSystem;
    adjust.eventSystem = nullptr;
    adjust.UpdatePixelDrag(300);
    EXPECT_TRUE(
        w.e().log.Contains("Trying to set pixel drag for adapting to screen dpi, but there is no event "
                           "system assigned to the script"));
    EXPECT_EQ(events.pixelDragThreshold, 8);
}

}  // namespace
