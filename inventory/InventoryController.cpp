/*
 * Owns the item holders behind the backpack, hotbar and equipment slots and links them to the GUI
 * collections. Awake builds and binds the holders, subscribes to the player and scene signals, and
 * sets setUp_ last; adding, counting, removing and saving do nothing until then. Changes of the
 * window's state go through SetState, whose decider saves the inventory and limits the rate.
 * Damage wears equipment down, and death closes the window and empties the collections. OnDestroy
 * undoes the bindings, because the slots may outlive the holders they point to.
 */
#include "inventory/InventoryController.h"

#include <iterator>
#include <random>

#include "inventory/PlayerEventHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/survival/FrameworkHooks.h"
#include "platform/survival/ItemPickup.h"
#include "platform/survival/SlotBase.h"
#include "shell/state/PrefsManager.h"
#include "shell/state/SavedInventory.h"

namespace castaway {

namespace {

constexpr float kToggleInterval = 0.5f;

// The names of the game's collections: the saved ones as the saved layout has them, and the
// loot window's (the HUD's "Loot").
survival::InventoryControllerBase::CollectionNames GameCollections() {
    return {std::string(SavedInventory::kBackpack.collection),
            std::string(SavedInventory::kHotbar.collection), "Loot"};
}

// Drops spin and turn at random; one generator per engine keeps headless runs repeatable.
struct DropRandom {
    std::mt19937 generator{20240611u};
    float Angle() { return std::uniform_real_distribution<float>(0.0f, 360.0f)(generator); }
    engine::Quat Rotation() {
        // Three separate initialisers fix the order of the draws; as arguments of one call they
        // could be evaluated in any order, and the same seed could give different rotations.
        float x = Angle(), y = Angle(), z = Angle();
        return engine::Quat::Euler(x, y, z);
    }
};

// The pointers are borrowed: the unique_ptr list keeps ownership and must outlive whatever
// receives them.
std::vector<survival::ItemHolderBase*> Raw(const std::vector<std::unique_ptr<ItemHolder>>& holders) {
    std::vector<survival::ItemHolderBase*> out;
    out.reserve(holders.size());
    for (auto& h : holders) out.push_back(h.get());
    return out;
}

}  // namespace

void InventoryController::Reflect(engine::TypeBuilder<InventoryController>& t) {
    t.Field("m_ItemDatabase", &InventoryController::m_ItemDatabase)
        .Field("m_InventorySize", &InventoryController::m_InventorySize)
        .Field("m_HotbarSize", &InventoryController::m_HotbarSize)
        .Field("m_EquipmentList", &InventoryController::m_EquipmentList)
        .Field("m_DropOffset", &InventoryController::m_DropOffset)
        .Field("m_DropAngularFactor", &InventoryController::m_DropAngularFactor)
        .Field("m_DropSpeed", &InventoryController::m_DropSpeed)
        .Field("m_LastTimeToggledInventory", &InventoryController::m_LastTimeToggledInventory)
        .Op("AddItem", &InventoryController::AddItem)
        .Op("GetItemCount", &InventoryController::GetItemCount)
        .Op("RemoveItems", &InventoryController::RemoveItems)
        .Op("UpdatePrefsInventory", &InventoryController::UpdatePrefsInventory)
        .Op("RequestState", &InventoryController::RequestState)
        .Op("IsClosed", &InventoryController::IsClosedNow)
        .Op("State", &InventoryController::CurrentState);
}

InventoryController::InventoryController() { collectionNames = GameCollections(); }

// Copies the settings only. Holders, connections, bindings and the last toggle time belong to one
// running controller, so a copy starts without them and builds its own in Awake.
InventoryController::InventoryController(const InventoryController& o)
    : survival::InventoryControllerBase(o),
      m_ItemDatabase(o.m_ItemDatabase),
      m_InventorySize(o.m_InventorySize),
      m_HotbarSize(o.m_HotbarSize),
      m_EquipmentList(o.m_EquipmentList),
      m_DropOffset(o.m_DropOffset),
      m_DropAngularFactor(o.m_DropAngularFactor),
      m_DropSpeed(o.m_DropSpeed) {
    collectionNames = GameCollections();
}

// The health and death handlers capture a bare this, so they are disconnected here even if
// OnDestroy has not run.
InventoryController::~InventoryController() { ForgetPlayer(); }

InventoryController* InventoryController::Find(engine::Engine& engine) {
    return dynamic_cast<InventoryController*>(survival::InventoryControllerBase::Find(engine));
}

void InventoryController::Awake() {
    // Returning here leaves setUp_ false, which later keeps the empty controller from saving over
    // the stored inventory and from using the null database.
    if (!m_ItemDatabase) {
        engine().log.Error("No ItemDatabase specified, the inventory will be disabled!");
        SetEnabled(false);
        return;
    }
    RegisterInstance();
    // From here on, a request through SetState is decided by TryChange_State, which also does the
    // saving.
    SetState.SetDecider([this](const survival::InventoryState& s) { return TryChange_State(s); });

    m_AllCollections.clear();
    // A snapshot of the collections registered at this moment. FindCollection searches only this
    // list, so it has to be filled before the binding below.
    for (survival::ItemCollection* c : survival::ItemCollectionRegistry::All(engine()))
        m_AllCollections.emplace_back(c);

    m_InventoryCollection = CreateListOfHolders(m_InventorySize);
    // A missing collection is logged and set-up goes on, so one absent panel does not disable the
    // rest.
    SetUpCollection(collectionNames.backpack, m_InventoryCollection);
    m_HotbarCollection = CreateListOfHolders(m_HotbarSize);
    SetUpCollection(collectionNames.hotbar, m_HotbarCollection);

    m_EquipmentHolders = CreateListOfHolders(static_cast<int>(m_EquipmentList.size()));
    // Holder k belongs to equipment name k, and each such collection is set up with exactly one
    // holder. When a name has no collection its holder stays unbound, which keeps the indexes of
    // the others aligned.
    for (std::size_t k = 0; k < m_EquipmentList.size(); ++k) {
        survival::ItemCollection* c = FindCollection(m_EquipmentList[k]);
        if (!c) {
            engine().log.Error("No GUI collection with the name '" + m_EquipmentList[k] + "' was found!");
            continue;
        }
        c->Setup({m_EquipmentHolders[k].get()});
        boundCollections_.emplace_back(c);
    }
    // Worn pieces report every change, so the body's visuals follow them.
    for (auto& h : m_EquipmentHolders)
        equipmentListeners_.push_back(h->Updated.Connect(
            [this](survival::ItemHolderBase* const& holder) { EquipmentChanged.Send(holder); }));

    m_Player = PlayerEventHandler::Find(engine());
    if (m_Player) {
        healthListener_ = m_Player->ChangeHealth.Connect(
            [this](const survival::HealthEventData& d) { OnChanged_PlayerHealth(d); });
        deathListener_ = m_Player->Death.Connect([this] { On_PlayerDeath(); });
    } else {
        engine().log.Warning("InventoryController on '" + owner()->Path() +
                             "': no player hub found; equipment wear and death are not handled");
    }
    PrefsManager::TakeSavedInventoryBack();
    engine::Ref<InventoryController> self(this);
    // The signal reports whichever scene is leaving, so the handler compares it with the
    // controller's own scene and saves only on a match.
    sceneLeavingListener_ = engine().scenes().sceneLeaving.Connect([self](engine::Scene& leaving) {
        if (InventoryController* c = self.get(); c && c->owner()->scene() == &leaving) c->SaveOnLeaving();
    });
    // Set last, so that nothing can save or add items while the holders are only partly bound.
    setUp_ = true;
}

void InventoryController::SaveOnLeaving() {
    // Each condition guards the stored inventory: a controller not set up has nothing to store,
    // one emptied by death would store the emptiness, a switched-off one is not in use, and after
    // a hand-over the stored copy must stay as it is.
    if (!setUp_ || emptiedByDeath_ || !isOnAndEnabled() || PrefsManager::SavedInventoryHandedOver()) return;
    UpdatePrefsInventory();
}

void InventoryController::OnApplicationPause(bool paused) {
    // Saves on the way into a pause only; resuming changes nothing that needs storing.
    if (paused) SaveOnLeaving();
}

void InventoryController::OnApplicationQuit() { SaveOnLeaving(); }

// Can run more than once, as both OnDestroy and the destructor call it.
void InventoryController::ForgetPlayer() {
    healthListener_.Disconnect();
    deathListener_.Disconnect();
    m_Player = nullptr;
}

// Handlers are cut off before the slots are unlinked, so no health, death or scene signal arrives
// at a half-dismantled controller.
void InventoryController::OnDestroy() {
    ForgetPlayer();
    sceneLeavingListener_.Disconnect();
    SetState.ClearDecider();
    // The holders go with this controller; slots that outlive it must not keep them.
    for (auto& ref : boundCollections_)
        if (survival::ItemCollection* c = ref.get())
            for (survival::SlotBase* s : c->Slots()) s->LinkWithHolder(nullptr);
    boundCollections_.clear();
    // Late calls to add, count, remove or save now return early instead of touching unlinked
    // slots.
    setUp_ = false;
}

bool InventoryController::SetUpCollection(const std::string& name,
                                          const std::vector<std::unique_ptr<ItemHolder>>& holders) {
    survival::ItemCollection* c = FindCollection(name);
    if (!c) {
        engine().log.Error("No GUI collection with the name '" + name + "' was found!");
        return false;
    }
    c->Setup(Raw(holders));
    boundCollections_.emplace_back(c);
    return true;
}

// Entries whose collection is gone are skipped, and the first match wins if a name occurs twice.
survival::ItemCollection* InventoryController::FindCollection(const std::string& name) const {
    for (auto& ref : m_AllCollections)
        if (survival::ItemCollection* c = ref.get(); c && c->Name() == name) return c;
    return nullptr;
}

// An id or name the database does not know arrives as a null definition and is refused. The
// collection is not checked, so callers must pass one that exists.
bool InventoryController::AddToNamedCollection(
    const std::shared_ptr<const survival::ItemDefinition>& definition, int amount,
    survival::ItemCollection* collection, int& added) {
    if (!definition) return false;
    return collection->TryAddItem(definition, amount, added);
}

bool InventoryController::AddItemToCollection(int itemId, int amount, const std::string& collectionName,
                                              int& added) {
    // Zeroed before any check, so the caller reads 0 after every early refusal.
    added = 0;
    if (!setUp_ || !enabled()) return false;
    survival::ItemCollection* c = FindCollection(collectionName);
    if (!c) {
        engine().log.Warning("No collection with the name '" + collectionName +
                             "' was found! No item added.");
        return false;
    }
    return AddToNamedCollection(m_ItemDatabase->GetItemById(itemId), amount, c, added);
}

bool InventoryController::AddItemToCollection(const std::string& itemName, int amount,
                                              const std::string& collectionName, int& added) {
    added = 0;
    if (!setUp_ || !enabled()) return false;
    survival::ItemCollection* c = FindCollection(collectionName);
    if (!c) {
        engine().log.Warning("No collection with the name '" + collectionName +
                             "' was found! No item added.");
        return false;
    }
    engine().log.Info("Inventory Item Updated ");
    return AddToNamedCollection(m_ItemDatabase->GetItemByName(itemName), amount, c, added);
}

// Returns the number of items added rather than success, so a refused request and one that found
// no room both can read as 0.
int InventoryController::AddItem(const std::string& itemName, int amount, const std::string& collectionName) {
    int added = 0;
    AddItemToCollection(itemName, amount, collectionName, added);
    return added;
}

// Counts the backpack only; items on the hotbar or worn are not included.
int InventoryController::GetItemCount(const std::string& itemName) {
    survival::ItemCollection* c = setUp_ ? FindCollection(collectionNames.backpack) : nullptr;
    return c ? c->GetItemCount(itemName) : 0;
}

void InventoryController::RemoveItems(const std::string& itemName, int amount) {
    survival::ItemCollection* c = setUp_ ? FindCollection(collectionNames.backpack) : nullptr;
    if (!c) return;
    int removed = 0;
    c->RemoveItem(itemName, amount, removed);
}

bool InventoryController::TryRemoveItem(const survival::ItemRecord::Ptr& item) {
    if (!setUp_ || !item) return false;
    // Tries the collections in snapshot order and stops at the first that gives the item up, so
    // one call removes it from one place.
    for (auto& ref : m_AllCollections)
        if (survival::ItemCollection* c = ref.get(); c && c->TryRemoveItem(*item)) return true;
    return false;
}

// Creates the world copy first and empties the slot last, so every failure on the way returns
// false with the item still in its slot.
bool InventoryController::Try_DropItem(const survival::ItemRecord::Ptr& item,
                                       survival::SlotBase* parentSlot) {
    // Buildable items and items without a world object cannot be dropped.
    if (!item || item->Definition().WorldObject.empty() || item->Definition().IsBuildable) return false;
    const std::string& prefabName = item->Definition().WorldObject;
    engine::Object* tmpl = engine().prefabs().Get(prefabName);
    if (!tmpl) return false;  // the library has logged why
    engine::Object* view = engine().FindTagged("WorldCamera");
    // The player's own object stands in when the scene has no tagged camera.
    if (!view && m_Player) view = m_Player->owner();
    if (!view) {
        engine().log.Error("Cannot drop '" + item->Name() + "': there is no world camera");
        return false;
    }
    auto& random = engine().Statics<DropRandom>();
    // The offset is rotated into the view's space, so a forward offset lands in front of the view
    // whichever way it faces.
    engine::Vec3 position = view->Position() + view->Rotation() * m_DropOffset;
    engine::Object* copy = engine().Clone(*tmpl, position, random.Rotation());
    auto* pickup = copy->Get<survival::ItemPickup>();
    if (!pickup) {
        // A world object nobody can pick up again would lose the item.
        engine().log.Error("Cannot drop '" + item->Name() + "': its world object '" + prefabName +
                           "' has no ItemPickup");
        engine().Destroy(copy);
        return false;
    }
    pickup->m_LaunchAngularVelocity = random.Rotation().EulerAngles() * m_DropAngularFactor;
    pickup->m_LaunchVelocity = view->Forward() * m_DropSpeed;
    // Without this the new pickup could collide with the player it is launched from.
    pickup->m_IgnoreCollisionWith = m_Player ? m_Player->owner() : nullptr;
    pickup->SetItem(item);
    if (parentSlot && parentSlot->GetItemHolder()) parentSlot->GetItemHolder()->SetItem(nullptr);
    return true;
}

std::vector<survival::ItemHolderBase*> InventoryController::GetEquipmentHolders() {
    return Raw(m_EquipmentHolders);
}

// Moves ownership of each holder into a list of the base type, leaving none with this controller.
std::vector<std::unique_ptr<survival::ItemHolderBase>> InventoryController::MakeHolders(int count) {
    auto made = CreateListOfHolders(count);
    return {std::make_move_iterator(made.begin()), std::make_move_iterator(made.end())};
}

void InventoryController::UpdatePrefsInventory() {
    // A controller that never set up holds nothing: saving would wipe the saved inventory.
    if (!setUp_) return;
    PrefsManager::SaveScope wholeSave(engine());
    // Clearing first removes entries for items no longer held; saving only writes filled slots and
    // would leave the old ones behind. The scope above spans both the clearing and the writing.
    PrefsManager::ClearInventoryPrefs();
    engine().log.Info("InventorySaved");
    for (const auto& list : SavedInventory::kLists) SaveCollection(std::string(list.collection));
    for (const auto& name : m_EquipmentList) SaveCollection(name);
}

// Looks in the live registry, not in the snapshot from Awake, and skips a collection that is not
// there. Empty slots write nothing, and each filled slot writes its own entry, so two stacks of
// one item are passed on separately.
void InventoryController::SaveCollection(const std::string& name) {
    survival::ItemCollection* c = survival::ItemCollectionRegistry::Find(engine(), name);
    if (!c) return;
    for (survival::SlotBase* s : c->Slots())
        if (auto item = s->CurrentItem())
            PrefsManager::SaveInvemtoryItems(name, item->Name(), item->CurrentInStack());
}

bool InventoryController::TryChange_State(survival::InventoryState state) {
    // Runs before the interval check, so even a refused request saves. On_PlayerDeath relies on
    // this.
    UpdatePrefsInventory();
    auto now = static_cast<float>(engine().time.time);
    // After a toggle at 10.0, a request at 10.5 is still refused, because the comparison includes
    // the boundary; one at 10.6 passes.
    if (now <= m_LastTimeToggledInventory + kToggleInterval) {
        survival::FrameworkHooks::Of(engine()).refused.Raise(
            "the inventory opens or closes at most once every half second: try again");
        return false;
    }
    m_LastTimeToggledInventory = now;
    State.Set(state);
    if (auto* events = engine::EventSystem::Find(engine())) events->Select(nullptr);
    return true;
}

bool InventoryController::RequestState(int state) {
    // The range check comes before the cast, so a number from a script never becomes a state
    // outside the enum. Anvil is taken as the highest value.
    if (state < 0 || state > static_cast<int>(survival::InventoryState::Anvil)) {
        engine().log.Warning("There is no inventory state " + std::to_string(state));
        return false;
    }
    return SetState.Try(static_cast<survival::InventoryState>(state));
}

void InventoryController::OnChanged_PlayerHealth(const survival::HealthEventData& data) {
    // Healing and zero changes cost no durability.
    if (data.Delta >= 0) return;
    for (auto& holder : m_EquipmentHolders) {
        auto item = holder->CurrentItem();
        const survival::ItemProperty* durability = item ? item->GetProperty("Durability") : nullptr;
        if (!durability) continue;
        // Each hit costs every worn piece one point, however large the damage: durability 2
        // becomes 1 and the piece stays, 1 becomes 0 and it is removed. Items without the property
        // do not wear.
        float next = durability->Current - 1;
        item->SetPropertyValue("Durability", next);
        if (next <= 0) holder->SetItem(nullptr);
    }
}

// The order matters: closing an open inventory saves it while the items are still there, and only
// then are the collections emptied.
void InventoryController::On_PlayerDeath() {
    if (!IsClosed() && !SetState.Try(survival::InventoryState::Closed)) {
        // Refused within the toggle interval: the save has run, and a dead player's inventory
        // must not stay open, so it closes anyway.
        State.Set(survival::InventoryState::Closed);
    }
    // From here SaveOnLeaving skips its save, so leaving the scene, pausing or quitting does not
    // store the emptied collections.
    emptiedByDeath_ = true;
    RemoveItemsFromCollection(collectionNames.backpack);
    RemoveItemsFromCollection(collectionNames.hotbar);
    for (const auto& name : m_EquipmentList) RemoveItemsFromCollection(name);
}

void InventoryController::RemoveItemsFromCollection(const std::string& name) {
    survival::ItemCollection* c = survival::ItemCollectionRegistry::Find(engine(), name);
    if (!c) return;
    // Empties the holder rather than the slot, since the holder is what carries the item; empty
    // slots are passed over and get no needless update.
    for (survival::SlotBase* s : c->Slots())
        if (s->HasItem()) s->GetItemHolder()->SetItem(nullptr);
}

}  // namespace castaway
