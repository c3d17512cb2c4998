/*
 * Flattens the engine's canvases into a list of panels and searches each panel's tree for the
 * buttons and toggles a pointer can reach. PanelsOnScreen sorts the canvases, takes the candidates
 * of each from PanelsOf and drops those that do not show; the whole-screen widget lists then walk
 * its result, so widgets come in panel order and a parent before its children. Nothing is kept
 * between calls, and the lists hold plain pointers into the live object tree.
 */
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
    // Stable, so canvases with equal sorting orders keep the order in which the tree walk found
    // them.
    std::stable_sort(canvases.begin(), canvases.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    auto* inventory = survival::InventoryControllerBase::Find(engine);
    // Without an inventory controller this is false, and a crafting menu counts like any other
    // panel.
    const bool inventoryClosed = inventory && inventory->IsClosed();
    std::vector<engine::Object*> panels;
    auto consider = [&](engine::Object* panel) {
        if (!panel->isOnInTree()) return;
        // Only an enabled group can hide the panel; the alpha of a disabled one is ignored.
        if (auto* g = panel->Get<engine::CanvasGroup>(); g && g->enabled() && g->alpha <= 0) return;
        if (auto* w = panel->Get<survival::GuiWindow>(); w && !w->IsOpen()) return;
        if (panel->Get<survival::CraftingMenuBase>() && inventoryClosed) return;
        panels.push_back(panel);
    };
    for (engine::Canvas* canvas : canvases) {
        if (!canvas->enabled()) continue;
        for (engine::Object* panel : PanelsOf(*canvas)) consider(panel);
    }
    return panels;
}

std::vector<engine::Object*> PanelsOf(engine::Canvas& canvas) {
    engine::Object& o = canvas.object();
    // The search starts at the parent so that this canvas cannot be its own answer. A nested
    // canvas without a group falls through to its children.
    if (o.parent() && o.parent()->GetAbove<engine::Canvas>() && o.Get<engine::CanvasGroup>()) return {&o};
    std::vector<engine::Object*> out;
    // A child with its own canvas is left to that canvas's turn in PanelsOnScreen; taking it here
    // too would list its content twice.
    for (auto& panel : o.children())
        if (!panel->Get<engine::Canvas>()) out.push_back(panel.get());
    return out;
}

bool IsOverlayPanel(const engine::Object& panel) {
    auto* g = panel.Get<engine::CanvasGroup>();
    return g && g->enabled() && g->blocksRaycasts && g->alpha > 0;
}

namespace {

void CollectPressable(engine::Object& o, bool greyedToo, std::vector<engine::Object*>& out) {
    // Returning here, or for a faded group below, drops the whole branch and not just this object.
    if (!o.isOnInTree()) return;
    if (auto* g = o.Get<engine::CanvasGroup>(); g && g->enabled() && g->alpha <= 0) return;
    engine::Selectable* s = o.Get<engine::Button>();
    // A missing or disabled button gives way to a toggle on the same object; the next check still
    // requires that toggle to be enabled.
    if (!s || !s->enabled()) s = o.Get<engine::Toggle>();
    if (s && s->enabled() && (greyedToo || s->IsInteractable()) && engine::ReachesPointer(o))
        out.push_back(&o);
    // Children are visited even when this object was not listed, since a greyed or covered parent
    // says nothing about them.
    for (auto& c : o.children()) CollectPressable(*c, greyedToo, out);
}

}  // namespace

std::vector<engine::Object*> PressableWidgets(engine::Engine& engine) {
    std::vector<engine::Object*> out;
    for (engine::Object* panel : PanelsOnScreen(engine)) CollectPressable(*panel, false, out);
    return out;
}

std::vector<engine::Object*> PressableWidgetsOf(engine::Object& panel) {
    std::vector<engine::Object*> out;
    CollectPressable(panel, false, out);
    return out;
}

std::vector<engine::Object*> UncoveredWidgets(engine::Engine& engine) {
    std::vector<engine::Object*> out;
    for (engine::Object* panel : PanelsOnScreen(engine)) CollectPressable(*panel, true, out);
    return out;
}

}  // namespace castaway
