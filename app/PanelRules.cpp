#include "app/PanelRules.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/PointerBlocking.h"
#include "platform/engine/ui/Widgets.h"
#include "platform/survival/CraftingMenuBase.h"
#include "platform/survival/GuiWindow.h"
#include "platform/survival/InventoryControllerBase.h"

namespace castaway {

std::vector<engine::Object*> PanelsOnScreen(engine::Engine& engine) {
    std::vector<engine::Canvas*> canvases;
    for (engine::Object* root : engine.Roots()) root->GetAllBelow<engine::Canvas>(canvases);
    std::stable_sort(canvases.begin(), canvases.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    auto* inventory = survival::InventoryControllerBase::Find(engine);
    const bool inventoryClosed = inventory && inventory->IsClosed();
    std::vector<engine::Object*> panels;
    auto consider = [&](engine::Object* panel) {
        if (!panel->isOnInTree()) return;
        if (auto* g = panel->Get<engine::CanvasGroup>(); g && g->enabled() && g->alpha <= 0) return;
        if (auto* w = panel->Get<survival::GuiWindow>(); w && !w->IsOpen()) return;
        if (panel->Get<survival::CraftingMenuBase>() && inventoryClosed) return;
        panels.push_back(panel);
    };
    for (engine::Canvas* canvas : canvases) {
        if (!canvas->enabled()) continue;
        engine::Object& root = canvas->object();
        // A panel with a canvas of its own inside another canvas (the HUD's continue offer and
        // failure panel, above the step popups) is one panel, shown in its own canvas's order.
        if (root.parent() && root.parent()->GetAbove<engine::Canvas>()) {
            consider(&root);
            continue;
        }
        for (auto& panel : root.children())
            if (!panel->Get<engine::Canvas>()) consider(panel.get());
    }
    return panels;
}

bool IsOverlayPanel(const engine::Object& panel) {
    auto* g = panel.Get<engine::CanvasGroup>();
    return g && g->enabled() && g->blocksRaycasts && g->alpha > 0;
}

namespace {

void CollectPressable(engine::Object& o, std::vector<engine::Object*>& out) {
    if (!o.isOnInTree()) return;
    if (auto* g = o.Get<engine::CanvasGroup>(); g && g->enabled() && g->alpha <= 0) return;
    engine::Selectable* s = o.Get<engine::Button>();
    if (!s || !s->enabled()) s = o.Get<engine::Toggle>();
    if (s && s->enabled() && s->IsInteractable() && engine::ReachesPointer(o)) out.push_back(&o);
    for (auto& c : o.children()) CollectPressable(*c, out);
}

}  // namespace

std::vector<engine::Object*> PressableWidgets(engine::Engine& engine) {
    std::vector<engine::Object*> out;
    for (engine::Object* panel : PanelsOnScreen(engine)) CollectPressable(*panel, out);
    return out;
}

}  // namespace castaway
