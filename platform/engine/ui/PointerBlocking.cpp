/*
 * Decides whether a press can reach a widget by climbing the object tree from it and then looking
 * at what is drawn over it. ReachesPointer asks the application and the enclosing canvas groups
 * first and leaves the longer search to CoveringPanel. That search finds the nearest canvas above
 * the widget, scans the panels after the widget's own, then goes through the canvases drawn later.
 * Nothing is cached, so each call sees the tree as it stands.
 */
#include "platform/engine/ui/PointerBlocking.h"

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace engine {

namespace {

bool Blocks(const Object& panel) {
    if (!panel.isOnInTree()) return false;
    auto* g = panel.Get<CanvasGroup>();
    return g && g->enabled() && g->blocksRaycasts;
}

const Canvas* CanvasOf(const Object& o, const Object** panelOut) {
    // `child` trails one step behind `p`, so at the canvas it is the panel that holds `o`. The
    // climb starts at the parent, so a canvas on `o` itself is not considered.
    const Object* child = &o;
    for (const Object* p = o.parent(); p; child = p, p = p->parent())
        if (auto* c = p->Get<Canvas>()) {
            *panelOut = child;
            return c;
        }
    return nullptr;
}

// Canvases in the order they are drawn, lowest first.
std::vector<const Canvas*> DrawOrder(const Engine& engine) {
    std::vector<Canvas*> all;
    for (Object* root : engine.Roots()) root->GetAllBelow<Canvas>(all);
    std::vector<const Canvas*> out(all.begin(), all.end());
    // The sort is stable, so canvases with equal sortingOrder stay in the order they were
    // collected.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

}  // namespace

const Object* CoveringPanel(const Object& widget) {
    const Object* panel = nullptr;
    const Canvas* canvas = CanvasOf(widget, &panel);
    if (!canvas) return nullptr;

    // Later panels of the same canvas are drawn over this one.
    const Object& canvasObject = canvas->object();
    bool after = false;
    for (auto& p : canvasObject.children()) {
        if (p.get() == panel) {
            after = true;
            continue;
        }
        if (after && Blocks(*p)) return p.get();
    }
    // So are canvases drawn later.
    auto order = DrawOrder(widget.engine());
    bool later = false;
    for (const Canvas* c : order) {
        if (c == canvas) {
            later = true;
            continue;
        }
        if (!later || !c->object().isOnInTree() || !c->enabled()) continue;
        for (auto& p : c->object().children())
            if (Blocks(*p)) return p.get();
    }
    return nullptr;
}

bool ReachesPointer(const Object& widget) {
    if (widget.engine().app.ScreenCovered()) return false;
    for (const Object* o = &widget; o; o = o->parent())
        if (auto* g = o->Get<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return false;
    return CoveringPanel(widget) == nullptr;
}

}  // namespace engine
