/*
 * Writes the full text listings of the interface, the object trees and the stored values. Each
 * function builds its string anew from the engine it is given and keeps nothing between calls; the
 * `print` command sends the result to the script's output. The interface listing goes from the
 * root objects to their canvases and panels and then down through DescribeObject, leaving out what
 * is hidden. The scene listing walks the trees themselves and marks inactive objects instead.
 */
#include "app/ConsoleView.h"

#include <cstdio>
#include <sstream>

#include "app/PanelRules.h"
#include "platform/ads/AdsRuntime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/PointerBlocking.h"
#include "platform/engine/ui/Widgets.h"

namespace castaway {

namespace {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// A button's label: its own text or the first text below it.
std::string LabelOf(const engine::Object& o) {
    // Unlike the helper of this name in ConsoleScreen.cpp, an empty text is returned as it is and
    // the object's name is never used, so a widget without a label shows as "".
    if (auto* t = o.Get<engine::Text>()) return t->text;
    if (auto* t = o.GetBelow<engine::Text>()) return t->text;
    return {};
}

// Keeps a label from being listed twice, once on its widget's line and again as a text of its own.
bool IsLabelOfWidget(const engine::Object& o) {
    for (const engine::Object* p = o.parent(); p; p = p->parent())
        if (p->Get<engine::Selectable>()) return true;
    return false;
}

// Writes at most one line for the object as button, toggle, slider or text, in that order of
// preference, and possibly a second one for a partly filled image on it. A hidden object ends the
// walk for its whole subtree.
void DescribeObject(const engine::Object& o, std::ostringstream& out) {
    if (!o.isOnInTree()) return;
    auto* group = o.Get<engine::CanvasGroup>();
    if (group && group->alpha <= 0) return;
    std::string path = o.Path();
    if (auto* b = o.Get<engine::Button>(); b && b->enabled()) {
        // The states are tested in order, so a button that is both disabled and covered reads
        // "(disabled)".
        const char* state = !b->IsInteractable()         ? " (disabled)"
                            : !engine::ReachesPointer(o) ? " (covered)"
                                                         : "";
        out << "  button " << path << " " << Quote(LabelOf(o)) << state << "\n";
    } else if (auto* tg = o.Get<engine::Toggle>(); tg && tg->enabled()) {
        out << "  toggle " << path << " " << (tg->isOn() ? "on" : "off") << " " << Quote(LabelOf(o)) << "\n";
    } else if (auto* s = o.Get<engine::Slider>(); s && s->enabled()) {
        out << "  slider " << path << " " << engine::FormatNumber(s->value()) << " ("
            << engine::FormatNumber(s->minValue) << " to " << engine::FormatNumber(s->maxValue) << ")\n";
    } else if (auto* t = o.Get<engine::Text>(); t && t->enabled() && !IsLabelOfWidget(o)) {
        out << "  text   " << path << " " << Quote(t->text) << "\n";
    }
    if (auto* img = o.Get<engine::Image>(); img && img->enabled() && img->fillAmount() < 1.0f)
        out << "  bar    " << path << " " << engine::FormatNumber(img->fillAmount()) << "\n";
    for (auto& c : o.children()) DescribeObject(*c, out);
}

}  // namespace

std::string DescribeUi(engine::Engine& engine) {
    std::ostringstream out;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%.2f", engine.time.time);
    out << "scene " << engine.scenes().activeScene().name << " (" << clock << " s)\n";
    if (engine.prefs().savingFails())
        out << "warning: the game is not being saved: the store at " << engine.prefs().Location().string()
            << " refuses its writes (they are kept and tried again)\n";
    // A full-screen ad or a banner drawn over the game.
    if (const ads::AdNetwork* network = ads::AdsRuntime::Of(engine).networkIfCreated()) {
        // The description may run over several lines; each gets the "ad" prefix. The pointer is
        // null until a network has been created, and nothing is written then.
        std::istringstream lines(network->DescribeScreen());
        for (std::string line; std::getline(lines, line);) out << "ad     " << line << "\n";
    }
    for (engine::Object* root : engine.Roots()) {
        std::vector<engine::Canvas*> canvases;
        root->GetAllBelow<engine::Canvas>(canvases);
        for (engine::Canvas* canvas : canvases) {
            for (engine::Object* panel : PanelsOf(*canvas)) {
                if (!panel->isOnInTree()) continue;
                // The body is collected first so that a panel with nothing to show gets no
                // heading.
                std::ostringstream body;
                DescribeObject(*panel, body);
                if (body.str().empty()) continue;
                out << "panel " << panel->Path() << "\n" << body.str();
            }
        }
    }
    return out.str();
}

std::string DescribeScene(engine::Engine& engine) {
    std::ostringstream out;
    out << "scene " << engine.scenes().activeScene().name << " (build index "
        << engine.scenes().activeScene().buildIndex << ")\n";
    // A lambda has no name by which to call itself, so it is passed to itself as `self`. Roots
    // start at depth 1, which indents them by two spaces, and their children by four.
    auto walk = [&](auto& self, const engine::Object& o, int depth) -> void {
        out << std::string(static_cast<std::size_t>(depth * 2), ' ') << o.name
            << (o.isOn() ? "" : " (inactive)");
        std::string comps;
        for (auto& c : o.components()) comps += (comps.empty() ? "" : ", ") + std::string(c->TypeName());
        if (!comps.empty()) out << " [" << comps << "]";
        out << "\n";
        for (auto& c : o.children()) self(self, *c, depth + 1);
    };
    for (auto& r : engine.scenes().activeScene().roots()) walk(walk, *r, 1);
    // The active scene's roots do not include these objects, so they are walked separately, under
    // a heading that appears only when there are some.
    if (!engine.scenes().survivors().roots().empty()) {
        out << "kept across scenes\n";
        for (auto& r : engine.scenes().survivors().roots()) walk(walk, *r, 1);
    }
    return out.str();
}

// Only strings get quotes, so the text 5 reads "5" while the number 5 stays bare.
std::string DescribePrefs(engine::Engine& engine) {
    std::ostringstream out;
    for (auto& [key, value] : engine.prefs().Entries()) {
        bool text = std::holds_alternative<std::string>(value);
        out << key << " " << engine::ToString(engine::TypeOf(value)) << " " << (text ? "\"" : "")
            << engine::PrefValueText(value) << (text ? "\"" : "") << "\n";
    }
    return out.str();
}

}  // namespace castaway
