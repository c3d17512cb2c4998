/*
 * Turns one crafting order into items over time. Initialize takes the ingredients and must succeed
 * before StartCrafting does anything; the Crafting routine then counts each unit down and hands it
 * to DeliverUnit. The entry ends through Finish, once the last unit is out, or through
 * CancelCrafting, which gives back the ingredients of the units still owed. Both set m_Ended and
 * destroy the owner object.
 */
#include "inventory/QueueElement.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/survival/InventoryControllerBase.h"
#include "platform/survival/ItemRecord.h"

namespace castaway {

void QueueElement::Reflect(engine::TypeBuilder<QueueElement>& t) {
    t.Field("m_Icon", &QueueElement::m_Icon)
        .Field("m_RemainedTime", &QueueElement::m_RemainedTime)
        .Field("m_ProgressBar", &QueueElement::m_ProgressBar)
        .Field("m_AmountToCraftRemained", &QueueElement::m_AmountToCraftRemained)
        .Field("m_Initialized", &QueueElement::m_Initialized)
        .Op("StartCrafting", &QueueElement::StartCrafting)
        .Op("CancelCrafting", &QueueElement::CancelCrafting)
        .Op("ResultName", &QueueElement::ResultName);
}

// 12 seconds and 3 units read "12s (x3)".
std::string QueueElement::TimeText(int seconds, int units) {
    return std::to_string(seconds) + "s (x" + std::to_string(units) + ")";
}

void QueueElement::ShowTime(int seconds) {
    if (engine::Text* t = m_RemainedTime.get()) t->text = TimeText(seconds, m_AmountToCraftRemained);
}

void QueueElement::ShowProgress(float fill) {
    if (engine::Image* bar = m_ProgressBar.get()) bar->SetFillAmount(fill);
}

void QueueElement::Initialize(const survival::CraftData& data, survival::ItemCollection* inventory) {
    // A second call would take the ingredients again.
    if (m_Initialized) return;
    if (!data.Result || !inventory) {
        engine().log.Error("QueueElement on '" + object().Path() +
                           "': nothing to craft or nowhere to craft into");
        return;
    }
    for (const survival::RequiredItem& need : data.Result->Recipe.RequiredItems) {
        int removed = 0;
        // need.Amount is for one unit: an order of 3 units that need 2 each takes 6.
        inventory->RemoveItem(need.Name, data.Amount * need.Amount, removed);
    }
    m_Result = data.Result;
    if (engine::Image* icon = m_Icon.get()) icon->sprite = m_Result->Icon;
    m_AmountToCraftRemained = data.Amount;
    ShowTime(m_Result->Recipe.Duration);
    ShowProgress(0);
    m_CraftData = data;
    m_Inventory = inventory;
    m_Initialized = true;
}

void QueueElement::StartCrafting() {
    if (!m_Initialized || m_Crafting || m_Ended) return;
    m_Crafting = true;
    // The engine runs the timing, not this entry: crafting goes on while the inventory window
    // (and the entry with it) is switched off. Destroying the entry ends it.
    m_Routine = engine().scheduler.Start(nullptr, Crafting(), "Crafting");
}

void QueueElement::OnDestroy() { engine().scheduler.Stop(m_Routine); }

engine::Routine QueueElement::Crafting() {
    // No owner stops this routine, so it checks after every wait that the entry still exists.
    const engine::Ref<QueueElement> self(this);
    const int duration = m_Result->Recipe.Duration;
    // An order for no units completes at once, without a delivery or a wait.
    if (m_AmountToCraftRemained <= 0) {
        Finish();
        co_return;
    }
    m_TimeLeft = static_cast<float>(duration);
    for (;;) {
        // A loop rather than a single test: a Duration of 0 puts m_TimeLeft straight back to 0, so
        // all units that find room come out in the same frame.
        while (m_TimeLeft <= 0) {
            // A unit that finds no room leaves m_TimeLeft at 0 and the count as it was, so
            // delivery is tried again on the next frame.
            if (!DeliverUnit()) break;
            --m_AmountToCraftRemained;
            ShowProgress(0);
            ShowTime(0);
            if (m_AmountToCraftRemained <= 0) {
                Finish();
                co_return;
            }
            m_TimeLeft = static_cast<float>(duration);
        }
        co_await engine::NextFrame{};
        if (!self) co_return;
        m_TimeLeft = std::max(0.0f, m_TimeLeft - engine().time.deltaTime);
        // Rounded up, so 2.1 seconds left reads as 3 and 0 appears only when the unit is done.
        ShowTime(static_cast<int>(std::ceil(m_TimeLeft)));
        // With a duration of 10 and 2.5 seconds left the bar stands at 0.75. A duration of 0
        // cannot be divided by and shows a full bar.
        ShowProgress(duration > 0 ? 1.0f - m_TimeLeft / static_cast<float>(duration) : 1.0f);
    }
}

bool QueueElement::DeliverUnit() {
    if (survival::ItemCollection* backpack = m_Inventory.get()) {
        int added = 0;
        backpack->TryAddItem(m_Result, 1, added);
        // The count decides, not the call's own answer.
        if (added >= 1) {
            m_Waiting = false;
            return true;
        }
    }
    if (DropBesidePlayer(m_Result, 1)) {
        m_Waiting = false;
        return true;
    }
    // Delivery is retried every frame, so m_Waiting limits the warning to the first failure of
    // each wait.
    if (!m_Waiting)
        engine().log.Warning("No room for " + m_Result->Name +
                             ": it waits in the crafting queue until there is");
    m_Waiting = true;
    return false;
}

bool QueueElement::DropBesidePlayer(const std::shared_ptr<const survival::ItemDefinition>& item, int amount) {
    survival::InventoryControllerBase* controller = survival::InventoryControllerBase::Find(engine());
    if (!controller) return false;
    // A StackSize below 1 would make n zero or negative and the loop would never finish. With a
    // stack of 10, an amount of 25 is dropped as 10, 10 and 5.
    const int stack = std::max(1, item->StackSize);
    while (amount > 0) {
        const int n = std::min(amount, stack);
        if (!controller->Try_DropItem(survival::ItemRecord::Make(item, n), nullptr)) return false;
        amount -= n;
    }
    return true;
}

void QueueElement::Refund(const std::shared_ptr<const survival::ItemDefinition>& item, int amount) {
    int added = 0;
    if (survival::ItemCollection* backpack = m_Inventory.get()) backpack->TryAddItem(item, amount, added);
    // If 5 come back and 3 fit, 2 go beside the player. Without a backpack, added stays 0 and the
    // whole amount is dropped.
    const int left = amount - added;
    if (left > 0 && !DropBesidePlayer(item, left))
        engine().log.Error("No room for " + std::to_string(left) + " " + item->Name +
                           " given back from the crafting queue, and it cannot be dropped: it is lost");
}

void QueueElement::CancelCrafting() {
    if (m_Ended) return;
    // Set before anything is given back, so a repeated cancel cannot refund twice.
    m_Ended = true;
    // Stopped now, so the unit in progress cannot be finished after its ingredients came back.
    engine().scheduler.Stop(m_Routine);
    m_Crafting = false;
    if (m_Initialized && m_AmountToCraftRemained > 0) {
        survival::InventoryControllerBase* controller = survival::InventoryControllerBase::Find(engine());
        const survival::ItemDatabaseRef db = controller ? controller->Database() : nullptr;
        for (const survival::RequiredItem& need : m_Result->Recipe.RequiredItems) {
            auto item = db ? db->GetItemByName(need.Name) : nullptr;
            if (!item) {
                engine().log.Error("No item named '" + need.Name + "' to give back from the crafting queue");
                continue;
            }
            // Delivered units keep their cost: cancelling an order of 5 after 2 are out gives back
            // the ingredients of 3, the one in progress included.
            Refund(item, m_AmountToCraftRemained * need.Amount);
        }
    }
    // Listeners receive the entry before its object is handed over for destruction.
    Cancel.Send(this);
    engine().Destroy(owner());
}

void QueueElement::Finish() {
    // The flags change before Complete goes out, so a listener that calls CancelCrafting gets an
    // immediate return and no refund.
    m_Ended = true;
    m_Crafting = false;
    Complete.Send();
    engine().Destroy(owner());
}

}  // namespace castaway
