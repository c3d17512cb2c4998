#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/survival/ItemHolderBase.h"

namespace survival {

class ItemCollection;

// The loot window: its collection ("Loot") shows what a container holds, and take-all moves
// it into the backpack. What the backpack cannot take stays in its loot slot.
class LootWindow : public engine::Component {
public:
    static constexpr std::string_view TypeName = "LootWindow";
    static void Reflect(engine::TypeBuilder<LootWindow>& t);

    engine::Ref<ItemCollection> m_Collection;
    int m_LootSize = 12;

    LootWindow() = default;
    LootWindow(const LootWindow& o)
        : engine::Component(o), m_Collection(o.m_Collection), m_LootSize(o.m_LootSize) {}
    ~LootWindow() override;

    void Start() override;
    void OnDestroy() override;

    // The take-all button; answers how many items moved.
    int TakeAll();

private:
    void Unlink();
    std::vector<std::unique_ptr<ItemHolderBase>> holders_;
};

}  // namespace survival
