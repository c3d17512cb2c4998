#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/survival/CraftData.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/ItemDefinition.h"
#include "platform/survival/QueueElementBase.h"

namespace castaway {

// One entry of the crafting queue: it takes the ingredients when it is made, then makes the
// result one unit at a time, each taking the recipe's duration, with a countdown and a bar.
class QueueElement : public survival::QueueElementBase {
public:
    static constexpr std::string_view TypeName = "QueueElement";
    static void Reflect(engine::TypeBuilder<QueueElement>& t);

    // Cancel and Complete come first, from the framework's entry.
    engine::Ref<engine::Image> m_Icon;
    engine::Ref<engine::Text> m_RemainedTime;  // "{0}s (x{1})": seconds left of this unit, units left
    engine::Ref<engine::Image> m_ProgressBar;
    survival::CraftData m_CraftData;
    std::shared_ptr<const survival::ItemDefinition> m_Result;
    engine::Ref<survival::ItemCollection> m_Inventory;
    int m_AmountToCraftRemained = 0;
    bool m_Initialized = false;

    void Initialize(const survival::CraftData& data, survival::ItemCollection* inventory) override;
    void StartCrafting() override;
    void CancelCrafting() override;
    bool IsInitialized() const override { return m_Initialized; }
    bool IsCrafting() const override { return m_Crafting; }

    int AmountToCraftRemained() const { return m_AmountToCraftRemained; }
    std::string ResultName() const { return m_Result ? m_Result->Name : std::string(); }

    static std::string TimeText(int seconds, int units);

    void OnDestroy() override;

private:
    engine::Routine Crafting();
    // Puts one finished unit in the backpack, or beside the player when it is full. False when
    // neither can take it yet: the unit waits in the queue.
    bool DeliverUnit();
    // Gives `amount` of the item back to the backpack; what does not fit goes beside the player.
    void Refund(const std::shared_ptr<const survival::ItemDefinition>& item, int amount);
    bool DropBesidePlayer(const std::shared_ptr<const survival::ItemDefinition>& item, int amount);
    void Finish();
    void ShowTime(int seconds);
    void ShowProgress(float fill);

    bool m_Crafting = false;
    bool m_Ended = false;    // completed or cancelled
    bool m_Waiting = false;  // a finished unit found no room yet
    float m_TimeLeft = 0;
    engine::RoutineHandle m_Routine;
};

}  // namespace castaway
