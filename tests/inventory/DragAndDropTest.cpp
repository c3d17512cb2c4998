/*
 * Plays pointer events on inventory slots by hand and checks where the dragged item ends up. A
 * press and a begin-drag on a slot start the drag, the object hovered at its end decides the
 * outcome, and the scene's single drag handler keeps the item in between. A release outside every
 * slot leaves the item with that handler until the drop question is confirmed, cancelled or cut
 * short by closing the inventory. Tests and table cases build their own InventoryWorld, so nothing
 * carries over between them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "inventory/Slot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/survival/ItemDragHandler.h"
#include "platform/survival/ItemPickup.h"
#include "tests/inventory/InventoryWorld.h"

namespace {

using invtest::InventoryWorld;

// Names one slot by its collection and its index there, counted from 0.
struct Place {
    std::string collection;
    int slot;
};

// Presses on a slot, drags and lets go over `target` (null: outside every slot).
void DragTo(InventoryWorld& w, const Place& from, engine::Object* target, bool split = false) {
    // One event object goes through all five handlers in the order a real drag would send them.
    // The calls are made even when no drag can start, so the slot has to cope with the later ones
    // too.
    auto& source = w.slot(from.collection, from.slot);
    survival::PointerEventData data;
    data.hovered = source.owner();
    // Has to be set before OnBeginDrag, where the stack is divided.
    data.splitKeyHeld = split;
    source.OnPointerDown(data);
    source.OnBeginDrag(data);
    // Changed only after the drag has begun on the source. OnEndDrag reads the target from here.
    data.hovered = target;
    data.position = {40, 30};
    source.OnDrag(data);
    source.OnEndDrag(data);
    source.OnPointerUp(data);
}

// The result is dereferenced unchecked, so the world must contain a handler.
survival::ItemDragHandler& Handler(InventoryWorld& w) {
    return *w.e().FindOfType<survival::ItemDragHandler>();
}

// Each case fills some slots, makes one drag and compares the slots listed in its last field.
// Slots that are not listed are not checked.
TEST(DragAndDrop, movesItemsBetweenSlotsAsEachOutcomeSays) {
    struct Case {
        const char* name;
        std::function<void(InventoryWorld&)> setup;
        Place from;
        Place to;
        bool split;
        std::vector<std::pair<Place, std::string>> after;
    };
    const std::vector<Case> cases = {
        {"into an empty slot",
         [](auto& w) { w.Put("Inventory", 0, "Axe"); },
         {"Inventory", 0},
         {"Hotbar", 3},
         false,
         {{{"Inventory", 0}, "empty"}, {{"Hotbar", 3}, "Axe x1"}}},
        {"refused by the target goes back to the empty source",
         [](auto& w) { w.Put("Inventory", 0, "Stone", 4); },
         {"Inventory", 0},
         {"Head Equipment", 0},
         false,
         {{{"Inventory", 0}, "Stone x4"}, {{"Head Equipment", 0}, "empty"}}},
        {"refused after a split goes back into the source's collection",
         [](auto& w) { w.Put("Inventory", 0, "Stone", 4); },
         {"Inventory", 0},
         {"Head Equipment", 0},
         true,
         {{{"Inventory", 0}, "Stone x4"}, {{"Inventory", 1}, "empty"}}},
        {"onto the same item: what fits stacks, the rest returns to the source",
         [](auto& w) {
             // A stack of Wood holds 30, so 5 of the 20 fit on top of the 25 and 15 return to the
             // source slot.
             w.Put("Inventory", 0, "Wood", 20);
             w.Put("Hotbar", 1, "Wood", 25);
         },
         {"Inventory", 0},
         {"Hotbar", 1},
         false,
         {{{"Hotbar", 1}, "Wood x30"}, {{"Inventory", 0}, "Wood x15"}}},
        {"onto the same item after a split: the rest goes into the target's collection",
         [](auto& w) {
             // The split carries 10 and leaves 10 behind. Of those carried, 5 fill the target to
             // 30, and the other 5 go to the first free hotbar slot, which is 0.
             w.Put("Inventory", 0, "Wood", 20);
             w.Put("Hotbar", 1, "Wood", 25);
         },
         {"Inventory", 0},
         {"Hotbar", 1},
         true,
         {{{"Hotbar", 1}, "Wood x30"}, {{"Hotbar", 0}, "Wood x5"}, {{"Inventory", 0}, "Wood x10"}}},
        {"onto another item: swapped",
         [](auto& w) {
             // Both slots accept the other's item, so the two simply change places.
             w.Put("Inventory", 0, "Axe");
             w.Put("Hotbar", 0, "Torch");
         },
         {"Inventory", 0},
         {"Hotbar", 0},
         false,
         {{{"Inventory", 0}, "Torch x1"}, {{"Hotbar", 0}, "Axe x1"}}},
        {"onto a full stack of the same item: swapped",
         [](auto& w) {
             // Nothing fits on a stack of 30, so the same item is treated like a different one and
             // the stacks change places.
             w.Put("Inventory", 0, "Wood", 10);
             w.Put("Inventory", 1, "Wood", 30);
         },
         {"Inventory", 0},
         {"Inventory", 1},
         false,
         {{{"Inventory", 0}, "Wood x30"}, {{"Inventory", 1}, "Wood x10"}}},
        {"onto an item the source slot cannot take: goes back",
         [](auto& w) {
             // A swap needs both sides to agree. The head slot refuses Stone, so neither item
             // moves.
             w.Put("Head Equipment", 0, "Leather Helmet");
             w.Put("Inventory", 2, "Stone", 3);
         },
         {"Head Equipment", 0},
         {"Inventory", 2},
         false,
         {{{"Head Equipment", 0}, "Leather Helmet x1"}, {{"Inventory", 2}, "Stone x3"}}},
        {"onto another item after a split: added into the source's collection",
         [](auto& w) {
             // Swapping would need an empty source slot, but the rest of the stack is still there.
             // The split-off part is added to the collection instead and merges into slot 0,
             // giving 6 again, and the empty slot 1 shows that no second stack was made.
             w.Put("Inventory", 0, "Stone", 6);
             w.Put("Inventory", 5, "Axe");
         },
         {"Inventory", 0},
         {"Inventory", 5},
         true,
         {{{"Inventory", 0}, "Stone x6"}, {{"Inventory", 5}, "Axe x1"}, {{"Inventory", 1}, "empty"}}},
        {"onto its own slot: stays",
         [](auto& w) { w.Put("Inventory", 4, "Bow"); },
         {"Inventory", 4},
         {"Inventory", 4},
         false,
         {{{"Inventory", 4}, "Bow x1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InventoryWorld w;
        // A drag starts only while the inventory is open, so this has to come before DragTo.
        ASSERT_TRUE(w.Request(survival::InventoryState::Normal));
        c.setup(w);
        DragTo(w, c.from, w.slot(c.to.collection, c.to.slot).owner(), c.split);
        for (const auto& [place, holds] : c.after)
            EXPECT_EQ(w.Holds(place.collection, place.slot), holds) << place.collection << " " << place.slot;
        EXPECT_FALSE(Handler(w).IsDragging());
        w.e().Step();
        // The slots of the collections add up to 46. The look that follows the pointer is a slot
        // as well, so a leftover one would make it 47.
        EXPECT_EQ(w.e().FindAllOfType<castaway::Slot>(true).size(), 24u + 6u + 4u + 12u)
            << "the drag copy is gone";
    }
}

// Both refusals have to hold at the start of the drag, since DragTo sends the remaining events
// regardless.
TEST(DragAndDrop, noDragWhileTheInventoryIsClosedOrFromAnEmptySlot) {
    InventoryWorld w;
    w.e().RunSeconds(0.6);
    w.Put("Hotbar", 0, "Axe");
    DragTo(w, {"Hotbar", 0}, w.slot("Hotbar", 1).owner());
    EXPECT_EQ(w.Holds("Hotbar", 0), "Axe x1") << "closed inventory";
    ASSERT_TRUE(w.Request(survival::InventoryState::Normal));
    // Slot 3 was never filled, so there is nothing to pick up even though the inventory is now
    // open.
    DragTo(w, {"Hotbar", 3}, w.slot("Hotbar", 1).owner());
    EXPECT_FALSE(Handler(w).IsDragging());
    EXPECT_EQ(w.Holds("Hotbar", 1), "empty");
}

TEST(DragAndDrop, aSlotWithoutHolderIsReportedAndTheItemReturns) {
    InventoryWorld w;
    ASSERT_TRUE(w.Request(survival::InventoryState::Normal));
    w.Put("Inventory", 0, "Torch");
    // A slot cloned straight from the prefab belongs to no collection, so the drop finds a slot
    // but no holder to put the item into.
    engine::Object* loose = w.e().Clone(*w.e().prefabs().Get("inventory-slot"));
    DragTo(w, {"Inventory", 0}, loose);
    EXPECT_TRUE(
        w.e().log.Contains("You tried to drop an item over a Slot which is not linked with any holder."));
    EXPECT_EQ(w.Holds("Inventory", 0), "Torch x1");
}

TEST(DragAndDrop, outsideTheGuiAsksAndTheAnswerDecides) {
    struct Case {
        const char* name;
        const char* item;
        bool confirm;
        bool inWorld;
        int backAt;  // the backpack slot it returns to when it stays
    };
    // The Axe can be dropped and the Campfire cannot. A cancelled Axe goes back to slot 7 where it
    // came from, while the Campfire is added anew and lands in the first free slot, 0. The -1 is
    // never looked up, because that case takes its item from the pickup.
    const std::vector<Case> cases = {
        {"cancel returns it unchanged to its slot", "Axe", false, false, 7},
        {"confirm drops it into the world", "Axe", true, true, -1},
        {"confirm of what cannot be dropped adds it back into the backpack", "Campfire", true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InventoryWorld w;
        ASSERT_TRUE(w.Request(survival::InventoryState::Normal));
        auto record = w.Put("Inventory", 7, c.item);
        // Gives the record a recognisable value, so the check at the end can tell that its
        // properties came along. Items without durability skip both steps.
        if (record->HasProperty("Durability")) record->SetPropertyValue("Durability", 17);
        // A null target stands for a release outside the GUI, which opens the question instead of
        // ending the matter.
        DragTo(w, {"Inventory", 7}, nullptr);
        engine::Object* popup = w.e().FindByPath("/Player/Canvas/DropPopup");
        ASSERT_TRUE(popup);
        EXPECT_TRUE(popup->isOn());
        EXPECT_TRUE(Handler(w).IsAwaitingDrop());
        EXPECT_EQ(w.Holds("Inventory", 7), "empty") << "held by the drag meanwhile";
        if (c.confirm)
            Handler(w).ConfirmDrop();
        else
            Handler(w).CancelDrop();
        EXPECT_FALSE(popup->isOn());
        auto pickups = w.e().FindAllOfType<survival::ItemPickup>();
        EXPECT_EQ(pickups.size(), c.inWorld ? 1u : 0u);
        // Looks for the item where this case expects it: in the only pickup in the world or in the
        // backpack slot.
        survival::ItemRecord::Ptr kept = c.inWorld ? pickups[0]->Item() : w.item("Inventory", c.backAt);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->Name(), c.item);
        EXPECT_EQ(kept->CurrentInStack(), 1);
        // Leaves out the Campfire, the one case with slot 0, because it is added back to the
        // collection rather than returned. In the other two the very same record object must
        // arrive.
        if (c.backAt != 0) {
            EXPECT_EQ(kept, record) << "the same record travels";
        }
        if (record->HasProperty("Durability")) {
            EXPECT_EQ(kept->GetProperty("Durability")->Current, 17);
        }
    }
}

// Closing works as a cancel: the item returns to its own hotbar slot and the handler no longer
// waits for an answer.
TEST(DragAndDrop, closingTheInventoryMidDropPutsTheItemBack) {
    InventoryWorld w;
    ASSERT_TRUE(w.Request(survival::InventoryState::Normal));
    w.Put("Hotbar", 2, "Hatchet");
    DragTo(w, {"Hotbar", 2}, nullptr);
    ASSERT_TRUE(Handler(w).IsAwaitingDrop());
    ASSERT_TRUE(w.Request(survival::InventoryState::Closed));
    EXPECT_EQ(w.Holds("Hotbar", 2), "Hatchet x1");
    EXPECT_FALSE(Handler(w).IsAwaitingDrop());
}

// Stops after OnBeginDrag and never sends the end of the drag, so the close or the death has to
// finish it.
TEST(DragAndDrop, aStackPutBackByACloseOrADeathMidDragIsSaved) {
    for (bool death : {false, true}) {
        SCOPED_TRACE(death ? "death mid-drag" : "close mid-drag");
        InventoryWorld w;
        ASSERT_TRUE(w.Request(survival::InventoryState::Normal));
        w.Put("Inventory", 4, "Wood", 6);
        auto& source = w.slot("Inventory", 4);
        survival::PointerEventData data;
        data.hovered = source.owner();
        source.OnPointerDown(data);
        source.OnBeginDrag(data);
        ASSERT_TRUE(Handler(w).IsDragging());
        if (death)
            w.player().Death.Send();
        else
            ASSERT_TRUE(w.Request(survival::InventoryState::Closed));
        EXPECT_FALSE(Handler(w).IsDragging());
        // The whole stack had left its slot for the drag. The saved data can list one entry of 6
        // Wood only if the stack was put back before the inventory was written.
        EXPECT_EQ(w.prefs().GetInt("InventorytotalItem"), 1);
        EXPECT_EQ(w.prefs().GetString("InventoryItemName0"), "Wood");
        EXPECT_EQ(w.prefs().GetInt("InventoryItemQuantity0"), 6);
    }
}

TEST(DragAndDrop, aReleaseOverTheSameSlotKeepsItsLookAndSelection) {
    InventoryWorld w;
    ASSERT_TRUE(w.Request(survival::InventoryState::Normal));
    w.Put("Inventory", 1, "Bow");
    // The cast gives access to the look, which the base slot type does not offer here, and throws
    // if the world holds another kind of slot.
    auto& slot = dynamic_cast<castaway::Slot&>(w.slot("Inventory", 1));
    slot.OnSelect({slot.owner()});
    DragTo(w, {"Inventory", 1}, slot.owner());
    EXPECT_EQ(slot.LookName(), "selected");
    EXPECT_TRUE(slot.isSelected());

    // This time the Bow moves to slot 2, so the source loses both its item and its selection.
    DragTo(w, {"Inventory", 1}, w.slot("Inventory", 2).owner());
    EXPECT_FALSE(slot.isSelected()) << "a release elsewhere clears the selection";
    EXPECT_EQ(slot.LookName(), "disabled") << "the slot is empty now";
}

TEST(DragAndDrop, aFilledSlotKeepsItsSelectionWhileThePointerIsOverTheInspector) {
    InventoryWorld w;
    ASSERT_TRUE(w.Request(survival::InventoryState::Normal));
    w.Put("Inventory", 0, "Axe");
    auto& slot = dynamic_cast<castaway::Slot&>(w.slot("Inventory", 0));
    int deselected = 0;
    // Counts deselect events for as long as this connection is kept.
    const engine::Connection listening = slot.E_Deselect.Connect(
        [&](const survival::SelectionEventData&, survival::SlotBase&) { ++deselected; });
    slot.OnSelect({slot.owner()});
    engine::Object* inspector = w.e().FindByPath("/Player/Canvas/InventoryPanel/Inspector");
    ASSERT_TRUE(inspector);
    // Leaves the event system without a selection, so that the slot found selected after the step
    // must have been selected again.
    engine::EventSystem::Find(w.e())->Select(nullptr);
    // The event names the object now under the pointer. With the inspector there, the slot holds
    // back its deselect event and takes the selection back on the next step.
    slot.OnDeselect({inspector});
    EXPECT_EQ(deselected, 0);
    w.e().Step();
    EXPECT_TRUE(slot.isSelected()) << "selected again a frame later";
    // With nothing under the pointer the slot gives up its selection at once and raises the event.
    slot.OnDeselect({nullptr});
    EXPECT_EQ(deselected, 1);
    EXPECT_FALSE(slot.isSelected());
}

}  // namespace
