/*
 * Follows crafting requests from payment to delivery. A request takes the ingredients of all its
 * units at once and becomes an entry at the back of the queue; the front entry alone counts down,
 * handing over one unit each time the recipe's duration has passed. Cancelling refunds the units
 * not yet made, and a full backpack makes units and refunds drop as pickups, except for a
 * placeable, which waits. Time moves only when a test steps the engine, mostly with the 5-second
 * Spike (2 Wood, 1 Stone) and the instant Twine (1 Leaves).
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory/QueueElement.h"
#include "platform/engine/ui/Button.h"
#include "platform/survival/ItemPickup.h"
#include "platform/survival/QueueContainer.h"
#include "tests/inventory/CraftingWorld.h"

namespace {

using castaway::QueueElement;
using crafttest::CraftingWorld;

// Fetches the container and its entries again on each call, because finished and cancelled entries
// disappear and the rest move up: entry(0) is whichever is in front now. Past the end entry()
// gives null and text() gives "(none)", but fill() needs an existing entry.
struct Queue {
    CraftingWorld& w;
    survival::QueueContainer& container() { return *w.Find<survival::QueueContainer>(); }
    QueueElement* entry(int i) {
        auto entries = container().Entries();
        return i < static_cast<int>(entries.size())
                   ? static_cast<QueueElement*>(entries[static_cast<std::size_t>(i)])
                   : nullptr;
    }
    std::string text(int i) {
        QueueElement* e = entry(i);
        return e && e->m_RemainedTime ? e->m_RemainedTime->text : "(none)";
    }
    float fill(int i) { return entry(i)->m_ProgressBar->fillAmount(); }
};

TEST(CraftingQueue, countsDownEachUnitAndTakesTheIngredientsAtOnce) {
    CraftingWorld w;
    Queue q{w};
    w.Give("Wood", 10);
    w.Give("Stone", 10);
    ASSERT_TRUE(w.Craft("Spike", 3));
    EXPECT_EQ(w.Count("Wood"), 4);  // 3 x 2, before any time passed
    EXPECT_EQ(w.Count("Stone"), 7);
    EXPECT_EQ(q.text(0), "5s (x3)");
    EXPECT_FLOAT_EQ(q.fill(0), 0);

    std::vector<std::string> seen{q.text(0)};
    float fillAtHalf = -1;
    // Three units take 15 seconds; the limit of 20 seconds' worth of frames ends the loop if the
    // queue never empties.
    for (int frame = 1; q.entry(0) && frame < 60 * 20; ++frame) {
        w.e().Step(1.0f / 60);
        // Frame 150 at 60 frames a second is 2.5 seconds, half of the first unit.
        if (frame == 150) fillAtHalf = q.fill(0);
        // The entry may have gone during this step, so it is looked up again before its text is
        // read. Only changes are recorded, which makes the result independent of how many frames a
        // label stays.
        if (q.entry(0) && q.text(0) != seen.back()) seen.push_back(q.text(0));
    }
    // When a unit arrives the count drops first and the time shows 0s, as in "0s (x2)"; the next
    // unit then starts at 5s. The last unit leaves no such label, since its entry is removed with
    // it.
    const std::vector<std::string> expected = {
        "5s (x3)", "4s (x3)", "3s (x3)", "2s (x3)", "1s (x3)", "0s (x2)", "5s (x2)", "4s (x2)", "3s (x2)",
        "2s (x2)", "1s (x2)", "0s (x1)", "5s (x1)", "4s (x1)", "3s (x1)", "2s (x1)", "1s (x1)"};
    EXPECT_EQ(seen, expected);
    EXPECT_NEAR(fillAtHalf, 0.5f, 0.01f);
    EXPECT_EQ(w.Count("Spike"), 3);
    EXPECT_EQ(q.container().Count(), 0);
}

TEST(CraftingQueue, barDropsToZeroWhenAUnitArrives) {
    CraftingWorld w;
    Queue q{w};
    w.Give("Wood", 4);
    w.Give("Stone", 2);
    ASSERT_TRUE(w.Craft("Spike", 2));
    float before = 0;
    while (w.Count("Spike") == 0) {
        // Read before the step, so after the loop it holds the fill from just before the unit
        // arrived.
        before = q.fill(0);
        w.e().Step(1.0f / 60);
    }
    EXPECT_GT(before, 0.99f);
    EXPECT_FLOAT_EQ(q.fill(0), 0);
    EXPECT_EQ(q.text(0), "0s (x1)");
}

TEST(CraftingQueue, cancellingGivesBackTheUnmadeUnitsAndKeepsTheMadeOnes) {
    CraftingWorld w;
    Queue q{w};
    w.Give("Wood", 10);
    w.Give("Stone", 10);
    ASSERT_TRUE(w.Craft("Spike", 3));
    w.e().RunSeconds(7.5);  // halfway through the second unit
    ASSERT_EQ(w.Count("Spike"), 1);
    q.entry(0)->CancelCrafting();
    // One Spike is finished and the half-made one counts as unmade, so two units come back in
    // full: 2 x 2 Wood and 2 x 1 Stone on top of the 4 and 7 left after paying.
    EXPECT_EQ(w.Count("Wood"), 4 + 4);
    EXPECT_EQ(w.Count("Stone"), 7 + 2);
    // Longer than the two cancelled units would have taken, to show that none of them still
    // arrives.
    w.e().RunSeconds(10);
    EXPECT_EQ(w.Count("Spike"), 1);
    EXPECT_EQ(q.container().Count(), 0);
}

TEST(CraftingQueue, cancelButtonOfAnEntryCancelsThatEntry) {
    CraftingWorld w;
    w.OpenInventory();
    Queue q{w};
    w.Give("Wood", 2);
    w.Give("Stone", 1);
    ASSERT_TRUE(w.Craft("Spike", 1));
    engine::Object* button = q.entry(0)->owner()->FindChild("CancelBTN");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->Get<engine::Button>()->Click());
    EXPECT_EQ(w.Count("Wood"), 2);
    EXPECT_EQ(w.Count("Stone"), 1);
    EXPECT_EQ(q.container().Count(), 0);
}

TEST(CraftingQueue, entryTakesTheIngredientsOnceAndWaitsForItsInitialization) {
    CraftingWorld w;
    Queue q{w};
    w.Give("Wood", 10);
    w.Give("Stone", 10);
    // A copy of the template set up by hand and not requested through CraftItem, so the test
    // itself decides when it is initialised and started.
    engine::Object* made = w.e().Clone(*q.container().m_QueueElementTemplate, w.At("PlayerCrafting"));
    made->SwitchOn(true);
    auto* entry = made->Get<QueueElement>();
    entry->StartCrafting();  // not initialised yet: ignored
    EXPECT_FALSE(entry->IsCrafting());
    entry->Initialize({w.def("Spike"), 2}, &w.backpack());
    // The second call must change nothing: the first took 2 x 2 Wood and 2 x 1 Stone, and the
    // amount stays at 2.
    entry->Initialize({w.def("Spike"), 3}, &w.backpack());
    EXPECT_EQ(w.Count("Wood"), 6);
    EXPECT_EQ(w.Count("Stone"), 8);
    EXPECT_EQ(entry->m_RemainedTime->text, "5s (x2)");
    EXPECT_EQ(entry->m_Icon->sprite, 40);
    entry->StartCrafting();
    w.e().RunSeconds(10.1);
    EXPECT_EQ(w.Count("Spike"), 2);
}

TEST(CraftingQueue, zeroDurationRecipeMakesEveryUnitInTheFirstFrameOfItsRun) {
    CraftingWorld w;
    w.Give("Leaves", 4);
    ASSERT_TRUE(w.Craft("Twine", 4));
    // No step is run after the request, so all four units have to arrive while it is being
    // handled.
    EXPECT_EQ(w.Count("Twine"), 4);
    EXPECT_EQ(w.Count("Leaves"), 0);
}

TEST(CraftingQueue, runsOneEntryAtATimeInTheOrderAsked) {
    CraftingWorld w;
    Queue q{w};
    w.Give("Wood", 4);
    w.Give("Stone", 2);
    w.Give("Leaves", 1);
    ASSERT_TRUE(w.Craft("Spike", 1));
    ASSERT_TRUE(w.Craft("Spike", 1));
    ASSERT_TRUE(w.Craft("Twine", 1));  // instant, but it waits its turn
    EXPECT_EQ(w.Count("Twine"), 0);
    w.e().RunSeconds(3);
    EXPECT_EQ(q.text(1), "5s (x1)");  // still waiting
    EXPECT_TRUE(q.entry(0)->IsCrafting());
    EXPECT_FALSE(q.entry(1)->IsCrafting());
    w.e().RunSeconds(2.1);
    EXPECT_EQ(w.Count("Spike"), 1);
    // The finished entry has left the queue, so this is the second Spike, which was entry(1)
    // above.
    EXPECT_TRUE(q.entry(0)->IsCrafting());
    // Ends the second Spike at about 10 seconds; the Twine behind it needs no time of its own and
    // arrives in the same stretch.
    w.e().RunSeconds(5.1);
    EXPECT_EQ(w.Count("Spike"), 2);
    EXPECT_EQ(w.Count("Twine"), 1);
    EXPECT_EQ(q.container().Count(), 0);
}

TEST(CraftingQueue, goesOnWhileTheCraftingWindowIsSwitchedOff) {
    CraftingWorld w;
    w.Give("Wood", 4);
    w.Give("Stone", 2);
    ASSERT_TRUE(w.Craft("Spike", 1));
    ASSERT_TRUE(w.Craft("Spike", 1));
    w.At("PlayerCrafting")->SwitchOn(false);
    w.e().RunSeconds(10.2);
    EXPECT_EQ(w.Count("Spike"), 2);
}

TEST(CraftingQueue, cancellingTheRunningEntryStartsTheNext) {
    CraftingWorld w;
    Queue q{w};
    w.Give("Wood", 4);
    w.Give("Stone", 2);
    ASSERT_TRUE(w.Craft("Spike", 1));
    ASSERT_TRUE(w.Craft("Spike", 1));
    q.entry(0)->CancelCrafting();
    // The second entry has moved to the front and must be running already, without waiting for a
    // step.
    EXPECT_TRUE(q.entry(0)->IsCrafting());
    w.e().RunSeconds(5.1);
    EXPECT_EQ(w.Count("Spike"), 1);
}

TEST(CraftingQueue, newestEntryIsDrawnFirstAndAFullQueueRefuses) {
    CraftingWorld w;
    Queue q{w};
    // Enough for one Twine, so the refusal below can only come from the full queue and not from a
    // missing ingredient.
    w.Give("Leaves", 1);
    w.Give("Wood", 30);
    w.Give("Stone", 30);
    const int max = q.container().m_MaxQueueLength;
    for (int i = 0; i < max; ++i) ASSERT_TRUE(w.Craft("Spike", 1)) << i;
    engine::Object* area = w.At("PlayerCrafting/CraftingMenu/Queue/Area");
    // The drawn order is the reverse of the queue's: the entry added last is the first child.
    EXPECT_EQ(area->GetChild(0), q.entry(max - 1)->owner());
    EXPECT_FALSE(w.Craft("Twine", 1));
    EXPECT_EQ(w.Count("Leaves"), 1);
    EXPECT_TRUE(w.e().log.Contains("The crafting queue is full"));
}

TEST(CraftingQueue, refusesWhatTheBackpackCannotPayFor) {
    CraftingWorld w;
    Queue q{w};
    w.Give("Wood", 3);
    EXPECT_FALSE(w.Craft("Spike", 1));     // no stone
    EXPECT_FALSE(w.Craft("Revolver", 1));  // found, never made
    EXPECT_EQ(w.Count("Wood"), 3);
    EXPECT_EQ(q.container().Count(), 0);
}

// Fills the backpack so that nothing more goes in, with 30 Wood and 30 Stone in the last slots.
void FillBackpack(CraftingWorld& w) {
    w.Give("Wood", 30);
    w.Give("Stone", 30);
    // Leather stacks to 20, so this takes 22 slots; with one each for Wood and Stone the 24 slots
    // of the backpack are full.
    w.Give("Leather", 20 * 22);
}

TEST(CraftingQueue, unitWithoutRoomInTheBackpackIsDroppedBesideThePlayer) {
    CraftingWorld w;
    FillBackpack(w);
    // Paying leaves 28 Wood and 29 Stone, so both stacks keep their slots and no room appears for
    // the Spike.
    ASSERT_TRUE(w.Craft("Spike", 1));
    w.e().RunSeconds(5.1);
    EXPECT_EQ(w.Count("Spike"), 0);
    auto pickups = w.e().FindAllOfType<survival::ItemPickup>();
    ASSERT_EQ(pickups.size(), 1u);
    EXPECT_EQ(pickups[0]->HeldItemName(), "Spike");
    EXPECT_EQ(pickups[0]->HeldCount(), 1);
}

TEST(CraftingQueue, refundWithoutRoomIsDroppedBesideThePlayer) {
    CraftingWorld w;
    Queue q{w};
    w.Give("Wood", 6);
    w.Give("Stone", 3);
    ASSERT_TRUE(w.Craft("Spike", 3));  // the backpack is empty again
    w.Give("Leather", 20 * 24);
    q.entry(0)->CancelCrafting();
    int wood = 0, stone = 0;
    // Adds up all pickups, because only the totals matter and not how many piles the refund is
    // split into.
    for (auto* p : w.e().FindAllOfType<survival::ItemPickup>()) {
        if (p->HeldItemName() == "Wood") wood += p->HeldCount();
        if (p->HeldItemName() == "Stone") stone += p->HeldCount();
    }
    EXPECT_EQ(wood, 6);
    EXPECT_EQ(stone, 3);
}

TEST(CraftingQueue, placeableWithoutRoomWaitsInTheQueueUntilThereIsRoom) {
    CraftingWorld w;
    Queue q{w};
    w.Give("Wood", 30);
    w.Give("Stone", 30);
    w.Give("Leaves", 2);
    w.Give("Leather", 20 * 21);
    ASSERT_TRUE(w.Craft("Campfire", 1));  // takes the leaves: one slot frees up...
    w.Give("Leather", 20);                // ...and is filled again
    w.e().RunSeconds(6.5);
    EXPECT_EQ(w.Count("Campfire"), 0);
    // Finished but not delivered: the time has run out while the unit still counts as unmade.
    EXPECT_EQ(q.text(0), "0s (x1)");
    EXPECT_TRUE(w.e().log.Contains("No room for Campfire"));
    // Frees exactly one slot. A single step is then enough, so the waiting entry has to keep
    // trying without being asked again.
    w.inventory().RemoveItems("Leather", 20);
    w.e().Step();
    EXPECT_EQ(w.Count("Campfire"), 1);
    EXPECT_EQ(q.container().Count(), 0);
}

}  // namespace
