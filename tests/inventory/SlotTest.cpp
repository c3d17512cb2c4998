/*
 * Checks what an inventory slot shows and accepts, and how a slot's refresh moves the saved
 * tutorial steps of two islands on. The tests put records straight into a slot's holder and read
 * the icon, stack text and durability bar back from the slot's own widgets, so the path under test
 * runs from holder to slot to display. The tutorial tests add a recording director to the scene
 * and set the saved progress first; after the slots change they compare both the saved numbers and
 * the director's calls, since one can change without the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory/Slot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/survival/DurabilityBar.h"
#include "shell/state/CampaignDirector.h"
#include "tests/inventory/InventoryWorld.h"

namespace {

using invtest::InventoryWorld;

// The world hands out the framework's base type, while the tests read widgets through
// castaway::Slot. A cast to a reference throws std::bad_cast if the slot is of another type, so a
// wrong type fails the test at once.
castaway::Slot& AsSlot(survival::SlotBase& s) { return dynamic_cast<castaway::Slot&>(s); }

// The count appears from two up, and the bar only for an item with durability. A new hatchet fills
// the bar to 1; one set to 30 of 60 fills it to 30 / 60 = 0.5.
TEST(Slot, showsIconNameCountAndDurabilityAsTheItemNeeds) {
    InventoryWorld w;
    struct Case {
        const char* name;
        const char* item;  // null: empty slot
        int count;
        float durability;  // < 0: leave as made
        bool stackShown;
        const char* stackText;
        bool barShown;
        float fill;
    };
    const std::vector<Case> cases = {
        {"empty", nullptr, 0, -1, false, nullptr, false, 0},
        {"a stack of one", "Stone", 1, -1, false, nullptr, false, 0},
        {"a stack of two", "Stone", 2, -1, true, "x2", false, 0},
        {"a stack of thirty", "Wood", 30, -1, true, "x30", false, 0},
        {"a new hatchet", "Hatchet", 1, -1, false, nullptr, true, 1},
        {"a hatchet at 30 of 60", "Hatchet", 1, 30, false, nullptr, true, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& slot = AsSlot(w.slot("Inventory", 0));
        // The rows share one world, so without this a row would start from the item the row before
        // it left.
        slot.GetItemHolder()->SetItem(nullptr);
        if (c.item) {
            auto record = w.Put("Inventory", 0, c.item, c.count);
            // Changed when the record is already in the slot, so the bar has to follow a change to
            // the item and not just a change of item.
            if (c.durability >= 0) record->SetPropertyValue("Durability", c.durability);
        }
        EXPECT_EQ(slot.m_ItemIcon->enabled(), c.item != nullptr);
        if (c.item) {
            EXPECT_EQ(slot.m_ItemIcon->sprite, w.def(c.item)->Icon);
        }
        EXPECT_EQ(slot.m_StackDisplayer->enabled(), c.stackShown);
        if (c.stackText) {
            EXPECT_EQ(slot.m_StackDisplayer->text, c.stackText);
        }
        EXPECT_EQ(slot.m_DurabilityBar->Active(), c.barShown);
        EXPECT_EQ(slot.m_DurabilityBar->m_Bar->owner()->isOn(), c.barShown);
        if (c.barShown) {
            EXPECT_FLOAT_EQ(slot.m_DurabilityBar->FillAmount(), c.fill);
            // Compared with the bar's own gradient, so the check holds whatever colours the prefab
            // carries.
            EXPECT_EQ(slot.m_DurabilityBar->m_Bar->color, slot.m_DurabilityBar->Evaluate(c.fill));
        }
    }
}

TEST(Slot, aHalfWornBarTakesTheGradientsMiddleColour) {
    InventoryWorld w;
    auto& slot = AsSlot(w.slot("Inventory", 0));
    // Set before the item goes in, so that the refreshes that follow use it. Halfway from red (1,
    // 0, 0) to green (0, 1, 0) is (0.5, 0.5, 0).
    slot.m_DurabilityBar->m_ColorGradient = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    w.Put("Inventory", 0, "Hatchet")->SetPropertyValue("Durability", 30);
    EXPECT_EQ(slot.m_DurabilityBar->m_Bar->color, (engine::Color{0.5f, 0.5f, 0, 1}));
}

// The sprite alone does not tell whether a slot is empty: it stays after the item is gone, and
// only the icon's enabled flag changes.
TEST(Slot, anEmptiedSlotHidesButKeepsItsLastPicture) {
    InventoryWorld w;
    w.Put("Inventory", 0, "Torch");
    auto& slot = AsSlot(w.slot("Inventory", 0));
    slot.GetItemHolder()->SetItem(nullptr);
    EXPECT_FALSE(slot.m_ItemIcon->enabled());
    EXPECT_EQ(slot.m_ItemIcon->sprite, w.def("Torch")->Icon);
}

// One matching category is enough, but all the listed properties must be present, and both rules
// must pass. An empty list asks for nothing. The leggings pass the last row because they are in
// Legs and carry both properties.
TEST(Slot, acceptsItemsByCategoryAndRequiredProperties) {
    InventoryWorld w;
    struct Case {
        const char* name;
        std::vector<std::string> categories;
        std::vector<std::string> properties;
        const char* item;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"no rules", {}, {}, "Stone", true},
        {"head only takes a helmet", {"Head"}, {}, "Leather Helmet", true},
        {"head only refuses a torso piece", {"Head"}, {"Durability"}, "Leather Chestplate", false},
        {"two categories", {"Head", "Torso"}, {}, "Leather Chestplate", true},
        {"category text is exact", {"head"}, {}, "Leather Helmet", false},
        {"required property present", {}, {"Durability"}, "Axe", true},
        {"required property missing", {}, {"Durability"}, "Stone", false},
        {"every property needed", {}, {"Durability", "Disable Underwear"}, "Leather Helmet", false},
        {"both rules met", {"Legs"}, {"Durability", "Disable Underwear"}, "Leather Leggings", true},
    };
    auto& slot = AsSlot(w.slot("Inventory", 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        slot.m_RequiredCategories = c.categories;
        slot.m_RequiredProperties = c.properties;
        // The record never enters the slot: AllowsItem is only asked, so the rows can share the
        // slot once both rule lists are overwritten.
        survival::ItemRecord item(w.def(c.item));
        EXPECT_EQ(slot.AllowsItem(item), c.allowed);
    }
}

TEST(Slot, everyRefreshAnnouncesItself) {
    InventoryWorld w;
    int refreshed = 0;
    const engine::Connection listening =
        w.slot("Hotbar", 2).Refreshed.Connect([&](survival::SlotBase* const& s) {
            EXPECT_EQ(s, &w.slot("Hotbar", 2));
            ++refreshed;
        });
    w.Put("Hotbar", 2, "Stone", 2);
    w.item("Hotbar", 2)->SetCurrentInStack(3);
    // Putting the item in and changing its stack must each announce a refresh. More than two is
    // accepted, as one change may refresh the slot more than once.
    EXPECT_GE(refreshed, 2);
    EXPECT_EQ(AsSlot(w.slot("Hotbar", 2)).m_StackDisplayer->text, "x3");
}

TEST(Slot, theDragCopyShowsTheDraggedItemWithoutFrameOrSlotBehaviour) {
    InventoryWorld w;
    auto& slot = AsSlot(w.slot("Inventory", 0));
    auto axe = w.Put("Inventory", 0, "Axe");
    // The slot holds an axe while the dragged record is 12 wood, so a copy that showed the slot's
    // own item would fail the checks on text and bar.
    survival::ItemRecord wood(w.def("Wood"), 12);
    engine::Object* copy = slot.GetDragTemplate(wood, 0.6f);
    ASSERT_TRUE(copy);
    auto* copied = copy->Get<castaway::Slot>();
    EXPECT_FALSE(copied->enabled());
    EXPECT_FALSE(copy->Get<engine::Image>()->enabled()) << "no background";
    // Passes when the copy has no Frame at all as well as when its Frame is switched off.
    EXPECT_FALSE(copy->FindDescendant("Frame") && copy->FindDescendant("Frame")->isOn());
    EXPECT_TRUE(copied->m_ItemIcon->enabled());
    EXPECT_EQ(copied->m_StackDisplayer->text, "x12");
    EXPECT_TRUE(copied->m_StackDisplayer->enabled());
    EXPECT_FALSE(copied->m_DurabilityBar->Active()) << "wood has no durability";
    EXPECT_FLOAT_EQ(copy->Get<engine::CanvasGroup>()->alpha, 0.6f);
    EXPECT_EQ(copied->GetItemHolder(), nullptr);
    EXPECT_EQ(slot.CurrentItem(), axe) << "the slot itself is untouched";
}

TEST(Slot, scalesTowardTheTargetOverTheDuration) {
    InventoryWorld w;
    auto& slot = AsSlot(w.slot("Hotbar", 0));
    engine::Object& o = *slot.owner();
    o.localScale = {1, 1, 1};
    slot.SetScale({1.2f, 1.2f, 1.2f}, 0.5f);
    // Half the duration should cover half the way: 1 + 0.2 / 2 = 1.1, with 0.05 allowed on either
    // side.
    w.e().RunSeconds(0.25);
    EXPECT_GT(o.localScale.x, 1.05f);
    EXPECT_LT(o.localScale.x, 1.15f);
    // This makes 0.75 s in all, past the 0.5 s duration, so the scale must have arrived and
    // stopped.
    w.e().RunSeconds(0.5);
    EXPECT_NEAR(o.localScale.x, 1.2f, 0.01f);
    EXPECT_LE(o.localScale.x, 1.2f + 1e-6f) << "never past the target";
    slot.SetScale({1, 1, 1}, 0.2f);
    slot.SetScale({0.5f, 0.5f, 0.5f}, 0.2f);  // replaces the running one
    // Twice the duration of either call. If the first were still running too, it would pull the
    // scale back toward 1.
    w.e().RunSeconds(0.4);
    EXPECT_NEAR(o.localScale.x, 0.5f, 0.02f);
}

}  // namespace

namespace campaign {

// An island's director that writes down what it was asked to do, in order.
class DirectorLog : public castaway::CampaignDirector {
public:
    // Keeps a pointer to the caller's list, so the list must outlive the director.
    DirectorLog(int island, std::vector<std::string>& calls) : island_(island), calls_(&calls) {}
    int Island() const override { return island_; }
    void SwitchOnTutorialPanel(int panel) override { calls_->push_back("panel " + std::to_string(panel)); }
    void ShowTutorialPopup(float delay) override {
        // The cast drops the fraction, so a delay of 0.9 would be logged as 0.
        calls_->push_back("tutorial popup " + std::to_string(static_cast<int>(delay)));
    }
    void SwitchOnMasterBaseMarker() override { calls_->push_back("marker"); }
    void MessagePopUp(int delay, int picture, const std::string& text, bool ad) override {
        calls_->push_back("popup " + std::to_string(delay) + " " + std::to_string(picture) + " " + text +
                          (ad ? " ad" : ""));
    }
    void UpdateObjective(int icon, const std::string& heading, int completed, const std::string& line1,
                         const std::string& line2, const std::string& line3) override {
        std::string line =
            "objective " + std::to_string(icon) + " " + heading + " " + std::to_string(completed);
        // A line gets its " |" even when it is empty, which is why an objective without a third
        // line ends in a bare bar.
        for (const std::string* l : {&line1, &line2, &line3}) line += " |" + *l;
        calls_->push_back(line);
    }

    // A director of `island` (0: none) in the world's scene.
    static void Place(InventoryWorld& w, int island, std::vector<std::string>& calls) {
        // The director joins a scene that is already running, so call this before the slot change
        // whose calls are to be recorded.
        if (island) w.e().CreateObject("Director")->Add<DirectorLog>(island, calls);
    }

private:
    int island_;
    std::vector<std::string>* calls_;
};

}  // namespace campaign

// The step moves on only when it is 15 and the scene has the first island's director; one refresh
// then writes 16 and makes the three calls in this order. The other rows each break one condition
// and expect no change.
TEST(Slot, aRefreshWhileTheTutorialWaitsForTheCampfireMovesItOn) {
    struct Case {
        const char* name;
        int island;  // of the scene's director; 0: none
        int step;
        int stepAfter;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"waiting for the campfire", 1, 15, 16, {"panel 14", "panel 15", "tutorial popup 0"}},
        {"another step", 1, 14, 14, {}},
        {"no director", 0, 15, 15, {}},
        {"the second island's director", 2, 15, 15, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> calls;  // outlives the world, whose slots may still refresh
        InventoryWorld w;
        campaign::DirectorLog::Place(w, c.island, calls);
        // Written once the scene has loaded, so nothing that happens during the load can act on
        // this step.
        w.prefs().SetInt("ToturialLevel", c.step);
        w.slot("Hotbar", 3).Refresh();
        EXPECT_EQ(w.prefs().GetInt("ToturialLevel"), c.stepAfter);
        EXPECT_EQ(calls, c.calls);
    }
}

// Completion needs step 3, the four pieces in their own slots and WoodenClothWeared still at 0. It
// then writes step 4 and sets the flag to 1, and a flag of 1 stops the step from completing again.
TEST(Slot, theFourthLeatherPieceWornCompletesTheSecondIslandsClothesStep) {
    const std::vector<std::string> done = {
        "marker", "popup 3 4 GREAT JOB, FOLLOW THE POINTER LOCATION TO MEET WITH MASTER ad",
        "objective 3 Meet With Master 3 |Go to master base. Meet with master to get maps"
        " |before entering into tribe master camp, hide all your weapon. |"};
    struct Case {
        const char* name;
        int step;
        int weared;
        const char* feet;  // what the feet wear last
        int stepAfter;
        // Tells whether the director's calls are expected, not whether the step was written: the
        // last row reaches step 4 with no calls.
        bool completed;
        int island = 2;  // of the scene's director
    };
    const std::vector<Case> cases = {
        {"all four leather pieces", 3, 0, "Leather Boots", 4, true},
        {"boots missing", 3, 0, nullptr, 3, false},
        {"the wrong boots", 3, 0, "Leather Helmet", 3, false},
        {"another step", 2, 0, "Leather Boots", 2, false},
        {"already worn once", 3, 1, "Leather Boots", 3, false},
        // The step is written, but only the second island's director shows it.
        {"the first island's director", 3, 0, "Leather Boots", 4, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> calls;  // outlives the world, whose slots may still refresh
        InventoryWorld w;
        campaign::DirectorLog::Place(w, c.island, calls);
        w.prefs().SetInt("CurrentLevelIsland_2", c.step);
        w.prefs().SetInt("WoodenClothWeared", c.weared);
        // The feet are filled last so the call list can be checked while one piece is missing. Put
        // does not ask AllowsItem, so the wrong-boots row can offer a helmet to the feet.
        w.Put("Head Equipment", 0, "Leather Helmet");
        w.Put("Torso Equipment", 0, "Leather Chestplate");
        w.Put("Legs Equipment", 0, "Leather Leggings");
        EXPECT_TRUE(calls.empty()) << "three pieces are not enough";
        if (c.feet) w.Put("Feet Equipment", 0, c.feet);
        EXPECT_EQ(w.prefs().GetInt("CurrentLevelIsland_2"), c.stepAfter);
        // A final step of 4 doubles as the sign that the flag was written; otherwise it must keep
        // its starting value, such as 1 in the already-worn row.
        EXPECT_EQ(w.prefs().GetInt("WoodenClothWeared"), c.stepAfter == 4 ? 1 : c.weared);
        EXPECT_EQ(calls, c.completed ? done : std::vector<std::string>{});
    }
}
