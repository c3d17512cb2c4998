/*
 * Lets an object be mined: each accepted hit lowers its health and pays loot into the backpack,
 * and the hit that brings health to zero makes it fall. Falling leaves a pickup, switches the
 * object off, tells the framework hook and may schedule regrowth. Health alone decides whether it
 * counts as destroyed, so hits are refused from the fall until Regrow refills it.
 */
#include "platform/survival/MineableObject.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/survival/FrameworkHooks.h"
#include "platform/survival/InventoryControllerBase.h"
#include "platform/survival/ItemPickup.h"

namespace survival {

void MineableObject::Reflect(engine::TypeBuilder<MineableObject>& t) {
    t.Field("itemName", &MineableObject::itemName)
        .Field("m_MaxHealth", &MineableObject::m_MaxHealth)
        .Field("m_Tools", &MineableObject::m_Tools)
        .Field("m_HitLoot", &MineableObject::m_HitLoot)
        .Field("m_HitLootAmount", &MineableObject::m_HitLootAmount)
        .Field("m_DestroyLoot", &MineableObject::m_DestroyLoot)
        .Field("m_DestroyLootAmount", &MineableObject::m_DestroyLootAmount)
        .Field("m_PickupPrefab", &MineableObject::m_PickupPrefab)
        .Field("m_RespawnTime", &MineableObject::m_RespawnTime)
        .Op("Hit", &MineableObject::Hit)
        .Op("Health", &MineableObject::Health)
        .Op("IsDestroyed", &MineableObject::IsDestroyed)
        .Op("Regrow", &MineableObject::Regrow);
}

void MineableObject::Awake() { health_ = m_MaxHealth; }

bool MineableObject::AcceptsTool(const std::string& toolName) const {
    return m_Tools.empty() || std::find(m_Tools.begin(), m_Tools.end(), toolName) != m_Tools.end();
}

bool MineableObject::TakeHit(float damage, const std::string& toolName, EntityEventHandler*) {
    // Damage of zero or less is refused too, so a hit can't heal the object or earn loot.
    if (IsDestroyed() || damage <= 0 || !AcceptsTool(toolName)) return false;
    // Clamped at zero: with 30 left, a hit of 50 leaves 0, not -20.
    health_ = std::max(0.0f, health_ - damage);
    // This runs before the fall, so the final hit pays hit loot as well. Without an inventory
    // controller the loot is skipped but the hit still counts.
    if (m_HitLootAmount > 0 && !m_HitLoot.empty())
        if (InventoryControllerBase* inventory = InventoryControllerBase::Find(engine())) {
            int added = 0;
            inventory->AddItemToCollection(m_HitLoot, m_HitLootAmount, inventory->collectionNames.backpack,
                                           added);
            inventory->UpdatePrefsInventory();
        }
    if (IsDestroyed()) Fall();
    return true;
}

void MineableObject::Fall() {
    const engine::Object* pickup = m_PickupPrefab.root.get();
    if (pickup && m_DestroyLootAmount > 0 && !m_DestroyLoot.empty()) {
        // The whole yield lies as one bundle where it stood.
        engine::Vec3 at = object().Position() + engine::Vec3{0, 0.3f, 0};
        if (engine::Object* copy = engine().Clone(*pickup, at, engine::Quat::Identity())) {
            copy->name = m_DestroyLoot;
            if (auto* p = copy->Get<ItemPickup>()) {
                p->m_ItemName = m_DestroyLoot;
                p->m_Amount = m_DestroyLootAmount;
            }
        }
    }
    object().SwitchOn(false);
    // Raised after the switch-off, so listeners find the object already off with its health at
    // zero.
    FrameworkHooks::Of(engine()).mineableDestroyed.Raise(object(), itemName);
    if (m_RespawnTime > 0) CallLater("Regrow", m_RespawnTime);
}

void MineableObject::Regrow() {
    // Health comes back first, so the object is no longer destroyed when it is switched on.
    health_ = m_MaxHealth;
    object().SwitchOn(true);
}

}  // namespace survival
