/*
 * Gives scenario scripts commands that add, drag, drop and wear items, open and close the
 * inventory, hurt the player, and check or print the outcome. A handler receives the whole command
 * line as words, checks its shape, finds the scene objects it needs, and only then acts, so a
 * malformed line changes nothing. Returning false goes with a reason in the error text, while a
 * refused open, close or hit is merely printed and the command still succeeds. Drag and drop share
 * one simulated pointer gesture, which requires the scene's drag handler to be idle when it
 * starts.
 */
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandSets.h"
#include "app/CommandWords.h"
#include "app/ScenarioRunner.h"
#include "inventory/CharacterEquipment.h"
#include "inventory/InventoryController.h"
#include "inventory/PlayerEventHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Value.h"
#include "platform/survival/GuiController.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/ItemDragHandler.h"
#include "platform/survival/ItemHolderBase.h"
#include "platform/survival/SlotBase.h"

namespace castaway {

namespace {

// Like the other Need helpers, it reports failure by its return value and fills in the error, so a
// caller can return false at once without writing a message of its own.
InventoryController* NeedInventory(ScenarioRunner& r, std::string& error) {
    InventoryController* c = InventoryController::Find(r.engine());
    if (!c) error = "there is no inventory controller in the scene";
    return c;
}

// True when the item database knows the name; else says so.
bool NeedItem(InventoryController& c, const std::string& item, std::string& error) {
    // A controller without a database gives the same answer as an unknown name, so the lookup
    // never goes through a null pointer.
    if (c.Database() && c.Database()->GetItemByName(item)) return true;
    error = "no item named \"" + item + "\"";
    return false;
}

// Resolves a collection name and a slot number in that order, so the error names the first thing
// that is wrong: the collection, the number's form, or a slot the collection does not have. Null
// means the error is set.
survival::SlotBase* NeedSlot(engine::Engine& e, const std::string& collection, const std::string& index,
                             std::string& error) {
    survival::ItemCollection* c = survival::ItemCollectionRegistry::Find(e, collection);
    // The comma expression assigns the error first and then yields nullptr as the returned value;
    // the handlers below use the same form with false.
    if (!c) return error = "no collection named \"" + collection + "\"", nullptr;
    int k = 0;
    if (!NeedInt(index, k, error)) return nullptr;
    survival::SlotBase* s = c->GetSlot(k);
    if (!s) error = "collection \"" + collection + "\" has no slot " + index;
    return s;
}

survival::ItemDragHandler* NeedDragHandler(engine::Engine& e, std::string& error) {
    auto* h = e.FindOfType<survival::ItemDragHandler>();
    if (!h) error = "there is no item drag handler in the scene";
    return h;
}

// One text form for a slot, shared by the printout and by the failure messages of `expect slot`. A
// stack of one with 80 of 100 durability left reads "NAME x1 (Durability 80/100)"; an item without
// that property ends after the count.
std::string Describe(const survival::SlotBase& s) {
    auto item = s.CurrentItem();
    if (!item) return "empty";
    std::string text = item->Name() + " x" + std::to_string(item->CurrentInStack());
    if (const auto* d = item->GetProperty("Durability"))
        text +=
            " (Durability " + engine::FormatNumber(d->Current) + "/" + engine::FormatNumber(d->Default) + ")";
    return text;
}

// A drag from one slot, released over `target` (null: outside every slot), as the pointer would.
bool DragFrom(engine::Engine& e, survival::SlotBase& source, engine::Object* target, bool split,
              std::string& error) {
    survival::ItemDragHandler* handler = NeedDragHandler(e, error);
    if (!handler) return false;
    // A second gesture on top of a running one would mix two sources in the same handler, so it is
    // refused before any event is sent.
    if (handler->IsDragging()) return error = "an item is already being dragged", false;
    survival::PointerEventData data;
    data.hovered = source.owner();
    data.splitKeyHeld = split;
    source.OnPointerDown(data);
    source.OnBeginDrag(data);
    // Beginning a drag is a request the slot may ignore, and the handler's state is the only sign
    // of it. The pointer is released before failing so that the press already sent does not stay
    // unanswered.
    if (!handler->IsDragging()) {
        source.OnPointerUp(data);
        return error = "the drag did not start (is the inventory open and the slot full?)", false;
    }
    // The hovered object changes only now: the press and the drag's start had to land on the
    // source, while the release has to land on the target. Null here is what makes the release
    // count as outside every slot.
    data.hovered = target;
    data.position = {10, 10};
    // The order is that of a real pointer: move, end of the drag, then button up. The same event
    // data goes through all of them, so the split key stays as it was at the press.
    source.OnDrag(data);
    source.OnEndDrag(data);
    source.OnPointerUp(data);
    return true;
}

// Checks the count, the item and the collection before touching anything, then leaves the stacking
// to the controller and reports what it did.
bool Add(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 4, 5, "inventory add ITEM COUNT [COLLECTION]", error)) return false;
    InventoryController* c = NeedInventory(r, error);
    int count = 0;
    // The controller is tested first, so a missing one is reported before a bad number is looked
    // at.
    if (!c || !NeedInt(w[3], count, error)) return false;
    if (count < 1) return error = "inventory add takes a count of at least 1, not " + w[3], false;
    std::string collection = w.size() > 4 ? w[4] : "Inventory";
    // A misspelt name must not read as "nothing fitted".
    if (!NeedItem(*c, w[2], error)) return false;
    // Checked here so that a wrong collection name is an error too, and a printed count of 0 is
    // left to describe an add that was really tried.
    if (!survival::ItemCollectionRegistry::Find(r.engine(), collection))
        return error = "no collection named \"" + collection + "\"", false;
    int added = 0;
    // The count that went in comes back through `added`. A partial add is no failure: if 6 of 10
    // fit, the line says "added 6" and the command succeeds, so a script that cares must follow it
    // with an expect command.
    c->AddItemToCollection(w[2], count, collection, added);
    r.out() << "added " << added << " " << w[2] << " to " << collection << "\n";
    return true;
}

// Serves both commands, told apart by `open`. A refusal is printed, not returned as an error; a
// script asserts the resulting state with `expect inventory`.
bool SetState(ScenarioRunner& r, const Words& w, bool open, std::string& error) {
    if (!Usage(w, 2, 2, open ? "inventory open" : "inventory close", error)) return false;
    InventoryController* c = NeedInventory(r, error);
    if (!c) return false;
    bool accepted =
        c->SetState.Try(open ? survival::InventoryState::Normal : survival::InventoryState::Closed);
    r.out() << "inventory " << (open ? "open" : "close") << ": " << (accepted ? "accepted" : "refused")
            << "\n";
    return true;
}

// The target takes one word ("outside") or two (collection and slot), so the place of the optional
// "split" moves. `next` holds its index: in "drag A 0 outside split" it is 4, in "drag A 0 B 2
// split" it is 5.
bool Drag(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 4, 6, "drag COLLECTION SLOT (COLLECTION SLOT | outside) [split]", error)) return false;
    survival::SlotBase* from = NeedSlot(r.engine(), w[1], w[2], error);
    if (!from) return false;
    engine::Object* target = nullptr;
    std::size_t next = 4;
    if (w[3] != "outside") {
        if (w.size() < 5)
            return error = "usage: drag COLLECTION SLOT (COLLECTION SLOT | outside) [split]", false;
        survival::SlotBase* to = NeedSlot(r.engine(), w[3], w[4], error);
        if (!to) return false;
        // The gesture compares nothing itself; it only needs the object under the pointer, which
        // for a slot is its owner.
        target = to->owner();
        next = 5;
    }
    bool split = false;
    if (w.size() > next) {
        if (w[next] != "split") return error = "expected \"split\", found \"" + w[next] + "\"", false;
        split = true;
    }
    return DragFrom(r.engine(), *from, target, split, error);
}

bool Drop(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 4, 4, "drop COLLECTION SLOT confirm|cancel", error)) return false;
    // The answer is checked before the drag, since a bad word found afterwards would leave the
    // popup open and waiting.
    if (w[3] != "confirm" && w[3] != "cancel") return error = "drop ends with confirm or cancel", false;
    survival::SlotBase* from = NeedSlot(r.engine(), w[1], w[2], error);
    if (!from || !DragFrom(r.engine(), *from, nullptr, false, error)) return false;
    // No null check is needed: DragFrom has just succeeded, and it fails when there is no handler.
    survival::ItemDragHandler* handler = NeedDragHandler(r.engine(), error);
    if (!handler->IsAwaitingDrop()) return error = "the drop popup did not open", false;
    if (w[3] == "confirm")
        handler->ConfirmDrop();
    else
        handler->CancelDrop();
    return true;
}

bool Equip(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 2, 2, "equip ITEM", error)) return false;
    auto* body = r.engine().FindOfType<CharacterEquipment>(true);
    if (!body) return error = "there is no player's body (CharacterEquipment) in the scene", false;
    // Wear returns the name of where the item went, and an empty name stands for failure, with the
    // reason passed on through `error`.
    std::string wornIn = body->Wear(w[1], error);
    if (wornIn.empty()) return false;
    r.out() << "wearing " << w[1] << " in " << wornIn << "\n";
    return true;
}

// Handles both player commands and tells them apart by the second word.
bool Player(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 2, 3, "player hit DAMAGE | player die", error)) return false;
    PlayerEventHandler* p = PlayerEventHandler::Find(r.engine());
    if (!p) return error = "there is no player hub", false;
    if (w[1] == "die") {
        p->Death.Send();
        return true;
    }
    int damage = 0;
    // Two failures meet here. A wrong shape leaves the error empty and gets the usage line, while
    // a bad number keeps the message NeedInt wrote. This relies on `error` being empty when the
    // handler is called.
    if (w[1] != "hit" || w.size() != 3 || !NeedInt(w[2], damage, error))
        return error = error.empty() ? "usage: player hit DAMAGE | player die" : error, false;
    // Damage is a negative health change: "player hit 25" sends -25. A refused hit still succeeds
    // as a command, and the health printed after it shows the effect.
    bool took = p->ChangeHealth.Try(survival::HealthEventData(-static_cast<float>(damage)));
    r.out() << "hit for " << damage << ": " << (took ? "taken" : "refused") << ", health "
            << engine::FormatNumber(p->Health.Get()) << "\n";
    return true;
}

bool ExpectSlot(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 5, 7, "expect slot COLLECTION SLOT (ITEM COUNT [DURABILITY] | empty)", error)) return false;
    survival::SlotBase* s = NeedSlot(r.engine(), w[2], w[3], error);
    if (!s) return false;
    std::string found = Describe(*s);
    // "empty" has its special meaning only as the last of five words; with a count after it, it is
    // compared as an item name.
    if (w[4] == "empty" && w.size() == 5) {
        if (s->HasItem()) return error = "slot " + w[3] + " of " + w[2] + " holds " + found, false;
        return true;
    }
    if (w.size() < 6)
        return error = "usage: expect slot COLLECTION SLOT (ITEM COUNT [DURABILITY] | empty)", false;
    int count = 0;
    if (!NeedInt(w[5], count, error)) return false;
    auto item = s->CurrentItem();
    bool match = item && item->Name() == w[4] && item->CurrentInStack() == count;
    if (match && w.size() == 7) {
        const auto* d = item->GetProperty("Durability");
        // Durability is compared as text, so the script must write the number the way FormatNumber
        // prints it, which is the form `print inventory` shows.
        match = d && engine::FormatNumber(d->Current) == w[6];
    }
    if (!match) {
        error = "slot " + w[3] + " of " + w[2] + ": expected " + w[4] + " x" + w[5] +
                (w.size() == 7 ? " (Durability " + w[6] + ")" : "") + ", found " + found;
        return false;
    }
    return true;
}

bool ExpectCount(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 4, 4, "expect count ITEM N", error)) return false;
    InventoryController* c = NeedInventory(r, error);
    int n = 0;
    // The item name is verified as well, because a misspelt one would otherwise satisfy "expect
    // count NAME 0". The count must match exactly, not at least.
    if (!c || !NeedInt(w[3], n, error) || !NeedItem(*c, w[2], error)) return false;
    int found = c->GetItemCount(w[2]);
    if (found != n)
        return error = "backpack holds " + std::to_string(found) + " " + w[2] + ", expected " + w[3], false;
    return true;
}

bool ExpectInventory(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 3, 3, "expect inventory open|closed", error)) return false;
    if (w[2] != "open" && w[2] != "closed") return error = "expect inventory open|closed", false;
    InventoryController* c = NeedInventory(r, error);
    if (!c) return false;
    bool closed = c->IsClosed();
    // Fails when the two truths differ: a closed inventory with the word "open" gives true against
    // false, and the message states the actual state.
    if (closed != (w[2] == "closed"))
        return error = std::string("the inventory is ") + (closed ? "closed" : "open"), false;
    return true;
}

bool PrintInventory(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 2, 2, "print inventory", error)) return false;
    InventoryController* c = NeedInventory(r, error);
    if (!c) return false;
    auto& out = r.out();
    out << "inventory " << (c->IsClosed() ? "closed" : "open") << "\n";
    // Empty slots are skipped but the others keep their own numbers, so a line can read "0 NAME
    // x5, 3 NAME x1". `any` picks the separator and, if still false at the end, prints "empty".
    for (survival::ItemCollection* col : survival::ItemCollectionRegistry::All(r.engine())) {
        out << "  " << col->Name() << ":";
        bool any = false;
        auto slots = col->Slots();
        for (std::size_t k = 0; k < slots.size(); ++k)
            if (slots[k]->HasItem()) {
                out << (any ? ", " : " ") << k << " " << Describe(*slots[k]);
                any = true;
            }
        out << (any ? "" : " empty") << "\n";
    }
    return true;
}

}  // namespace

// Handlers index the full line, command words included, so a two-word command finds its first
// argument at w[2] and a one-word command at w[1]. A change to a command's name must keep those
// indices in step.
void RegisterInventoryCommands(ScenarioRunner& runner) {
    runner.BeginSection("Inventory commands");
    runner.AddCommand(
        "inventory add",
        {{R"(`inventory add ITEM COUNT [COLLECTION]`)",
          R"(add COUNT (1 or more) through the inventory controller (default: the backpack) and print how many went in (a stack fills to its size, never past it); an unknown item or collection is an error)"}},
        Add);
    runner.AddCommand(
        "inventory open",
        {{R"(`inventory open`, `inventory close`)",
          R"(request the state as the inventory button does and print whether it was accepted (a request within 0.5 s of the last accepted one is refused, and saves anyway))"}},
        [](ScenarioRunner& r, const Words& w, std::string& e) { return SetState(r, w, true, e); });
    // The help list is empty because the entry for `inventory open` already describes both
    // commands.
    runner.AddCommand("inventory close", {}, [](ScenarioRunner& r, const Words& w, std::string& e) {
        return SetState(r, w, false, e);
    });
    runner.AddCommand(
        "drag",
        {{R"(`drag COLLECTION SLOT COLLECTION SLOT [split]`)",
          R"(press on a slot, drag and release over another (`split`: with the split key held, half the stack))"},
         {R"(`drag COLLECTION SLOT outside [split]`)",
          R"(release outside every slot: the drop popup opens and waits)"}},
        Drag);
    runner.AddCommand(
        "drop",
        {{R"(`drop COLLECTION SLOT confirm|cancel`)", R"(drag out of the GUI and answer the drop popup)"}},
        Drop);
    runner.AddCommand(
        "equip",
        {{R"(`equip ITEM`)",
          R"(wear an item in the first free equipment slot that takes it (taken from the backpack when it is there))"}},
        Equip);
    runner.AddCommand(
        "player hit",
        {{R"(`player hit DAMAGE`)",
          R"(a health change of -DAMAGE as the game's damage sources send it; prints the health)"}},
        Player);
    runner.AddCommand("player die", {{R"(`player die`)", R"(send the player's final `Death` message)"}},
                      Player);
    runner.AddCommand("expect slot",
                      {{R"(`expect slot COLLECTION SLOT ITEM COUNT [DURABILITY]`)",
                        R"(that slot holds COUNT of ITEM (and its current durability))"},
                       {R"(`expect slot COLLECTION SLOT empty`)", R"(that slot holds nothing)"}},
                      ExpectSlot);
    runner.AddCommand("expect count",
                      {{R"(`expect count ITEM N`)", R"(the backpack holds N of ITEM in all)"}}, ExpectCount);
    runner.AddCommand("expect inventory", {{R"(`expect inventory open|closed`)", R"(the inventory state)"}},
                      ExpectInventory);
    runner.AddCommand(
        "print inventory",
        {{R"(`print inventory`)", R"(every collection and what its slots hold, durability included)"}},
        PrintInventory);
}

}  // namespace castaway
