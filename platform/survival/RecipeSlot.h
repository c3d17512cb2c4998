#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/survival/EventMessage.h"
#include "platform/survival/ItemDefinition.h"

namespace survival {

// One recipe of the recipe list: the result's icon and name; pressing it sends Selected.
class RecipeSlot : public engine::Button {
public:
    static constexpr std::string_view TypeName = "RecipeSlot";
    static void Reflect(engine::TypeBuilder<RecipeSlot>& t);

    engine::Ref<engine::Image> m_Icon;
    engine::Ref<engine::Text> m_Name;

    EventMessage<RecipeSlot*> Selected;

    RecipeSlot() = default;
    // A copy shows no recipe until it is given one.
    RecipeSlot(const RecipeSlot& o) : engine::Button(o), m_Icon(o.m_Icon), m_Name(o.m_Name) {}

    void SetItem(std::shared_ptr<const ItemDefinition> item);
    const std::shared_ptr<const ItemDefinition>& Item() const { return m_Item; }
    std::string ItemName() const { return m_Item ? m_Item->Name : std::string(); }

    void Awake() override;

private:
    std::shared_ptr<const ItemDefinition> m_Item;
    engine::Connection clicked_;
};

}  // namespace survival
