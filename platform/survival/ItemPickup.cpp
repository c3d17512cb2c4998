/*
 * Hands an item lying in the world over to the player's backpack. The record is either set from
 * outside or made from the scene's name and amount when Item() is first asked, and the name, count
 * and pickup calls all go through Item(). PickUp offers the record to the backpack, saves, raises
 * the hook, and then either destroys the object or keeps the remainder.
 */
#include "platform/survival/ItemPickup.h"

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/survival/FrameworkHooks.h"
#include "platform/survival/InventoryControllerBase.h"
#include "platform/survival/ItemCollection.h"

namespace survival {

void ItemPickup::Reflect(engine::TypeBuilder<ItemPickup>& t) {
    t.Base<InteractableObject>();
    t.Field("m_ItemName", &ItemPickup::m_ItemName)
        .Field("m_Amount", &ItemPickup::m_Amount)
        .Field("m_LaunchVelocity", &ItemPickup::m_LaunchVelocity)
        .Field("m_LaunchAngularVelocity", &ItemPickup::m_LaunchAngularVelocity)
        .Op("PickUp", &ItemPickup::PickUp)
        .Op("HeldItemName", &ItemPickup::HeldItemName)
        .Op("HeldCount", &ItemPickup::HeldCount);
}

ItemPickup::ItemPickup(const ItemPickup& o)
    : InteractableObject(o),
      m_ItemName(o.m_ItemName),
      m_Amount(o.m_Amount),
      m_LaunchVelocity(o.m_LaunchVelocity),
      m_LaunchAngularVelocity(o.m_LaunchAngularVelocity),
      m_IgnoreCollisionWith(o.m_IgnoreCollisionWith) {
    // Sharing the pointer would let a stack change on one pickup show on the other. With no record
    // yet, the copy makes its own later from the name and amount.
    if (o.item_) item_ = o.item_->Clone(o.item_->CurrentInStack());
}

const ItemRecord::Ptr& ItemPickup::Item() {
    // While the inventory, its database or the definition cannot be found, item_ stays null and
    // the next call tries again.
    if (!item_ && !m_ItemName.empty() && m_Amount > 0) {
        InventoryControllerBase* inventory = InventoryControllerBase::Find(engine());
        if (inventory && inventory->Database())
            if (auto def = inventory->Database()->GetItemByName(m_ItemName))
                item_ = ItemRecord::Make(def, m_Amount);
    }
    return item_;
}

void ItemPickup::Start() {
    // Collisions are switched off pair by pair: 2 colliders here and 3 on the thrower take 6
    // calls.
    if (engine::Object* thrower = m_IgnoreCollisionWith.get()) {
        std::vector<engine::Collider*> theirs;
        thrower->GetAllBelow(theirs, true);
        for (engine::Collider* mine : object().GetAll<engine::Collider>())
            for (engine::Collider* other : theirs) physics::IgnoreCollision(*mine, *other);
    }
    auto* body = object().Get<physics::Rigidbody>();
    if (!body) return;
    constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;
    body->AddForce(m_LaunchVelocity, physics::ForceMode::VelocityChange);
    // The field is in degrees per second and is converted to radians: 90 becomes about 1.57.
    body->SetAngularVelocity(m_LaunchAngularVelocity * kRadiansPerDegree);
}

std::string ItemPickup::HeldItemName() { return Item() ? Item()->Name() : std::string(); }
int ItemPickup::HeldCount() { return Item() ? Item()->CurrentInStack() : 0; }

void ItemPickup::OnInteract(EntityEventHandler&) { PickUp(); }

int ItemPickup::PickUp() {
    InventoryControllerBase* inventory = InventoryControllerBase::Find(engine());
    ItemCollection* backpack =
        inventory ? ItemCollectionRegistry::Find(engine(), inventory->collectionNames.backpack) : nullptr;
    ItemRecord::Ptr item = Item();
    if (!inventory || !backpack || !item || !m_InteractionEnabled) return 0;
    // The record itself goes in, so a dropped tool comes back as worn as it left.
    ItemRecord::Ptr rest = backpack->AddRecord(item);
    // A null rest means everything went in. With 10 in the record and a rest of 4, added is 6;
    // this relies on AddRecord leaving the count of the record passed in as it was.
    int added = item->CurrentInStack() - (rest ? rest->CurrentInStack() : 0);
    inventory->UpdatePrefsInventory();
    // Called even when nothing fitted: the game's own counters go by the pickup, not the bag.
    FrameworkHooks::Of(engine()).pickupUsed.Raise(object(), item->Name());
    if (!rest) {
        item_ = nullptr;
        engine().Destroy(owner());
    } else {
        // The pickup keeps its own record and lowers only the count, so listeners on that record
        // get StackChanged.
        item->SetCurrentInStack(rest->CurrentInStack());
        FrameworkHooks::Of(engine()).refused.Raise(
            "no room in the backpack for " + std::to_string(rest->CurrentInStack()) + " " + item->Name());
    }
    return added;
}

}  // namespace survival
