#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/survival/ItemRecord.h"

namespace survival {

class BuildingPiece;
class ItemCollection;
class PlayerHub;

// The item in the player's hand. The hotbar's selected slot (keys 1 to 6, next, previous)
// equips its item: the old one is put away and the new one brought up, which is when the
// framework's toolActivated hook runs with the item's object. Using it depends on the item:
// tools and melee weapons swing at what the centre ray meets within reach (a mineable takes
// a hit, a creature's hub a health change) and wear by one durability point per hit; ranged
// weapons shoot, taking one unit of their ammunition (the "Ammo" property: its item id) from
// the backpack; the building plan opens the building wheel; a placeable previews its piece
// and places it; food, drink and medicine change the hub's values and are used up; a burning
// item (the "Burns" flag) holds a flame tagged "Fire" and burns down while in hand.
class FirstPersonItems : public engine::Component {
public:
    static constexpr std::string_view TypeName = "FirstPersonItems";
    static void Reflect(engine::TypeBuilder<FirstPersonItems>& t);

    enum class Kind { None, Melee, Ranged, BuildingPlan, Placeable, Consumable };

    std::string m_HotbarName;                // empty: the inventory controller's hotbar
    engine::Ref<engine::Object> m_HandRoot;  // where the item in hand is held; this object when unset
    float m_MeleeReach = 2;
    float m_MeleeDamage = 10;  // for tools without a "Damage" property
    float m_HitImpulse = 5;
    float m_ShootRange = 80;
    float m_UseInterval = 0.5f;                     // seconds between two uses
    float m_BurnRate = 0.5f;                        // durability a burning item loses per second in hand
    std::vector<std::string> m_PlaceableItems;      // placeable item names, and beside each
    std::vector<engine::Prefab> m_PlaceablePieces;  // the building piece it places
    std::string m_UseKey = "mouse 0";
    std::string m_AimKey = "mouse 1";

    ~FirstPersonItems() override { OnDestroy(); }
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Hotbar selection (zero-based); equips at once. The selected slot is shown larger.
    static constexpr float kSelectedScale = 1.2f;
    static constexpr float kScaleSeconds = 0.15f;
    void SelectSlot(int index);
    void SelectNext();
    void SelectPrevious();
    int SelectedSlot() const { return selected_; }

    // The item-action controls. False when nothing happened (nothing in hand, too soon after
    // the last use, no ammunition, nothing to place...).
    bool UsePrimary();
    bool UseSecondary();

    const ItemRecord::Ptr& Equipped() const { return equipped_; }
    std::string EquippedName() const { return equipped_ ? equipped_->Name() : std::string(); }
    engine::Object* HandObject() const { return hand_.get(); }
    static Kind KindOf(const ItemRecord& item);
    // What the last swing or shot met (null after a miss or before any use).
    engine::Object* LastHitObject() const { return lastHit_.get(); }
    float SecondsUntilReady() const;

private:
    ItemCollection* Hotbar() const;
    ItemRecord::Ptr SlotItem() const;
    bool Switch(const ItemRecord::Ptr& item);
    void ShowSelection(int previous);
    void PutAway();
    BuildingPiece* PieceFor(const std::string& itemName) const;
    bool Strike(float reach, float damage, bool mines);
    void Wear(float amount);
    bool Consume();
    bool Place();

    engine::Ref<PlayerHub> hub_;
    ItemRecord::Ptr equipped_;
    engine::Ref<engine::Object> hand_;
    engine::Ref<engine::Object> lastHit_;
    int selected_ = 0;
    bool selectionShown_ = false;  // the first selected slot has been grown
    double lastUse_ = -1e9;
};

}  // namespace survival
