#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/Button.h"
#include "platform/survival/EventMessage.h"

namespace survival {

// A button of the crafting menu that stands for a group of item categories; pressing it sends
// Selected with itself.
class CraftingCategory : public engine::Button {
public:
    static constexpr std::string_view TypeName = "CraftingCategory";
    static void Reflect(engine::TypeBuilder<CraftingCategory>& t);

    std::string m_DisplayName;
    std::vector<std::string> m_ItemCategories;  // categories of the items whose recipes it lists

    EventMessage<CraftingCategory*> Selected;

    bool Groups(const std::string& itemCategory) const;
    void Awake() override;

private:
    engine::Connection clicked_;
};

}  // namespace survival
