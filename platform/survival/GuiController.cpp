/*
 * Turns the inventory's state into what is on screen. Start finds the inventory controller and
 * listens to its State, and ShowState sets both windows and the crafting panel from the current
 * value. The toggle and close controls work the other way: they only ask through SetState, and the
 * windows follow once State changes.
 */
#include "platform/survival/GuiController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/InstanceCache.h"
#include "platform/survival/InventoryControllerBase.h"

namespace survival {

void GuiController::Reflect(engine::TypeBuilder<GuiController>& t) {
    t.Field("m_InventoryWindow", &GuiController::m_InventoryWindow)
        .Field("m_LootWindow", &GuiController::m_LootWindow)
        .Field("m_SelectionKeeper", &GuiController::m_SelectionKeeper)
        .Field("m_CraftingPanel", &GuiController::m_CraftingPanel)
        .Op("ToggleInventory", &GuiController::ToggleInventory)
        .Op("CloseInventory", &GuiController::CloseInventory);
}

GuiPause& GuiPause::Of(engine::Engine& engine) { return engine.Statics<GuiPause>(); }

GuiController* GuiController::Find(engine::Engine& engine) {
    return engine::InstanceCache<GuiController>::FindInScenes(engine, true);
}

void GuiController::Start() {
    inventory_ = InventoryControllerBase::Find(engine());
    if (!inventory_) {
        engine().log.Warning("GuiController on '" + owner()->Path() + "': there is no inventory controller");
        return;
    }
    stateListener_ = inventory_->State.Connect([this] { ShowState(); });
    // Shows the state the inventory already has, without waiting for a change.
    ShowState();
}

void GuiController::OnDestroy() {
    // The listener captures `this` and ShowState uses inventory_ unchecked, so it is cut off
    // first. The destructor calls this again, so both steps must bear repeating.
    stateListener_.Disconnect();
    inventory_ = nullptr;
}

// Loot opens both windows; Normal, Furnace and Anvil open the inventory window alone.
void GuiController::ShowState() {
    InventoryState s = inventory_->State.Get();
    if (m_InventoryWindow) {
        if (s == InventoryState::Closed)
            m_InventoryWindow->Close();
        else
            m_InventoryWindow->Open();
    }
    if (engine::CanvasGroup* crafting = m_CraftingPanel.get()) {
        const bool open = s != InventoryState::Closed;
        crafting->alpha = open ? 1.0f : 0.0f;
        crafting->interactable = open;
        // At alpha 0 alone the unseen panel could still catch the pointer.
        crafting->blocksRaycasts = open;
    }
    if (m_LootWindow) {
        if (s == InventoryState::Loot)
            m_LootWindow->Open();
        else
            m_LootWindow->Close();
    }
}

bool GuiController::KeepsSelection(const engine::Object* hovered) const {
    const engine::Object* area = m_SelectionKeeper.get();
    if (!area || !hovered) return false;
    return hovered == area || hovered->IsChildOf(area);
}

bool GuiController::ToggleInventory() {
    if (!inventory_ || GuiPause::Of(engine()).paused) return false;
    // Loot, Furnace and Anvil count as open too, so toggling from them gives Closed, not Normal.
    return inventory_->SetState.Try(inventory_->IsClosed() ? InventoryState::Normal : InventoryState::Closed);
}

bool GuiController::CloseInventory() {
    if (!inventory_ || inventory_->IsClosed() || GuiPause::Of(engine()).paused) return false;
    return inventory_->SetState.Try(InventoryState::Closed);
}

}  // namespace survival
