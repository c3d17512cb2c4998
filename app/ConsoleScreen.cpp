/*
 * Builds the short text screen of the console and turns a number on it back into a press.
 * CompactScreen writes the scene line first, then the rows for time, ad, objective, targets and
 * player that apply, then the changes since the last call, and last the panels, which Lister walks
 * into texts and widgets. ButtonNumbers ties screen and presses together: CompactScreen and
 * PressTarget both update it before they read a number from it. What must last from one screen to
 * the next lives in the caller's ScreenMemory.
 */
#include "app/ConsoleScreen.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/ButtonNumbers.h"
#include "app/CommandSets.h"
#include "app/CommandWords.h"
#include "app/PanelRules.h"
#include "app/PlayerView.h"
#include "app/ScenarioRunner.h"
#include "inventory/PlayerEventHandler.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdsRuntime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Widgets.h"
#include "platform/survival/FirstPersonView.h"
#include "platform/survival/FrameworkHooks.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/NavigationOverlay.h"
#include "platform/survival/SlotBase.h"
#include "platform/survival/TimeOfDay.h"

namespace castaway {

namespace {

// Tries the object's own text, then the first text below it, then the object's name. An empty text
// counts as missing, so a button with a blank label is still listed under its name.
std::string LabelOf(const engine::Object& o) {
    if (auto* t = o.Get<engine::Text>(); t && !t->text.empty()) return t->text;
    if (auto* t = o.GetBelow<engine::Text>(); t && !t->text.empty()) return t->text;
    return o.name;
}

// Starts at the parent, so an object that is itself a widget does not count as inside one. Lister
// uses this to leave out texts and bars that belong to a button, slider or slot.
bool InsideWidget(const engine::Object& o) {
    for (const engine::Object* p = o.parent(); p; p = p->parent())
        if (p->Get<engine::Selectable>() || p->Get<survival::SlotBase>()) return true;
    return false;
}

// Only the name is lowered, so the word must be passed in lower case: "objective" matches
// "ObjectivePanel". The cast to unsigned char is needed because tolower is undefined for negative
// char values other than EOF.
bool NameHas(const std::string& name, const char* word) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find(word) != std::string::npos;
}

// The objective panel's texts (heading and lines) under the first shown object named for the
// objective, joined in order.
std::string Objective(engine::Engine& engine) {
    // Works upward from the texts: each text's owner and ancestors are tested by name, so the
    // panel is found at whatever depth it sits. The result is empty when no name matches or the
    // matching objects hold no enabled words, and the caller then writes no objective row.
    for (engine::Object* root : engine.Roots()) {
        std::vector<engine::Text*> texts;
        root->GetAllBelow<engine::Text>(texts);
        for (engine::Text* t : texts)
            for (const engine::Object* o = t->owner(); o; o = o->parent())
                if (NameHas(o->name, "objective")) {
                    // The nearest matching ancestor supplies the whole line, so the texts "Goal"
                    // and "Find water" below it become "Goal / Find water".
                    std::vector<engine::Text*> inside;
                    o->GetAllBelow<engine::Text>(inside);
                    std::string joined;
                    for (engine::Text* line : inside)
                        if (line->enabled() && !line->text.empty())
                            joined += (joined.empty() ? "" : " / ") + line->text;
                    if (!joined.empty()) return joined;
                    // A match without any words ends the climb for this text only; the search goes
                    // on with the next text.
                    break;
                }
    }
    return {};
}

// Collects one panel's output in depth-first order and leaves the layout to CompactScreen, which
// needs texts and widgets apart to tell captions, questions and buttons from each other. It holds
// references, so the numbers must outlive it and be up to date before Walk starts.
struct Lister {
    std::ostringstream& out;
    const ButtonNumbers& numbers;
    std::vector<std::string> texts;
    std::vector<std::string> widgets;

    // Adds at most one entry per object, tried in the order collection, button or toggle, slider,
    // text, image, and then visits the children. The early returns skip the whole subtree.
    void Walk(const engine::Object& o) {
        if (!o.isOnInTree()) return;
        // An enabled group with no opacity hides everything below it as well, so the children are
        // not visited.
        if (auto* g = o.Get<engine::CanvasGroup>(); g && g->enabled() && g->alpha <= 0) return;
        if (auto* c = o.Get<survival::ItemCollection>()) {
            // A collection is summed up as filled slots over all slots, for example "Hotbar 2/6",
            // and its slots are not listed one by one. A null slot counts as empty.
            int full = 0;
            for (int i = 0; i < c->SlotCount(); ++i) full += c->GetSlot(i) && c->GetSlot(i)->HasItem();
            widgets.push_back(c->Name() + " " + std::to_string(full) + "/" + std::to_string(c->SlotCount()));
            return;
        }
        auto* b = o.Get<engine::Button>();
        auto* tg = o.Get<engine::Toggle>();
        auto* s = o.Get<engine::Slider>();
        if ((b && b->enabled()) || (tg && tg->enabled())) {
            // Zero means that the widget holds no number. It is then shown in round brackets,
            // "(Play)", where a pressable one reads "[3] Play"; only numbered widgets get the
            // greyed out note.
            int n = numbers.NumberOf(o);
            std::string label =
                LabelOf(o) + (tg && tg->enabled() ? std::string(": ") + (tg->isOn() ? "on" : "off") : "");
            // With both a button and a toggle enabled on one object the button decides, the same
            // choice that Press and PressCommand make.
            const engine::Selectable* sel = b && b->enabled() ? static_cast<engine::Selectable*>(b) : tg;
            if (n && !sel->IsInteractable()) label += " (greyed out)";
            widgets.push_back(n ? "[" + std::to_string(n) + "] " + label : "(" + label + ")");
        } else if (s && s->enabled()) {
            // Sliders have no number: the path is what `set PATH Slider value N` needs.
            widgets.push_back(o.name + " " + engine::FormatNumber(s->value()) + " (" +
                              engine::FormatNumber(s->minValue) + " to " + engine::FormatNumber(s->maxValue) +
                              ", " + o.Path() + ")");
        } else if (auto* t = o.Get<engine::Text>();
                   t && t->enabled() && !t->text.empty() && !InsideWidget(o)) {
            // A text inside a widget is skipped by the test above, because LabelOf already gives
            // it as the widget's label.
            texts.push_back(t->text);
        } else if (auto* img = o.Get<engine::Image>();
                   img && img->enabled() && img->fillAmount() < 1.0f && !InsideWidget(o)) {
            // A partly filled image is read as a bar, so a fill of 0.25 gives "25%". Images filled
            // to 1 fail the test above, which keeps plain pictures off the screen.
            widgets.push_back(o.name + " " + std::to_string(std::lround(img->fillAmount() * 100)) + "%");
        }
        for (auto& c : o.children()) Walk(*c);
    }
};

// Gives "-" for a null slot as well as an empty one, and adds the count only above one: "Axe", but
// "Wood x3".
std::string SlotText(const survival::SlotBase* slot) {
    auto item = slot ? slot->CurrentItem() : nullptr;
    if (!item) return "-";
    return item->Name() + (item->CurrentInStack() > 1 ? " x" + std::to_string(item->CurrentInStack()) : "");
}

// The number is looked up afresh through PressTarget, not remembered from the printed screen. All
// failures return false with a reason, and a widget that refuses the press is one of them.
bool Press(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 2, 2, "press N", error)) return false;
    int n = 0;
    if (!NeedInt(w[1], n, error)) return false;
    engine::Object* o = PressTarget(r.engine(), n);
    if (!o) {
        // Asked only once no target was found, so that during an ad the player reads why the press
        // fails and not that the button does not exist.
        if (r.engine().app.ScreenCovered())
            return error = "an ad is on screen: presses wait until it closes", false;
        return error = "there is no button " + w[1] + " on screen", false;
    }
    // A numbered object without an enabled button must carry a toggle, which is pressed in its
    // place.
    const bool pressed = [&] {
        if (auto* b = o->Get<engine::Button>(); b && b->enabled()) return b->Click();
        return o->Get<engine::Toggle>()->Press();
    }();
    if (!pressed) return error = "\"" + LabelOf(*o) + "\" can not be pressed now: it is greyed out", false;
    return true;
}

// What the player carries in the bags (backpack, hotbar, worn), by display name.
std::map<std::string, int> Carried(engine::Engine& engine) {
    // Sums stacks by display name over all six collections: 5 Wood in the backpack and 3 in the
    // hotbar count as 8. Moving a stack between them leaves the sum as it was, so Changes does not
    // report it. Collections that are not found add nothing.
    std::map<std::string, int> out;
    for (const char* name :
         {"Inventory", "Hotbar", "Head Equipment", "Torso Equipment", "Legs Equipment", "Feet Equipment"})
        if (auto* c = survival::ItemCollectionRegistry::Find(engine, name))
            for (int i = 0; i < c->SlotCount(); ++i)
                if (auto item = c->GetSlot(i) ? c->GetSlot(i)->CurrentItem() : nullptr)
                    out[item->Definition().DisplayName] += item->CurrentInStack();
    return out;
}

// The one-line results since the last screen.
void Changes(engine::Engine& engine, ScreenMemory& memory, float health, std::ostringstream& out) {
    // Both figures are read even when no results are written, because they become the baseline for
    // the next screen.
    std::map<std::string, int> now = Carried(engine);
    const int cans = engine.prefs().GetInt("OilCansCount", 0);
    // Differences need an earlier screen to compare with and a player in the scene; otherwise only
    // the baseline is renewed and the refusals are written.
    if (memory.seen && engine.FindTagged("Player")) {
        std::vector<std::string> results;
        // Going from 2 to 5 Wood gives "+3 Wood". For a loss the minus sign comes from the number
        // itself, so 5 to 2 gives "-3 Wood".
        for (const auto& [name, n] : now)
            if (int before = memory.carried.count(name) ? memory.carried[name] : 0; n != before)
                results.push_back((n > before ? "+" : "") + std::to_string(n - before) + " " + name);
        // Items that are gone completely have no entry in the new map and would be missed by the
        // loop above: 4 Wood used up gives "-4 Wood".
        for (const auto& [name, before] : memory.carried)
            if (!now.count(name)) results.push_back(std::to_string(-before) + " " + name);
        // A health of -1 means unknown on that side, so nothing is compared. The loss must exceed
        // half a point, which also keeps the rounded number from being 0: 80 to 79.75 stays
        // silent, 80 to 68 gives "hit: -12 health".
        if (memory.health >= 0 && health >= 0 && health < memory.health - 0.5f)
            results.push_back("hit: -" + std::to_string(std::lround(memory.health - health)) + " health");
        if (cans != memory.oilCans && memory.oilCans >= 0)
            results.push_back("oil cans " + std::to_string(cans) + "/5");
        results.insert(results.end(), memory.kills.begin(), memory.kills.end());
        if (!results.empty()) {
            out << "since then";
            for (const auto& r : results) out << "  " << r;
            out << "\n";
        }
    }
    // Each refusal on a line of its own: the reason is the point.
    for (const std::string& why : memory.refusals) out << "refused    " << why << "\n";
    // Must come after the comparisons above, which still need the old values. Clearing the two
    // lists keeps a kill or refusal from being told again on the next screen.
    memory.kills.clear();
    memory.refusals.clear();
    memory.carried = std::move(now);
    memory.health = health;
    memory.oilCans = cans;
    memory.seen = true;
}

}  // namespace

// The `help` command prints this ahead of the command list. The commands in it are plain text, so
// a change to a command's words or arguments has to be carried over here by hand.
const char* const kHowToPlay = R"(How to play
  Moving     walk X Y Z (or walk PATH) walks there; input axis Vertical 1 holds forward, 0 stops;
             input key space down, then up, jumps.
  Looking    look YAW PITCH turns the view (yaw 0 faces +z, 90 faces +x); look at PATH faces a thing.
             The screen says what is in the crosshair ("looking at").
  Using      input key e down, then up, interacts with what you look at (pick up, open, sleep);
             input key mouse 0 down, then up, uses what is in your hand (a swing, a bite, a shot).
  Inventory  inventory open / inventory close; drag Inventory 0 Hotbar 1 moves a stack;
             input key 1 down, then up (1 to 6), takes a hotbar slot in hand; craft ITEM COUNT.
  Building   build wheel open, then build CATEGORY PIECE X Y Z HEADING places a piece.
  Buttons    press N presses the button numbered [N] on the screen.
  Waiting    an empty line lets one second pass; wait SECONDS lets more pass.
)";

// The update has to precede the lookup, or the number would be matched against the widgets of an
// earlier update. Press relies on the null result to tell a missing number from a greyed-out
// widget.
engine::Object* PressTarget(engine::Engine& engine, int number) {
    ButtonNumbers& numbers = ButtonNumbers::Of(engine);
    numbers.Update(engine);
    return numbers.WidgetOf(number);
}

// Any widget without an enabled button is taken to be a toggle. The command is returned as
// separate words, so a path with spaces in it stays one argument.
std::vector<std::string> PressCommand(const engine::Object& widget) {
    if (auto* b = widget.Get<engine::Button>(); b && b->enabled()) return {"click", widget.Path()};
    return {"call", widget.Path(), "Toggle", "Press"};
}

// Without a memory the screen has no changes, refusals or kept questions. With one, every call
// closes the interval that "since then" covers. The memory must stay at its address while its
// connections live, because the listeners capture the pointer.
std::string CompactScreen(engine::Engine& engine, ScreenMemory* memory) {
    std::ostringstream out;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%.1f", engine.time.time);
    out << "== " << engine.scenes().activeScene().name << " (" << clock << " s) ==\n";
    if (auto* day = engine.FindOfType<survival::TimeOfDay>()) {
        char hour[16];
        // Only the hour is known here, so 7 is written as "07:00" and the minutes stay at 00.
        std::snprintf(hour, sizeof hour, "%02d:00", day->Hour());
        out << "time       " << hour << (day->IsNight() ? " (night)" : " (day)") << "\n";
    }
    // A full-screen ad or a banner drawn over the game.
    if (const ads::AdNetwork* network = ads::AdsRuntime::Of(engine).networkIfCreated())
        if (network->FullScreenAdOnScreen()) {
            // Only the first line of the ad's description is used; DescribeUi prints all of them.
            std::istringstream lines(network->DescribeScreen());
            std::string first;
            std::getline(lines, first);
            out << "ad         " << first << "; presses wait until it closes\n";
        }
    if (CutScenePlaying(engine))
        out << "cut scene  playing: the scene's own camera shows the island, the HUD waits\n";
    if (std::string objective = Objective(engine); !objective.empty())
        out << "objective  " << objective << "\n";
    std::vector<std::string> targets;
    for (survival::NavigationOverlay* overlay : engine.FindAllOfType<survival::NavigationOverlay>())
        if (overlay->Visible())
            for (const auto& arrow : overlay->Arrows())
                targets.push_back(arrow.label + " " + std::to_string(std::lround(arrow.distance)) + " m " +
                                  DirectionWord(arrow.bearing));
    if (!targets.empty()) {
        out << "targets   ";
        // The heading is ten characters wide and the first item adds one space, which lines the
        // values up with the eleven-character headings of the other rows.
        for (std::size_t i = 0; i < targets.size(); ++i) out << (i ? ", " : " ") << targets[i];
        out << "\n";
    }
    engine::Object* player = engine.FindTagged("Player");
    if (auto* hub = player ? player->Get<PlayerEventHandler>() : nullptr) {
        auto v = [](float f) { return std::to_string(std::lround(f)); };
        out << "vitals     health " << v(hub->Health.Get()) << "  thirst " << v(hub->Thirst.Get())
            << "  hunger " << v(hub->Hunger.Get()) << "  stamina " << v(hub->Stamina.Get()) << "\n";
        if (auto* hotbar = survival::ItemCollectionRegistry::Find(engine, "Hotbar")) {
            out << "hotbar    ";
            // Slot index 0 is shown as "1:", in step with the number keys that kHowToPlay gives
            // for the hotbar.
            for (int i = 0; i < hotbar->SlotCount(); ++i)
                out << " " << i + 1 << ":" << SlotText(hotbar->GetSlot(i));
            out << "\n";
        }
        const auto& held = hub->EquippedItem.Get();
        out << "in hand    " << (held ? held->Name() : "nothing") << "\n";
    }
    if (player && player->Get<survival::FirstPersonView>()) {
        engine::Object* seen = CrosshairTarget(engine);
        // An object that WhatItIs has no words for reads the same as an empty crosshair.
        const std::string what = seen ? WhatItIs(*seen) : std::string();
        out << "looking at " << (what.empty() ? "nothing to use" : what) << "\n";
    }
    if (memory) {
        // Runs once per memory, because Changes sets `seen` at its end. Connecting again on later
        // screens would record each kill and refusal more than once.
        if (!memory->seen) {
            auto& hooks = survival::FrameworkHooks::Of(engine);
            memory->killListener = hooks.died.Connect([memory](engine::Object& who, bool byPlayer) {
                memory->kills.push_back(byPlayer ? "killed " + WhoItIs(who) : WhoItIs(who) + " died");
            });
            memory->refusalListener =
                hooks.refused.Connect([memory](const std::string& why) { memory->refusals.push_back(why); });
        }
        auto* hub = player ? player->Get<PlayerEventHandler>() : nullptr;
        // Without a player hub the health is passed as -1, which Changes reads as unknown and not
        // as a loss.
        Changes(engine, *memory, hub ? hub->Health.Get() : -1, out);
    }
    ButtonNumbers& numbers = ButtonNumbers::Of(engine);
    // Has to run before the first Lister, which only reads the numbers.
    numbers.Update(engine);
    // Panels that are one widget each (the HUD's buttons) share one line.
    std::vector<std::string> loose, captions;
    for (engine::Object* panel : PanelsOnScreen(engine)) {
        Lister l{out, numbers, {}, {}};
        l.Walk(*panel);
        if (l.texts.empty() && l.widgets.empty()) continue;
        // A panel without children holds a single entry, so a heading of its own would waste a
        // line. These entries are gathered here and written after the other panels; overlay panels
        // keep their heading because of the "(on top)" mark.
        if (panel->children().empty() && !IsOverlayPanel(*panel)) {
            loose.insert(loose.end(), l.widgets.begin(), l.widgets.end());
            captions.insert(captions.end(), l.texts.begin(), l.texts.end());
            continue;
        }
        // A conversation's answers keep its question above them.
        if (memory && panel->parent()) {
            // The question and its answers are matched through the path of their common parent.
            // When one panel there shows only "Are you hungry?" and a later one only buttons, the
            // stored question is written above the buttons.
            const std::string key = panel->parent()->Path();
            if (!l.texts.empty() && l.widgets.empty()) memory->questions[key] = l.texts.back();
            if (l.texts.empty() && !l.widgets.empty() && memory->questions.count(key))
                l.texts.push_back(memory->questions[key]);
        }
        // A panel inside a canvas of its own (the settings) goes by its holder's name.
        const engine::Object* holder = panel->parent();
        // True only if the holder is a canvas that itself lies below another canvas. A panel
        // directly under an outermost canvas keeps its own name.
        const bool held = holder && holder->Get<engine::Canvas>() && holder->parent() &&
                          holder->parent()->GetAbove<engine::Canvas>();
        out << "panel " << (held ? holder->name : panel->name) << (IsOverlayPanel(*panel) ? " (on top)" : "")
            << "\n";
        if (!l.texts.empty()) {
            out << " ";
            for (std::size_t i = 0; i < l.texts.size(); ++i) out << (i ? " | " : " ") << l.texts[i];
            out << "\n";
        }
        if (!l.widgets.empty()) {
            out << " ";
            for (const auto& w : l.widgets) out << " " << w;
            out << "\n";
        }
    }
    if (!loose.empty()) {
        out << "buttons   ";
        for (const auto& w : loose) out << " " << w;
        out << "\n";
    }
    if (!captions.empty()) {
        out << "captions  ";
        for (std::size_t i = 0; i < captions.size(); ++i) out << (i ? " | " : " ") << captions[i];
        out << "\n";
    }
    return out.str();
}

// The section title is spelled as in RegisterCoreCommands, so a rename has to be made in both
// places.
void RegisterConsoleCommands(ScenarioRunner& runner) {
    runner.BeginSection("The scenario language");
    runner.AddCommand("press", {{R"(`press N`)", R"(press button (or toggle) N of the console's screen)"}},
                      Press);
}

}  // namespace castaway
