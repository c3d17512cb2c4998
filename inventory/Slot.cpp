/*
 * Shows the item of one inventory slot and passes its pointer and selection events on to
 * listeners. LinkWithHolder binds the slot to a holder and draws it; after that each Updated from
 * the holder runs Refresh, and both paths meet in Draw. Drawing a bound slot also checks two
 * campaign steps, so a change of item can move the tutorial or an island objective forward.
 * Dragging works on a cut-down clone of the slot, while the slot itself stays bound.
 */
#include "inventory/Slot.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/survival/GuiController.h"
#include "platform/survival/InventoryControllerBase.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/ItemHolderBase.h"
#include "shell/state/CampaignDirector.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

namespace {

const std::string kDurability = "Durability";

std::string StackText(int count) { return "x" + std::to_string(count); }

// The slot under the pointer, as the drag handling sees it.
const survival::SlotBase* SlotAt(const engine::Object* hovered) {
    // Climbs from the hovered object, so a pointer over a slot's icon still finds the slot.
    // Disabled slots are passed over, which rules out the drag copy, whose Slot GetDragTemplate
    // turns off.
    for (const engine::Object* o = hovered; o; o = o->parent())
        if (auto* s = o->Get<survival::SlotBase>(); s && s->enabled()) return s;
    return nullptr;
}

}  // namespace

void Slot::Reflect(engine::TypeBuilder<Slot>& t) {
    t.Base<engine::Selectable>();
    t.Field("m_ItemIcon", &Slot::m_ItemIcon)
        .Field("m_StackDisplayer", &Slot::m_StackDisplayer)
        .Field("m_RecipeName", &Slot::m_RecipeName)
        .Field("m_DurabilityBar", &Slot::m_DurabilityBar)
        .Field("m_RequiredCategories", &Slot::m_RequiredCategories)
        .Field("m_RequiredProperties", &Slot::m_RequiredProperties)
        .Op("Refresh", &Slot::Refresh)
        .Op("ItemName", &Slot::ItemName)
        .Op("StackCount", &Slot::StackCount)
        .Op("Look", &Slot::LookName);
}

// Takes the display references and the item rules only. The holder and its listener are left out
// because the listener's callback captures the original slot; a copy needs its own LinkWithHolder
// call.
Slot::Slot(const Slot& o)
    : survival::SlotBase(o),
      m_ItemIcon(o.m_ItemIcon),
      m_StackDisplayer(o.m_StackDisplayer),
      m_RecipeName(o.m_RecipeName),
      m_DurabilityBar(o.m_DurabilityBar),
      m_RequiredCategories(o.m_RequiredCategories),
      m_RequiredProperties(o.m_RequiredProperties) {}

Slot::~Slot() { Unlink(); }

// The search begins at the parent object and its result is cached. While nothing is found, each
// call searches again.
survival::ItemCollection* Slot::Parent() const {
    if (!parent_ && owner() && owner()->parent())
        parent_ = owner()->parent()->GetAbove<survival::ItemCollection>();
    return parent_.get();
}

void Slot::Awake() { Parent(); }

void Slot::OnDestroy() {
    // Makes SetScale ignore calls that arrive after this point.
    destroyed_ = true;
    Unlink();
}

void Slot::Unlink() {
    updatedListener_.Disconnect();
    holder_ = nullptr;
}

// Every required property must be present, but one matching category is enough. An empty category
// list accepts any category.
bool Slot::AllowsItem(const survival::ItemRecord& item) const {
    for (const auto& property : m_RequiredProperties)
        if (!item.HasProperty(property)) return false;
    return m_RequiredCategories.empty() ||
           std::find(m_RequiredCategories.begin(), m_RequiredCategories.end(), item.Definition().Category) !=
               m_RequiredCategories.end();
}

void Slot::LinkWithHolder(survival::ItemHolderBase* holder) {
    // Drops the old holder's listener first, or its changes would go on redrawing this slot.
    Unlink();
    holder_ = holder;
    // Unbinding happens only while the GUI is torn down (perhaps with the whole engine), when
    // the campaign steps must not go looking through the scenes.
    Draw(holder_ != nullptr);
    if (holder_)
        updatedListener_ = holder_->Updated.Connect([this](survival::ItemHolderBase* const&) { Refresh(); });
}

void Slot::Refresh() { Draw(true); }

// Works in two passes: the first switches each part on or off, the second fills in only the parts
// that are on. That order protects the pointers: an empty slot has its icon, name and count off,
// so the null item is not read, and the bar is on only when a durability property exists.
void Slot::Draw(bool campaignSteps) {
    survival::ItemRecord::Ptr item = CurrentItem();
    bool has = item != nullptr;
    const survival::ItemProperty* durability = has ? item->GetProperty(kDurability) : nullptr;

    if (m_ItemIcon) m_ItemIcon->SetEnabled(has);
    if (m_RecipeName) m_RecipeName->SetEnabled(has);
    // A single item shows no count; two show "x2".
    if (m_StackDisplayer) m_StackDisplayer->SetEnabled(has && item->CurrentInStack() > 1);
    if (m_DurabilityBar) m_DurabilityBar->SwitchOn(durability != nullptr);

    if (campaignSteps) {
        CheckCampfire();
        CheckClothIsWooden();
    }

    if (m_ItemIcon && m_ItemIcon->enabled()) m_ItemIcon->sprite = item->Definition().Icon;
    if (m_RecipeName && m_RecipeName->enabled()) m_RecipeName->text = item->Definition().Name;
    if (m_StackDisplayer && m_StackDisplayer->enabled())
        m_StackDisplayer->text = StackText(item->CurrentInStack());
    if (m_DurabilityBar && m_DurabilityBar->Active()) m_DurabilityBar->SetFillAmount(durability->Ratio());

    // Sent last, so listeners find the slot fully drawn.
    Refreshed.Send(this);
}

void Slot::CheckCampfire() {
    // Step 15: the tutorial waits for the campfire to be crafted.
    if (PrefsManager::Store(engine()).GetInt(Constants::Key::ToturialLevel, 0) != 15) return;
    CampaignDirector* director = CampaignDirector::Find(engine());
    // Without a director, or on another island, the level stays at 15 and a later draw tries
    // again.
    if (!director || director->Island() != 1) return;
    director->SwitchOnTutorialPanel(14);
    director->SwitchOnTutorialPanel(15);
    // Closes the gate at the top: later draws see 16 and return, so the panels and the popup are
    // not shown again.
    PrefsManager::SetValueToPref(Constants::Key::ToturialLevel, 16);
    director->ShowTutorialPopup(0);
}

// Looks at the first slot of each of the four collections and compares item names. A missing
// collection, slot or item counts as not worn, so one empty piece makes the whole answer false.
bool Slot::LeatherSetWorn(engine::Engine& engine) {
    struct Worn {
        const char* collection;
        const char* item;
    };
    static constexpr Worn kLeather[] = {
        {"Head Equipment", "Leather Helmet"},
        {"Torso Equipment", "Leather Chestplate"},
        {"Legs Equipment", "Leather Leggings"},
        {"Feet Equipment", "Leather Boots"},
    };
    for (const auto& worn : kLeather) {
        survival::ItemCollection* c = survival::ItemCollectionRegistry::Find(engine, worn.collection);
        survival::SlotBase* first = c ? c->GetSlot(0) : nullptr;
        survival::ItemRecord::Ptr item = first ? first->CurrentItem() : nullptr;
        if (!item || item->Name() != worn.item) return false;
    }
    return true;
}

void Slot::CheckClothIsWooden() {
    auto& prefs = PrefsManager::Store(engine());
    // This runs on every draw of a bound slot, so two preference reads come before the search
    // through the equipment collections. The flag must still be 0, which lets the step pass only
    // once.
    if (prefs.GetInt(Constants::Key::CurrentLevelIsland_2, 0) != 3 ||
        prefs.GetInt(Constants::Key::WoodenClothWeared, 0) != 0)
        return;
    if (!LeatherSetWorn(engine())) return;
    // Both values are stored before the director is looked up, so the step counts as done even
    // where there is no director to show the marker and the messages.
    PrefsManager::SetValueToPref(Constants::Key::WoodenClothWeared, 1);
    PrefsManager::SetValueToPref(Constants::Key::CurrentLevelIsland_2, 4);
    CampaignDirector* director = CampaignDirector::Find(engine());
    if (!director || director->Island() != 2) return;
    director->SwitchOnMasterBaseMarker();
    director->MessagePopUp(3, 4, "GREAT JOB, FOLLOW THE POINTER LOCATION TO MEET WITH MASTER", true);
    director->UpdateObjective(3, "Meet With Master", 3, "Go to master base. Meet with master to get maps",
                              "before entering into tribe master camp, hide all your weapon.", "");
}

// Builds the picture that follows the pointer: a clone placed under the root object and stripped
// of what belongs to a fixed slot. The clone has no holder, so its parts are set here from `item`
// and not by Draw.
engine::Object* Slot::GetDragTemplate(const survival::ItemRecord& item, float alpha) {
    engine::Object* copy = engine().Clone(*owner(), owner()->root());
    if (engine::Object* frame = copy->FindDescendant("Frame")) {
        // Destruction can stay pending for a while, so the frame is hidden at once as well.
        frame->SwitchOn(false);
        engine().Destroy(frame);
    }
    auto* slot = copy->Get<Slot>();
    // Keeps SlotAt from taking the copy for a slot under the pointer.
    slot->SetEnabled(false);
    if (auto* background = copy->Get<engine::Image>()) background->SetEnabled(false);
    if (slot->m_ItemIcon) slot->m_ItemIcon->SetEnabled(true);
    if (slot->m_StackDisplayer) {
        slot->m_StackDisplayer->SetEnabled(item.CurrentInStack() > 1);
        if (item.CurrentInStack() > 1) slot->m_StackDisplayer->text = StackText(item.CurrentInStack());
    }
    if (slot->m_DurabilityBar) slot->m_DurabilityBar->SwitchOn(item.HasProperty(kDurability));
    auto* group = copy->Get<engine::CanvasGroup>();
    if (!group) group = copy->Add<engine::CanvasGroup>();
    group->alpha = alpha;
    // The copy follows the pointer and must not take presses meant for the slots below it.
    group->blocksRaycasts = false;
    return copy;
}

void Slot::SetScale(engine::Vec3 target, float duration) {
    if (destroyed_ || !owner() || owner()->destroyPending()) return;
    // Two scaling routines at once would pull the same localScale towards different targets, so
    // the newer one replaces the older.
    if (m_ScaleSetter) StopRoutine(m_ScaleSetter);
    m_ScaleSetter = StartRoutine(ScaleTo(target, duration), "SetScale");
}

engine::Routine Slot::ScaleTo(engine::Vec3 target, float duration) {
    engine::Object& o = object();
    double finish = engine().time.time + duration;
    // The speed is fixed at the start: from (1, 1, 1) to (1, 1, 2) in 0.5 seconds it is 2 per
    // second, so a frame of 0.1 seconds moves the scale by 0.2.
    float speed = duration > 0 ? engine::Vec3::Distance(o.localScale, target) / duration
                               : std::numeric_limits<float>::infinity();
    while (engine().time.time < finish) {
        engine::Vec3 delta = target - o.localScale;
        float step = speed * engine().time.deltaTime;
        float left = delta.Length();
        // Snapping to the target when the rest is within one step prevents overshooting, and also
        // avoids dividing by zero when the scale is already there.
        o.localScale = left <= step ? target : o.localScale + delta * (step / left);
        co_await engine::NextFrame{};
    }
}

// Waits a frame so that the selection comes after the deselect event that started it. E_Select is
// not raised, and OnDeselect raised no E_Deselect, so to listeners the selection never stopped.
engine::Routine Slot::ReselectNextFrame() {
    co_await engine::NextFrame{};
    Select();
    look = Look::Selected;
}

void Slot::OnSelect(const survival::SelectionEventData& data) {
    Select();
    look = Look::Selected;
    E_Select.Raise(data, *this);
}

void Slot::OnDeselect(const survival::SelectionEventData& data) {
    auto* inventory = survival::InventoryControllerBase::Find(engine());
    auto* gui = survival::GuiController::Find(engine());
    // The selection survives only if the slot holds an item, the inventory is open and the GUI
    // says the hovered object keeps it. If one of these fails, the normal deselect below runs.
    if (HasItem() && inventory && !inventory->IsClosed() && gui && gui->KeepsSelection(data.hovered)) {
        StartRoutine(ReselectNextFrame(), "ReselectNextFrame");
        return;
    }
    // Listeners hear of it before the slot's own state and look change.
    E_Deselect.Raise(data, *this);
    Deselect();
    look = Look::Normal;
}

void Slot::OnPointerDown(const survival::PointerEventData& data) { PointerDown.Raise(data, *this); }

void Slot::OnPointerUp(const survival::PointerEventData& data) { PointerUp.Raise(data, *this); }

void Slot::OnBeginDrag(const survival::PointerEventData& data) { BeginDrag.Raise(data, *this); }

void Slot::OnDrag(const survival::PointerEventData& data) { Drag.Raise(data, *this); }

void Slot::OnEndDrag(const survival::PointerEventData& data) {
    // Raised first, because listeners may move the item: HasItem below then sees the outcome, and
    // a slot whose item has left ends up Disabled.
    EndDrag.Raise(data, *this);
    // A drag that ends over its own slot leaves the selection and the look untouched.
    if (SlotAt(data.hovered) == this) return;
    if (auto* events = engine::EventSystem::Find(engine())) events->Select(nullptr);
    look = HasItem() ? Look::Normal : Look::Disabled;
}

std::string Slot::ItemName() const {
    auto item = CurrentItem();
    return item ? item->Name() : std::string();
}

// An empty slot counts 0, while a record reports its own stack.
int Slot::StackCount() const {
    auto item = CurrentItem();
    return item ? item->CurrentInStack() : 0;
}

std::string Slot::LookName() const {
    switch (look) {
        case Look::Selected:
            return "selected";
        case Look::Disabled:
            return "disabled";
        case Look::Normal:
            break;
    }
    return "normal";
}

}  // namespace castaway
