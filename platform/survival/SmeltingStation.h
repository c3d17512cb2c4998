#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/survival/InteractableObject.h"
#include "platform/survival/ItemRecord.h"

namespace survival {

class PlayerHub;
class SmeltingRules;

// A campfire or a furnace. It takes fuel (items with a "Fuel Time" in seconds) and input (what
// its smelting rules know), is lit by a burning item (one tagged "Fire" in the hand) or a
// lighter, burns its fuel unit by unit and turns input into output while it burns.
// Interacting with an item in hand puts it in (fuel, input) or lights the station; with
// nothing useful in hand it hands the output to the backpack.
class SmeltingStation : public InteractableObject {
public:
    static constexpr std::string_view TypeName = "SmeltingStation";
    static void Reflect(engine::TypeBuilder<SmeltingStation>& t);

    std::string m_StationName = "Campfire";  // which smelting rules apply
    engine::Ref<engine::Object> m_Fire;      // the flame, shown while it burns
    int m_Capacity = 10;                     // units of fuel, and of input

    SmeltingStation() { m_InteractionText = "Use"; }  // unless the scene says otherwise
    SmeltingStation(const SmeltingStation& o);

    void Awake() override;
    void Update() override;

    void OnInteract(EntityEventHandler& player) override;
    void OnInteractHold(EntityEventHandler& player) override;

    // Puts up to `count` of the item in as fuel or as input; answers how many went in.
    int AddFuel(std::string itemName, int count);
    int AddInput(std::string itemName, int count);
    // Starts the fire when there is fuel; false otherwise.
    bool Light();
    void Extinguish();
    // Moves every finished unit into the backpack; answers how many went.
    int TakeOutput();

    bool IsBurning() const { return burning_; }
    int FuelCount() const { return fuelCount_; }
    int InputCount() const { return inputCount_; }
    int OutputCount(std::string itemName) const;
    float BurnTimeLeft() const { return burnLeft_; }

private:
    float FuelTimeOf(const std::string& itemName) const;
    bool CanSmelt(const std::string& itemName) const;
    // Puts the player's equipped item in, or lights with it; false when it is of no use here.
    bool UseHeldItem(PlayerHub& hub);
    void ShowFire();

    std::shared_ptr<const SmeltingRules> rules_;
    std::string fuelName_, inputName_;
    int fuelCount_ = 0, inputCount_ = 0;
    std::map<std::string, int> output_;
    bool burning_ = false;
    float burnLeft_ = 0;
    float progress_ = 0;
};

}  // namespace survival
