/*
 * Turns the item in the selected hotbar slot into what the player holds and does with it.
 * Equipping goes through the hub's ChangeEquippedItem request, which Awake answers with Switch, so
 * slot selection and Update share one path. Update compares the slot with the hand, which is how a
 * removed item leaves the hand. UsePrimary sorts the item into a kind and hands over to Strike,
 * Consume, Place or the hub; those three read equipped_ without a test of their own and rely on
 * the one in UsePrimary. Without a hub from Awake nothing is equipped or used.
 */
#include "platform/survival/FirstPersonItems.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/survival/BuildingPiece.h"
#include "platform/survival/FirstPersonView.h"
#include "platform/survival/FrameworkHooks.h"
#include "platform/survival/InventoryControllerBase.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/MineableObject.h"
#include "platform/survival/PlayerHub.h"
#include "platform/survival/SlotBase.h"

namespace survival {

namespace {

const std::string kDurability = "Durability";
const char* const kSlotKeys[] = {"1", "2", "3", "4", "5", "6"};
const char* const kVitals[] = {"Health", "Thirst", "Hunger", "Stamina"};

// A missing property and a flag, which carries no number, both give the fallback.
float NumberOf(const ItemRecord& item, const std::string& name, float fallback) {
    const ItemProperty* p = item.GetProperty(name);
    return p && p->kind != ItemProperty::Kind::Flag ? p->Current : fallback;
}

}  // namespace

void FirstPersonItems::Reflect(engine::TypeBuilder<FirstPersonItems>& t) {
    t.Field("m_HotbarName", &FirstPersonItems::m_HotbarName)
        .Field("m_HandRoot", &FirstPersonItems::m_HandRoot)
        .Field("m_MeleeReach", &FirstPersonItems::m_MeleeReach)
        .Field("m_MeleeDamage", &FirstPersonItems::m_MeleeDamage)
        .Field("m_HitImpulse", &FirstPersonItems::m_HitImpulse)
        .Field("m_ShootRange", &FirstPersonItems::m_ShootRange)
        .Field("m_UseInterval", &FirstPersonItems::m_UseInterval)
        .Field("m_BurnRate", &FirstPersonItems::m_BurnRate)
        .Field("m_PlaceableItems", &FirstPersonItems::m_PlaceableItems)
        .Field("m_PlaceablePieces", &FirstPersonItems::m_PlaceablePieces)
        .Field("m_UseKey", &FirstPersonItems::m_UseKey)
        .Field("m_AimKey", &FirstPersonItems::m_AimKey)
        .Op("SelectSlot", &FirstPersonItems::SelectSlot)
        .Op("SelectNext", &FirstPersonItems::SelectNext)
        .Op("SelectPrevious", &FirstPersonItems::SelectPrevious)
        .Op("SelectedSlot", &FirstPersonItems::SelectedSlot)
        .Op("UsePrimary", &FirstPersonItems::UsePrimary)
        .Op("UseSecondary", &FirstPersonItems::UseSecondary)
        .Op("EquippedName", &FirstPersonItems::EquippedName);
}

// The first match decides, so the order matters: an item of category "Weapons" with an "Ammo"
// property is Ranged, not Melee, and a buildable is Placeable whatever properties it has.
FirstPersonItems::Kind FirstPersonItems::KindOf(const ItemRecord& item) {
    const ItemDefinition& d = item.Definition();
    if (d.IsBuildable) return Kind::Placeable;
    if (item.HasProperty("Allows Building")) return Kind::BuildingPlan;
    if (item.HasProperty("Ammo")) return Kind::Ranged;
    for (const char* v : kVitals)
        if (item.HasProperty(v)) return Kind::Consumable;
    if (d.Category == "Tools" || d.Category == "Weapons") return Kind::Melee;
    return Kind::None;
}

void FirstPersonItems::Awake() {
    hub_ = PlayerHub::Of(object());
    if (!hub_) {
        engine().log.Error("FirstPersonItems on '" + object().Path() + "' needs a player hub");
        return;
    }
    // From here on a Try on this request runs Switch, and its result is the answer the caller
    // gets.
    hub_->ChangeEquippedItem.SetDecider(
        [this](const ItemRecord::Ptr& item, const bool&) { return Switch(item); });
    hub_->DestroyEquippedItem.SetDecider([this] {
        if (!equipped_ || !hub_) return false;
        // The local pointer keeps hold of the item in case equipped_ changes during the removal.
        // The hand is not emptied here; Update does that once the slot no longer holds the item.
        ItemRecord::Ptr gone = equipped_;
        if (auto* inv = InventoryControllerBase::Find(engine())) inv->TryRemoveItem(gone);
        return true;
    });
}

void FirstPersonItems::OnDestroy() {
    // Both deciders capture this component, so they must be gone from the hub before it is.
    if (PlayerHub* hub = hub_.get()) {
        hub->ChangeEquippedItem.ClearDecider();
        hub->DestroyEquippedItem.ClearDecider();
    }
    hub_ = nullptr;
}

ItemCollection* FirstPersonItems::Hotbar() const {
    return ItemCollectionRegistry::Find(
        engine(), InventoryControllerBase::NameOr(engine(), m_HotbarName,
                                                  &InventoryControllerBase::CollectionNames::hotbar));
}

ItemRecord::Ptr FirstPersonItems::SlotItem() const {
    ItemCollection* hotbar = Hotbar();
    SlotBase* slot = hotbar ? hotbar->GetSlot(selected_) : nullptr;
    return slot ? slot->CurrentItem() : nullptr;
}

void FirstPersonItems::SelectSlot(int index) {
    ItemCollection* hotbar = Hotbar();
    int count = hotbar ? hotbar->SlotCount() : 0;
    // A bad index leaves the selection as it was. Without a hotbar the count is 0, so every index
    // is refused.
    if (index < 0 || index >= count) {
        engine().log.Warning("The hotbar has no slot " + std::to_string(index));
        return;
    }
    const int previous = selected_;
    selected_ = index;
    ShowSelection(previous);
    // Items are compared, not slots: moving between two empty slots asks for no switch.
    if (PlayerHub* hub = hub_.get(); hub && SlotItem() != equipped_)
        hub->ChangeEquippedItem.Try(SlotItem(), false);
}

// The selected slot grows and the one it replaces goes back to its size.
void FirstPersonItems::ShowSelection(int previous) {
    ItemCollection* hotbar = Hotbar();
    if (!hotbar) return;
    // Set only once a hotbar was found, so Update keeps trying until there is one to show the
    // selection on.
    selectionShown_ = true;
    const float grown = kSelectedScale;
    // The first showing passes the selected slot as the previous one, and then there is nothing to
    // shrink.
    if (previous != selected_)
        if (SlotBase* old = hotbar->GetSlot(previous)) old->SetScale({1, 1, 1}, kScaleSeconds);
    if (SlotBase* slot = hotbar->GetSlot(selected_)) slot->SetScale({grown, grown, grown}, kScaleSeconds);
}

void FirstPersonItems::SelectNext() {
    ItemCollection* hotbar = Hotbar();
    if (int n = hotbar ? hotbar->SlotCount() : 0; n > 0) SelectSlot((selected_ + 1) % n);
}

void FirstPersonItems::SelectPrevious() {
    ItemCollection* hotbar = Hotbar();
    // Adding n before subtracting keeps the left side from going negative: with 6 slots, slot 0
    // gives 5 % 6 = 5, the last one.
    if (int n = hotbar ? hotbar->SlotCount() : 0; n > 0) SelectSlot((selected_ + n - 1) % n);
}

// The two lists are paired by index, and entries beyond the shorter one are ignored. A matching
// name whose prefab is unset is passed over, and the search goes on.
BuildingPiece* FirstPersonItems::PieceFor(const std::string& itemName) const {
    for (std::size_t k = 0; k < m_PlaceableItems.size() && k < m_PlaceablePieces.size(); ++k)
        if (m_PlaceableItems[k] == itemName)
            if (engine::Object* root = m_PlaceablePieces[k].root.get()) return root->Get<BuildingPiece>();
    return nullptr;
}

// Has to run while equipped_ still names the old item, since its kind and its piece decide what to
// undo. The hub's buildable is cleared only if it is this item's piece, so a choice made by other
// means survives.
void FirstPersonItems::PutAway() {
    PlayerHub* hub = hub_.get();
    if (equipped_ && hub && KindOf(*equipped_) == Kind::Placeable &&
        hub->SelectedBuildable.Get() == PieceFor(equipped_->Name()))
        hub->SelectedBuildable.Set(nullptr);
    if (hub && hub->Aim.Active()) hub->Aim.ForceStop();
    if (engine::Object* hand = hand_.get()) {
        // Switched off first, so the old hand is inactive at once, whenever the destruction takes
        // effect.
        hand->SwitchOn(false);
        engine().Destroy(hand);
    }
    hand_ = nullptr;
    equipped_ = nullptr;
}

bool FirstPersonItems::Switch(const ItemRecord::Ptr& item) {
    PlayerHub* hub = hub_.get();
    if (!hub) return false;
    // Asking for the item already in hand succeeds without rebuilding the hand object.
    if (item == equipped_) return true;
    PutAway();
    equipped_ = item;
    // Set before the null check, so listeners hear of an emptied hand as well.
    hub->EquippedItem.Set(item);
    if (!item) return true;
    // Without a hand root the item hangs directly on the player object.
    engine::Object* root = m_HandRoot ? m_HandRoot.get() : owner();
    engine::Object* hand = engine().CreateObject(item->Name(), root);
    hand->layer = root->layer;
    if (item->HasProperty("Burns")) {
        engine::Object* flame = engine().CreateObject("Flame", hand);
        flame->tag = "Fire";
        flame->layer = root->layer;
        // A small moving trigger, so zones that watch for fire (a bees' nest) feel the torch.
        auto* touch = flame->Add<physics::SphereCollider>();
        touch->isTrigger = true;
        touch->radius = 0.3f;
        // Kinematic, so the flame goes where the hand goes instead of falling under gravity.
        flame->Add<physics::Rigidbody>()->isKinematic = true;
    }
    hand_ = hand;
    if (KindOf(*item) == Kind::Placeable)
        if (BuildingPiece* piece = PieceFor(item->Name())) hub->SelectedBuildable.Set(piece);
    // Raised last, when the flame and the selected piece are already in place for listeners.
    FrameworkHooks::Of(engine()).toolActivated.Raise(*hand);
    return true;
}

void FirstPersonItems::Update() {
    PlayerHub* hub = hub_.get();
    if (!hub) return;
    if (!selectionShown_) ShowSelection(selected_);
    auto& input = engine::Input::Of(engine());
    // The keys count from 1 and the slots from 0, so "3" selects slot 2. A key beyond the hotbar's
    // size ends in SelectSlot's warning.
    for (int k = 0; k < 6; ++k)
        if (input.GetKeyDown(kSlotKeys[k])) SelectSlot(k);
    // Whatever changed the hotbar (a drag, a meal, a broken tool) changes the hand too.
    if (ItemRecord::Ptr inSlot = SlotItem(); inSlot != equipped_) hub->ChangeEquippedItem.Try(inSlot, false);
    // The burn rate is durability per second: a rate of 0.5 over a frame of 0.02 seconds takes
    // 0.01.
    if (equipped_ && equipped_->HasProperty("Burns") && m_BurnRate > 0)
        Wear(m_BurnRate * engine().time.deltaTime);
    if (!m_UseKey.empty() && input.GetKeyDown(m_UseKey)) UsePrimary();
    if (!m_AimKey.empty() && input.GetKeyDown(m_AimKey)) UseSecondary();
}

float FirstPersonItems::SecondsUntilReady() const {
    // With a last use at 10, an interval of 0.5 and the time at 10.2, 0.3 seconds remain; once the
    // interval is over the result stays at 0.
    return std::max(0.0f, static_cast<float>(lastUse_ + m_UseInterval - engine().time.time));
}

// Returns whether the item was really used. A dead or sleeping player, an empty hand and a use
// that comes too soon are turned down silently, while an open inventory gives its reason through
// the refused hook.
bool FirstPersonItems::UsePrimary() {
    PlayerHub* hub = hub_.get();
    if (!hub || !equipped_ || hub->Health.Get() <= 0 || hub->Sleep.Active()) return false;
    auto& refused = FrameworkHooks::Of(engine()).refused;
    if (auto* inv = InventoryControllerBase::Find(engine()); inv && !inv->IsClosed()) {
        refused.Raise("the " + equipped_->Name() + " can not be used while the inventory is open");
        return false;
    }
    if (SecondsUntilReady() > 0) return false;
    lastHit_ = nullptr;
    bool used = false;
    switch (KindOf(*equipped_)) {
        case Kind::Melee:
            // The hub is asked first, and its refusal means no swing. Strike returns true even for
            // a miss, so swinging at air also starts the interval.
            used = hub->AttackOnce.Try() &&
                   Strike(m_MeleeReach, NumberOf(*equipped_, "Damage", m_MeleeDamage), true);
            break;
        case Kind::Ranged: {
            auto* inv = InventoryControllerBase::Find(engine());
            // The "Ammo" property holds the database id of the item to shoot, not a number of
            // rounds. An id the database does not know ends in the refusal below, without an ammo
            // name in the message.
            int ammoId = static_cast<int>(NumberOf(*equipped_, "Ammo", 0));
            auto ammo = inv && inv->Database() ? inv->Database()->GetItemById(ammoId) : nullptr;
            if (!ammo || inv->GetItemCount(ammo->Name) <= 0) {
                refused.Raise("the " + equipped_->Name() + " has nothing to shoot" +
                              (ammo ? ": no " + ammo->Name + " in the bags" : std::string()));
                break;
            }
            // Leaving here costs no ammo and starts no interval.
            if (!hub->AttackOnce.Try()) break;
            // Paid before the shot is traced, so a miss uses up a round too.
            inv->RemoveItems(ammo->Name, 1);
            Strike(m_ShootRange, NumberOf(*equipped_, "Damage", m_MeleeDamage), false);
            used = true;
            break;
        }
        case Kind::BuildingPlan:
            used = hub->SelectBuildable.TryStart();
            break;
        case Kind::Placeable:
            used = Place();
            break;
        case Kind::Consumable:
            used = Consume();
            break;
        case Kind::None:
            refused.Raise("the " + equipped_->Name() + " in hand has no use of its own");
            break;
    }
    // Only a real use starts the interval; after a refusal the player can try again at once.
    if (used) lastUse_ = engine().time.time;
    return used;
}

bool FirstPersonItems::UseSecondary() {
    PlayerHub* hub = hub_.get();
    if (!hub || !equipped_ || hub->Health.Get() <= 0) return false;
    Kind kind = KindOf(*equipped_);
    // Ranged items and melee items of category "Weapons" can aim; tools can not.
    if (kind != Kind::Ranged && !(kind == Kind::Melee && equipped_->Definition().Category == "Weapons"))
        return false;
    // Works as a toggle: one press starts aiming and the next one stops it.
    return hub->Aim.Active() ? hub->Aim.TryStop() : hub->Aim.TryStart();
}

// One swing or shot along the centre ray. A hit on a mineable (when `mines`) or on a living
// hub counts, and wears the item.
bool FirstPersonItems::Strike(float reach, float damage, bool mines) {
    PlayerHub* hub = hub_.get();
    lastHit_ = nullptr;
    auto* view = object().Get<FirstPersonView>();
    if (!view) return true;  // swung at nothing
    physics::RaycastHit hit;
    if (!view->Raycast(hit, reach)) return true;
    engine::Object* target = hit.object.get();
    if (!target) return true;
    lastHit_ = target;
    bool landed = false;
    // A shot passes mines as false, so a mineable object it hits gets no mining hit and is only
    // checked for a living hub. The test against the player's own hub keeps a strike from hurting
    // the one who made it.
    if (auto* mineable = target->GetAbove<MineableObject>(); mines && mineable) {
        landed = mineable->TakeHit(damage, equipped_->Name(), hub);
    } else if (auto* entity = target->GetAbove<EntityEventHandler>(); entity && entity != hub) {
        // Damage is a negative change of health: 25 damage becomes a Delta of -25.
        HealthEventData data(-damage);
        data.Damager = hub;
        data.HitPoint = hit.point;
        data.HitDirection = view->CenterRay().direction;
        data.HitImpulse = m_HitImpulse;
        data.HitCollider = hit.collider;
        landed = entity->ChangeHealth.Try(data);
    }
    // A swing that misses, or a hit the target refuses, costs no durability.
    if (landed) Wear(1);
    return true;
}

void FirstPersonItems::Wear(float amount) {
    if (!equipped_) return;
    const ItemProperty* d = equipped_->GetProperty(kDurability);
    // Only a durability with a range wears down; an item without one lasts for good.
    if (!d || d->kind != ItemProperty::Kind::Range) return;
    // Stops at 0, so 0.4 left minus 1 gives 0 and the item breaks below.
    float left = std::max(0.0f, d->Current - amount);
    equipped_->SetPropertyValue(kDurability, left);
    if (left <= 0) {
        // Worn out: it breaks and leaves the hand.
        ItemRecord::Ptr broken = equipped_;
        if (auto* inv = InventoryControllerBase::Find(engine())) inv->TryRemoveItem(broken);
    }
}

bool FirstPersonItems::Consume() {
    PlayerHub* hub = hub_.get();
    // One item may feed several vitals, and each non-zero amount is applied. A negative amount
    // counts too and lowers its vital.
    for (const char* v : kVitals) {
        float amount = NumberOf(*equipped_, v, 0);
        if (amount == 0) continue;
        std::string name = v;
        // Health goes through the hub's request, where a decider may refuse or limit it; the other
        // three are added to their values directly.
        if (name == "Health")
            hub->ChangeHealth.Try(HealthEventData(amount));
        else if (name == "Thirst")
            hub->Thirst.Set(hub->Thirst.Get() + amount);
        else if (name == "Hunger")
            hub->Hunger.Set(hub->Hunger.Get() + amount);
        else
            hub->Stamina.Set(hub->Stamina.Get() + amount);
    }
    ItemRecord::Ptr eaten = equipped_;
    auto* inv = InventoryControllerBase::Find(engine());
    // A stack of 3 becomes 2 and stays in hand; the last one is removed as a whole, and Update
    // then empties the hand.
    if (eaten->CurrentInStack() > 1)
        eaten->SetCurrentInStack(eaten->CurrentInStack() - 1);
    else if (inv)
        inv->TryRemoveItem(eaten);
    if (inv) inv->UpdatePrefsInventory();
    return true;
}

bool FirstPersonItems::Place() {
    PlayerHub* hub = hub_.get();
    BuildingPiece* piece = PieceFor(equipped_->Name());
    if (!piece) {
        engine().log.Warning("There is no building piece for the placeable '" + equipped_->Name() + "'");
        return false;
    }
    // Selected again on each use, because the hub's buildable may have changed since the item was
    // equipped.
    hub->SelectedBuildable.Set(piece);
    // A refused placement keeps the item, and the false result leaves the use interval unstarted.
    if (!hub->PlaceObject.Try()) return false;
    // Holds the item through its removal, as equipped_ may change meanwhile.
    ItemRecord::Ptr placed = equipped_;
    if (auto* inv = InventoryControllerBase::Find(engine())) {
        inv->TryRemoveItem(placed);
        inv->UpdatePrefsInventory();
    }
    return true;
}

}  // namespace survival
