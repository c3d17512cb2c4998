#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/survival/ItemDefinition.h"

namespace survival {

class ItemCollection;

// Shows one recipe (what it makes, how long a unit takes, what it needs against what the
// backpack holds) and asks the inventory to craft the chosen amount of it.
class RecipeInspector : public engine::Component {
public:
    static constexpr std::string_view TypeName = "RecipeInspector";
    static void Reflect(engine::TypeBuilder<RecipeInspector>& t);

    engine::Ref<engine::Text> m_ItemName;
    engine::Ref<engine::Text> m_Description;
    engine::Ref<engine::Text> m_Duration;
    engine::Ref<engine::Text> m_Requirements;  // "Wood 3/4, Stone 1/2": held / needed per ingredient
    engine::Ref<engine::Text> m_AmountText;
    engine::Ref<engine::Image> m_Icon;
    int m_MaxAmount = 10;
    std::string m_InventoryName;  // where ingredients are counted (empty: the backpack)

    RecipeInspector() = default;
    RecipeInspector(const RecipeInspector& o);

    // Shows the recipe of the item with this name; an unknown name shows nothing.
    void Inspect(const std::string& itemName);
    void InspectItem(std::shared_ptr<const ItemDefinition> item);
    const std::shared_ptr<const ItemDefinition>& Inspected() const { return m_Item; }
    std::string InspectedName() const { return m_Item ? m_Item->Name : std::string(); }

    int Amount() const { return m_Amount; }
    // 1 to m_MaxAmount.
    void SetAmount(int amount);
    void IncreaseAmount() { SetAmount(m_Amount + 1); }
    void DecreaseAmount() { SetAmount(m_Amount - 1); }

    // Whether the backpack holds every ingredient for the chosen amount.
    bool CanCraft() const;
    // Asks the inventory controller to craft the chosen amount; true when the request was taken.
    bool Craft();
    // Redraws the texts; runs by itself whenever the backpack changes while the panel is on.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override { Unwatch(); }

private:
    ItemCollection* Backpack() const;
    void Watch();
    void Unwatch();

    std::shared_ptr<const ItemDefinition> m_Item;
    int m_Amount = 1;
    engine::Ref<ItemCollection> m_Watched;
    engine::Connection m_WatchBackpack;
};

}  // namespace survival
