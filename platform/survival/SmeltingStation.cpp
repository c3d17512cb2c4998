/*
 * Runs a fire that burns fuel units and turns input units into output over time. Interaction goes
 * through UseHeldItem, which lights the station or feeds AddFuel and AddInput; if the hand is of
 * no use, TakeOutput empties the results into the backpack. Update does the burning: it first pays
 * for the frame from the current unit's remaining time, drawing new units as needed, and only then
 * advances the smelting. Fuel, input and output are kept as names and counts, not as item records.
 */
#include "platform/survival/SmeltingStation.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/survival/FrameworkHooks.h"
#include "platform/survival/InventoryControllerBase.h"
#include "platform/survival/PlayerHub.h"
#include "platform/survival/SmeltingRules.h"

namespace survival {

namespace {

// A flame in the player's hand: an active object tagged "Fire" below the player.
bool HoldsFire(const engine::Object& o) {
    for (const auto& c : o.children()) {
        // A switched-off child hides everything below it, so a flame under an inactive object does
        // not count.
        if (!c->isOn()) continue;
        if (c->tag == "Fire" || HoldsFire(*c)) return true;
    }
    return false;
}

}  // namespace

void SmeltingStation::Reflect(engine::TypeBuilder<SmeltingStation>& t) {
    t.Base<InteractableObject>();
    t.Field("m_StationName", &SmeltingStation::m_StationName)
        .Field("m_Fire", &SmeltingStation::m_Fire)
        .Field("m_Capacity", &SmeltingStation::m_Capacity)
        .Op("AddFuel", &SmeltingStation::AddFuel)
        .Op("AddInput", &SmeltingStation::AddInput)
        .Op("Light", &SmeltingStation::Light)
        .Op("Extinguish", &SmeltingStation::Extinguish)
        .Op("TakeOutput", &SmeltingStation::TakeOutput)
        .Op("IsBurning", &SmeltingStation::IsBurning)
        .Op("FuelCount", &SmeltingStation::FuelCount)
        .Op("InputCount", &SmeltingStation::InputCount)
        .Op("OutputCount", &SmeltingStation::OutputCount)
        .Op("BurnTimeLeft", &SmeltingStation::BurnTimeLeft);
}

// A copy takes the settings but starts cold and empty.
SmeltingStation::SmeltingStation(const SmeltingStation& o)
    : InteractableObject(o), m_StationName(o.m_StationName), m_Fire(o.m_Fire), m_Capacity(o.m_Capacity) {}

void SmeltingStation::Awake() {
    rules_ = SmeltingRules::Load(engine());
    ShowFire();
}

void SmeltingStation::ShowFire() {
    if (engine::Object* fire = m_Fire.get()) fire->SwitchOn(burning_);
}

// Answers 0 when the inventory, the item or a usable property is missing, which AddFuel treats as
// not being fuel.
float SmeltingStation::FuelTimeOf(const std::string& itemName) const {
    InventoryControllerBase* inv = InventoryControllerBase::Find(engine());
    auto def = inv && inv->Database() ? inv->Database()->GetItemByName(itemName) : nullptr;
    const ItemProperty* p = def ? FindProperty(def->Properties, "Fuel Time") : nullptr;
    return p && p->kind != ItemProperty::Kind::Flag ? p->Current : 0;
}

bool SmeltingStation::CanSmelt(const std::string& itemName) const {
    return rules_ && rules_->Find(m_StationName, itemName) != nullptr;
}

int SmeltingStation::AddFuel(std::string itemName, int count) {
    if (count <= 0 || FuelTimeOf(itemName) <= 0) return 0;
    if (fuelCount_ > 0 && fuelName_ != itemName) return 0;  // one kind of fuel at a time
    // Takes only what fits: with a capacity of 10 and 7 units inside, an offer of 5 puts in 3.
    int n = std::min(count, m_Capacity - fuelCount_);
    if (n <= 0) return 0;
    fuelName_ = itemName;
    fuelCount_ += n;
    return n;
}

int SmeltingStation::AddInput(std::string itemName, int count) {
    if (count <= 0 || !CanSmelt(itemName)) return 0;
    if (inputCount_ > 0 && inputName_ != itemName) return 0;
    int n = std::min(count, m_Capacity - inputCount_);
    if (n <= 0) return 0;
    if (inputName_ != itemName) progress_ = 0;
    inputName_ = itemName;
    inputCount_ += n;
    return n;
}

bool SmeltingStation::Light() {
    if (burning_) return true;
    // Extinguish leaves burnLeft_ untouched, so a station with a partly burnt unit can be relit
    // with no whole units left.
    if (burnLeft_ <= 0 && fuelCount_ <= 0) return false;
    burning_ = true;
    ShowFire();
    FrameworkHooks::Of(engine()).stationStartedBurning.Raise(object());
    return true;
}

void SmeltingStation::Extinguish() {
    burning_ = false;
    ShowFire();
}

void SmeltingStation::Update() {
    if (!burning_) return;
    float dt = engine().time.deltaTime;
    burnLeft_ -= dt;
    // The overshoot carries into the next unit. With 0.25 s left, a 1 s frame and units of 0.5 s,
    // burnLeft_ goes -0.75, -0.25, 0.25 and two units are used. Each pass removes a unit, so the
    // loop ends even if a fuel time comes back as 0.
    while (burnLeft_ <= 0) {
        if (fuelCount_ <= 0) {
            burnLeft_ = 0;
            Extinguish();
            // The frame in which the fire dies adds no smelting progress.
            return;
        }
        --fuelCount_;
        burnLeft_ += FuelTimeOf(fuelName_);
    }
    const SmeltingRule* rule = inputCount_ > 0 && rules_ ? rules_->Find(m_StationName, inputName_) : nullptr;
    if (!rule) return;
    progress_ += dt;
    // At most one unit is finished per update, and the remainder is kept: at 10 s per unit, 10.1
    // leaves 0.1. After the last unit it is dropped, so the next batch starts from zero.
    if (progress_ >= rule->Seconds) {
        progress_ -= rule->Seconds;
        --inputCount_;
        ++output_[rule->Output];
        if (inputCount_ == 0) progress_ = 0;
    }
}

int SmeltingStation::OutputCount(std::string itemName) const {
    auto it = output_.find(itemName);
    return it == output_.end() ? 0 : it->second;
}

int SmeltingStation::TakeOutput() {
    InventoryControllerBase* inv = InventoryControllerBase::Find(engine());
    if (!inv) return 0;
    int moved = 0;
    for (auto& [name, count] : output_) {
        int added = 0;
        inv->AddItemToCollection(name, count, inv->collectionNames.backpack, added);
        // What the backpack did not take stays in the station for a later try.
        count -= added;
        moved += added;
    }
    // Emptied entries are erased after the loop, because erasing inside it would invalidate the
    // iterator in use.
    std::erase_if(output_, [](const auto& e) { return e.second <= 0; });
    if (moved > 0) inv->UpdatePrefsInventory();
    return moved;
}

bool SmeltingStation::UseHeldItem(PlayerHub& hub) {
    const ItemRecord::Ptr& held = hub.EquippedItem.Get();
    // A flame lights a cold station; at a burning one the hand is free to take the output.
    if (HoldsFire(hub.object()) || (held && held->HasProperty("Lighter"))) return !burning_ && Light();
    if (!held) return false;
    int used = AddFuel(held->Name(), held->CurrentInStack());
    // Fuel comes first; an item that is both fuel and input goes in as input only when no fuel was
    // accepted.
    if (used == 0) used = AddInput(held->Name(), held->CurrentInStack());
    if (used == 0) return false;
    InventoryControllerBase* inv = InventoryControllerBase::Find(engine());
    if (used >= held->CurrentInStack()) {
        // held is a reference to the equipped item's pointer, so this copy keeps the record alive
        // if the removal changes what is equipped.
        ItemRecord::Ptr keep = held;
        if (inv) inv->TryRemoveItem(keep);
    } else {
        held->SetCurrentInStack(held->CurrentInStack() - used);
    }
    if (inv) inv->UpdatePrefsInventory();
    return true;
}

void SmeltingStation::OnInteract(EntityEventHandler& player) {
    if (!m_InteractionEnabled) return;
    auto* hub = dynamic_cast<PlayerHub*>(&player);
    if (hub && UseHeldItem(*hub)) return;
    TakeOutput();
}

// Holding skips the item in hand, so output can be collected without feeding the station.
void SmeltingStation::OnInteractHold(EntityEventHandler&) { TakeOutput(); }

}  // namespace survival
