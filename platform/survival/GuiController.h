#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/survival/GuiWindow.h"

namespace engine {
class Engine;
}

namespace survival {

class InventoryControllerBase;

// Set while the game's HUD is paused or failed: the inventory's controls then stay as they are.
struct GuiPause {
    bool paused = false;
    static GuiPause& Of(engine::Engine& engine);
};

// Shows the inventory's windows for its state and keeps the inventory's toggle and close
// controls. Its selection-keeping area is where a slot keeps its selection when the pointer
// leaves the slot (the item inspector beside the backpack, say).
class GuiController : public engine::Component {
public:
    static constexpr std::string_view TypeName = "GuiController";
    static void Reflect(engine::TypeBuilder<GuiController>& t);

    engine::Ref<GuiWindow> m_InventoryWindow;
    engine::Ref<GuiWindow> m_LootWindow;
    engine::Ref<engine::Object> m_SelectionKeeper;
    // The crafting menu lives inside the open inventory: shown and pressable only while the
    // inventory is open. It stays switched on, so the crafting queue keeps running when closed.
    engine::Ref<engine::CanvasGroup> m_CraftingPanel;

    static GuiController* Find(engine::Engine& engine);

    ~GuiController() override { OnDestroy(); }

    void Start() override;
    void OnDestroy() override;

    // True when `hovered` is the selection-keeping area or lies inside it.
    bool KeepsSelection(const engine::Object* hovered) const;

    // The inventory button: opens a closed inventory, closes an open one.
    bool ToggleInventory();
    bool CloseInventory();

private:
    void ShowState();

    engine::Ref<InventoryControllerBase> inventory_;
    engine::Connection stateListener_;
};

}  // namespace survival
