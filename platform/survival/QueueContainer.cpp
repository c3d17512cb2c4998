/*
 * Turns craft requests into queue entries and keeps one of them crafting at a time. The container
 * installs itself as the decider of the controller's CraftItem, so a request arrives in TryCraft,
 * which checks it, clones the entry template and lets the new entry take its ingredients. Each
 * entry's Cancel and Complete signals lead to Forget, which drops the entry and starts the next
 * one. Entries, Count and Running work from the live entries in m_Queue, which stays in request
 * order.
 */
#include "platform/survival/QueueContainer.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/survival/FrameworkHooks.h"
#include "platform/survival/InventoryControllerBase.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/QueueElementBase.h"

namespace survival {

void QueueContainer::Reflect(engine::TypeBuilder<QueueContainer>& t) {
    t.Field("m_QueueElementTemplate", &QueueContainer::m_QueueElementTemplate)
        .Field("m_QueueArea", &QueueContainer::m_QueueArea)
        .Field("m_MaxQueueLength", &QueueContainer::m_MaxQueueLength)
        .Field("m_InventoryName", &QueueContainer::m_InventoryName)
        .Op("Count", &QueueContainer::Count);
}

// Only the settings are copied. Queue, connections and controller stay with the original, and the
// copy attaches itself when it wakes.
QueueContainer::QueueContainer(const QueueContainer& o)
    : engine::Component(o),
      m_QueueElementTemplate(o.m_QueueElementTemplate),
      m_QueueArea(o.m_QueueArea),
      m_MaxQueueLength(o.m_MaxQueueLength),
      m_InventoryName(o.m_InventoryName) {}

void QueueContainer::Awake() {
    if (m_QueueElementTemplate) m_QueueElementTemplate->SwitchOn(false);
    // The first try is silent because the controller may not be there yet; Start tries again and
    // logs an error if it is still missing.
    Attach(false);
}

void QueueContainer::Start() { Attach(true); }

void QueueContainer::Attach(bool complain) {
    // Already attached, so the second call from Start does nothing.
    if (m_Controller) return;
    InventoryControllerBase* controller = InventoryControllerBase::Find(engine());
    if (!controller) {
        if (complain)
            engine().log.Error("QueueContainer on '" + object().Path() +
                               "': no inventory controller to craft for");
        return;
    }
    m_Controller = controller;
    controller->CraftItem.SetDecider([this](const CraftData& data) { return TryCraft(data); });
}

void QueueContainer::OnDestroy() {
    // The decider holds a bare pointer to this container, so it must be cleared before the
    // container goes away.
    if (InventoryControllerBase* controller = m_Controller.get()) controller->CraftItem.ClearDecider();
}

std::vector<QueueElementBase*> QueueContainer::Entries() const {
    std::vector<QueueElementBase*> out;
    // Entries whose object is about to be destroyed are left out, so they neither take up queue
    // space nor count as running.
    for (const auto& e : m_Queue)
        if (QueueElementBase* entry = e.get(); entry && !entry->owner()->destroyPending())
            out.push_back(entry);
    return out;
}

QueueElementBase* QueueContainer::Running() const {
    for (QueueElementBase* e : Entries())
        if (e->IsCrafting()) return e;
    return nullptr;
}

bool QueueContainer::TryCraft(const CraftData& data) {
    auto& log = engine().log;
    // A request without an item or with an amount below 1 is refused silently; the refusals a
    // player can act on also raise the refused hook.
    if (!data.Result || data.Amount <= 0) return false;
    const ItemDefinition& result = *data.Result;
    auto& refused = FrameworkHooks::Of(engine()).refused;
    if (!result.IsCraftable) {
        log.Warning("'" + result.Name + "' cannot be crafted");
        refused.Raise(result.Name + " can not be crafted");
        return false;
    }
    // The running entry counts too: with a limit of 6, a request is accepted at 5 entries and
    // refused at 6.
    if (Count() >= m_MaxQueueLength) {
        log.Warning("The crafting queue is full");
        refused.Raise("the crafting queue is full: wait for what is being made");
        return false;
    }
    const std::string backpackName = InventoryControllerBase::NameOr(
        engine(), m_InventoryName, &InventoryControllerBase::CollectionNames::backpack);
    ItemCollection* backpack = ItemCollectionRegistry::Find(engine(), backpackName);
    if (!backpack) {
        log.Error("QueueContainer on '" + object().Path() + "': no collection named '" + backpackName + "'");
        return false;
    }
    // The entry takes the ingredients without counting them, so a request the backpack cannot
    // pay for in full stops here.
    for (const RequiredItem& need : result.Recipe.RequiredItems)
        if (backpack->GetItemCount(need.Name) < need.Amount * data.Amount) {
            log.Warning("Not enough " + need.Name + " to craft " + std::to_string(data.Amount) + " " +
                        result.Name);
            // For example, 2 Wood per unit and an amount of 3 need 6; with 5 held the message says
            // it takes 6 and you have 5.
            refused.Raise("not enough " + need.Name + " to craft " + std::to_string(data.Amount) + " " +
                          result.Name + " (it takes " + std::to_string(need.Amount * data.Amount) +
                          ", you have " + std::to_string(backpack->GetItemCount(need.Name)) + ")");
            return false;
        }
    if (!m_QueueElementTemplate) {
        log.Error("QueueContainer on '" + object().Path() + "' has no entry template");
        return false;
    }
    engine::Object* area = m_QueueArea ? m_QueueArea.get() : owner();
    engine::Object* made = engine().Clone(*m_QueueElementTemplate, area);
    auto* entry = made ? made->Get<QueueElementBase>() : nullptr;
    if (!entry) {
        log.Error("QueueContainer on '" + object().Path() + "': the entry template has no queue element");
        // A clone without a queue element is destroyed, so it doesn't stay behind in the queue
        // area.
        if (made) engine().Destroy(made);
        return false;
    }
    made->localPosition = {};
    made->localScale = {1, 1, 1};
    // The template is kept switched off, so the clone is switched on explicitly.
    made->SwitchOn(true);
    // Newest on top is display order only; m_Queue appends at the back, so the new entry still
    // runs last.
    made->SetAsFirstSibling();
    // Must come before StartNext, since an entry ignores StartCrafting until it is initialized.
    // Waiting entries have thus already paid, and the next request is checked against what is
    // left.
    entry->Initialize(data, backpack);
    m_Queue.emplace_back(entry);
    // The handlers capture references instead of bare pointers, so they can check that the
    // container still exists before calling Forget.
    engine::Ref<QueueContainer> self(this);
    engine::Ref<QueueElementBase> ref(entry);
    listening_.push_back({ref, entry->Cancel.Connect([self, ref](QueueElementBase* const&) {
                              if (QueueContainer* q = self.get()) q->Forget(ref.get());
                          }),
                          entry->Complete.Connect([self, ref] {
                              if (QueueContainer* q = self.get()) q->Forget(ref.get());
                          })});
    if (!Running()) StartNext();
    return true;
}

void QueueContainer::Forget(QueueElementBase* entry) {
    // Removed before Running is asked, so the entry that just ended can't be taken for the running
    // one. Empty references are swept out along the way.
    std::erase_if(m_Queue, [entry](const auto& e) { return !e || e.get() == entry; });
    std::erase_if(listening_, [entry](const auto& l) { return !l.entry || l.entry.get() == entry; });
    // A cancelled running entry must not hold up the ones waiting behind it.
    if (!Running()) StartNext();
}

// Starts the oldest entry that isn't crafting. It doesn't look for a running one itself, so
// callers check Running first; otherwise two entries would craft at once.
void QueueContainer::StartNext() {
    for (QueueElementBase* e : Entries())
        if (e != nullptr && !e->IsCrafting()) {
            e->StartCrafting();
            return;
        }
}

}  // namespace survival
