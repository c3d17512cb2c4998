#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/survival/InteractableObject.h"
#include "platform/survival/ItemRecord.h"

namespace survival {

// An item lying in the world. Placed in a scene it names its item and amount; dropped by the
// player it carries that very record (stack and property values) and the launch it was given,
// which a rigid body on the object takes over once it wakes.
class ItemPickup : public InteractableObject {
public:
    static constexpr std::string_view TypeName = "ItemPickup";
    static void Reflect(engine::TypeBuilder<ItemPickup>& t);

    std::string m_ItemName;  // scene data: what a placed pickup holds
    int m_Amount = 1;
    engine::Vec3 m_LaunchVelocity;                      // velocity change given at the drop
    engine::Vec3 m_LaunchAngularVelocity;               // degrees per second about each axis
    engine::Ref<engine::Object> m_IgnoreCollisionWith;  // the dropping player's body

    ItemPickup() { m_InteractionText = "Pick up"; }  // unless the scene says otherwise
    // A copy holds a fresh record of the same item, never the original's.
    ItemPickup(const ItemPickup& o);

    // A dropped pickup's body takes the launch, and never hits the player who threw it.
    void Start() override;

    void SetItem(ItemRecord::Ptr item) { item_ = std::move(item); }
    // The held record; made from m_ItemName on first use.
    const ItemRecord::Ptr& Item();

    // Gives the item to the player's backpack, saves the inventory and removes what was
    // taken; whatever does not fit stays here.
    void OnInteract(EntityEventHandler& player) override;
    // The same for scripts and the console; answers how many were taken.
    int PickUp();

    std::string HeldItemName();
    int HeldCount();

private:
    ItemRecord::Ptr item_;
};

}  // namespace survival
