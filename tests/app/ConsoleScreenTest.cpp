#include <gtest/gtest.h>

#include <sstream>

#include "app/ConsoleScreen.h"
#include "app/Game.h"
#include "app/PlayerView.h"
#include "app/ScenarioRunner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Widgets.h"

namespace castaway {
namespace {

engine::Object* ButtonUnder(engine::Engine& e, engine::Object* panel, const std::string& name,
                            const std::string& label) {
    engine::Object* b = e.CreateObject(name, panel);
    b->Add<engine::Button>();
    e.CreateObject("Label", b)->Add<engine::Text>()->text = label;
    return b;
}

// The short screen numbers only what a press can reach: an overlay's buttons, not those it
// covers nor a disabled one, and press N finds the same widget.
TEST(ConsoleScreen, numbersWhatAPressReachesAndShowsTheObjective) {
    engine::Engine e;
    engine::RegisterWidgetTypes(e.registry);
    engine::Object* canvas = e.CreateObject("Canvas");
    canvas->Add<engine::Canvas>();
    engine::Object* objective = e.CreateObject("ObjectivePanel", canvas);
    e.CreateObject("Heading", objective)->Add<engine::Text>()->text = "Find water";
    e.CreateObject("Line1", objective)->Add<engine::Text>()->text = "Drink from the spring";
    engine::Object* menu = e.CreateObject("Menu", canvas);
    e.CreateObject("Title", menu)->Add<engine::Text>()->text = "CASTAWAY";
    ButtonUnder(e, menu, "StartBTN", "Start");
    engine::Object* off = ButtonUnder(e, menu, "OffBTN", "Later");
    off->Get<engine::Button>()->interactable = false;

    std::string screen = CompactScreen(e);
    EXPECT_NE(screen.find("objective  Find water / Drink from the spring\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("panel Menu\n  CASTAWAY\n  [1] Start (Later)\n"), std::string::npos) << screen;
    ASSERT_EQ(PressTarget(e, 1), menu->children()[1].get());
    EXPECT_EQ(PressTarget(e, 2), nullptr);
    EXPECT_EQ(PressCommand(*PressTarget(e, 1)), (std::vector<std::string>{"click", "/Canvas/Menu/StartBTN"}));

    // A popup drawn over the menu takes the presses: only its button has a number now.
    engine::Object* popup = e.CreateObject("Popup", canvas);
    popup->Add<engine::CanvasGroup>();
    ButtonUnder(e, popup, "OkBTN", "OK");
    screen = CompactScreen(e);
    EXPECT_NE(screen.find("panel Popup (on top)\n  [1] OK\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("(Start)"), std::string::npos) << screen;
    EXPECT_EQ(PressTarget(e, 1)->name, "OkBTN");
    EXPECT_EQ(PressTarget(e, 0), nullptr);
}

// A number stays with its button while its panel stays open: a button greyed out keeps its
// number (and pressing it says why nothing happens), and one that comes up takes a free number
// without moving the others, even when it is listed before them.
TEST(ConsoleScreen, buttonNumbersStayWithTheirButtonsWhileThePanelStaysOpen) {
    engine::Engine e;
    engine::RegisterWidgetTypes(e.registry);
    engine::Object* canvas = e.CreateObject("Canvas");
    canvas->Add<engine::Canvas>();
    engine::Object* hint = e.CreateObject("Hint", canvas);
    ButtonUnder(e, hint, "GotItBTN", "Got it");
    hint->SwitchOn(false);
    engine::Object* crafting = e.CreateObject("Crafting", canvas);
    ButtonUnder(e, crafting, "AxeBTN", "Axe");
    engine::Object* spear = ButtonUnder(e, crafting, "SpearBTN", "Spear");
    engine::Object* torch = ButtonUnder(e, crafting, "TorchBTN", "Torch");
    std::string screen = CompactScreen(e);
    EXPECT_NE(screen.find("[1] Axe [2] Spear [3] Torch\n"), std::string::npos) << screen;

    hint->SwitchOn(true);
    spear->Get<engine::Button>()->interactable = false;
    screen = CompactScreen(e);
    EXPECT_NE(screen.find("panel Hint\n  [4] Got it\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[1] Axe [2] Spear (greyed out) [3] Torch\n"), std::string::npos) << screen;
    EXPECT_EQ(PressTarget(e, 3), torch);

    std::ostringstream out;
    ScenarioRunner runner(e, out);
    EXPECT_FALSE(runner.RunLine("press 2"));
    EXPECT_NE(out.str().find("\"Spear\" can not be pressed now: it is greyed out"), std::string::npos)
        << out.str();

    // Once the panel goes, its numbers are free again.
    crafting->SwitchOn(false);
    hint->SwitchOn(false);
    CompactScreen(e);
    crafting->SwitchOn(true);
    screen = CompactScreen(e);
    EXPECT_NE(screen.find("[1] Axe (Spear) [2] Torch\n"), std::string::npos) << screen;
}

// The console tells of a kill and of a request the game turned down, with the reason, once.
TEST(ConsoleScreen, tellsOfKillsAndOfRefusalsWithTheirReasons) {
    auto store = engine::PrefStore::InMemory();
    Game game(CASTAWAY_CONTENT_DIR, *store);
    std::ostringstream out;
    ScenarioRunner runner(game.engine(), out);
    ASSERT_TRUE(runner.RunLine("load npc-test")) << out.str();
    ASSERT_TRUE(runner.RunLine("wait 1")) << out.str();
    ScreenMemory memory;
    CompactScreen(game.engine(), &memory);
    ASSERT_TRUE(runner.RunLine("npc hit /Wildlife/Boar 1000 by player")) << out.str();
    ASSERT_TRUE(runner.RunLine("inventory open")) << out.str();
    ASSERT_TRUE(runner.RunLine("inventory close")) << out.str();
    std::string screen = CompactScreen(game.engine(), &memory);
    EXPECT_NE(screen.find("killed a boar"), std::string::npos) << screen;
    EXPECT_NE(screen.find("refused    the inventory opens or closes at most once every half second"),
              std::string::npos)
        << screen;
    screen = CompactScreen(game.engine(), &memory);
    EXPECT_EQ(screen.find("killed"), std::string::npos) << "said twice: " << screen;
    EXPECT_EQ(screen.find("refused"), std::string::npos) << "said twice: " << screen;
}

// A HUD panel with a canvas of its own (the failure panel) is one panel shown above a popup of
// a higher canvas than the HUD's, not a scatter of loose buttons, and its buttons take presses.
TEST(ConsoleScreen, aPanelWithItsOwnCanvasIsOnePanelInItsCanvasOrder) {
    engine::Engine e;
    engine::RegisterWidgetTypes(e.registry);
    engine::Object* hud = e.CreateObject("HUD");
    hud->Add<engine::Canvas>()->sortingOrder = -10;
    engine::Object* fail = e.CreateObject("FailPanel", hud);
    fail->Add<engine::Canvas>()->sortingOrder = 70;
    fail->Add<engine::CanvasGroup>();
    ButtonUnder(e, fail, "RestartBTN", "Restart");
    engine::Object* popups = e.CreateObject("PopUpCanvas");
    popups->Add<engine::Canvas>()->sortingOrder = 50;
    engine::Object* popup = e.CreateObject("PopUp", popups);
    popup->Add<engine::CanvasGroup>();
    ButtonUnder(e, popup, "ContinueBTN", "Continue");

    const std::string screen = CompactScreen(e);
    EXPECT_NE(screen.find("panel PopUp (on top)\n  [1] Continue\npanel FailPanel (on top)\n  [2] Restart\n"),
              std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("panel RestartBTN"), std::string::npos) << screen;
    ASSERT_NE(PressTarget(e, 2), nullptr);
    EXPECT_EQ(PressTarget(e, 2)->name, "RestartBTN");
}

// Between two screens the console says in one line what came into the bags and what hit the
// player, and says it once.
TEST(ConsoleScreen, saysWhatChangedSinceTheLastScreenOnOneLine) {
    auto store = engine::PrefStore::InMemory();
    Game game(CASTAWAY_CONTENT_DIR, *store);
    std::ostringstream out;
    ScenarioRunner runner(game.engine(), out);
    ASSERT_TRUE(runner.RunLine("load test-island")) << out.str();
    ASSERT_TRUE(runner.RunLine("wait 1")) << out.str();
    ScreenMemory memory;
    std::string screen = CompactScreen(game.engine(), &memory);
    EXPECT_EQ(screen.find("since then"), std::string::npos) << screen;
    ASSERT_TRUE(runner.RunLine("inventory add Wood 3")) << out.str();
    ASSERT_TRUE(runner.RunLine("player hit 12")) << out.str();
    screen = CompactScreen(game.engine(), &memory);
    EXPECT_NE(screen.find("since then  +3 Wood  hit: -12 health\n"), std::string::npos) << screen;
    screen = CompactScreen(game.engine(), &memory);
    EXPECT_EQ(screen.find("since then"), std::string::npos) << "said twice: " << screen;
    EXPECT_NE(screen.find("looking at "), std::string::npos) << screen;
}

// The crosshair's line names the thing in the game's words, then what a press does to it;
// never an object's name nor a bare invitation.
TEST(ConsoleScreen, saysWhatTheCrosshairMeetsInPlainWords) {
    auto store = engine::PrefStore::InMemory();
    Game game(CASTAWAY_CONTENT_DIR, *store);
    std::ostringstream out;
    ScenarioRunner runner(game.engine(), out);
    ASSERT_TRUE(runner.RunLine("load island-1")) << out.str();
    ASSERT_TRUE(runner.RunLine("wait 1")) << out.str();
    const std::pair<const char*, const char*> cases[] = {
        {"/World/LootBox", "the supply box: Open"},
        {"/World/LootBox/Body", "the supply box: Open"},
        {"/World/Hatchet Stump/Hatchet Pickup", "Hatchet: Pick up"},
        {"/World/Forest/Tree 1", "a tree: hit it with Hatchet or Axe"},
        {"/HealingTree", "Healing Plant: Pick the healing plant"},
        {"/World/Helicopter Wreck", ""},
    };
    for (const auto& [path, words] : cases) {
        engine::Object* o = game.engine().FindByPath(path);
        ASSERT_NE(o, nullptr) << path;
        EXPECT_EQ(WhatItIs(*o), words) << path;
    }
    // Beside the box and facing it, the screen says so.
    for (const char* line : {"wait 12", "click /PopUpCanvas/PopUp/ContinueBTN", "wait 0.6", "walk 13.5 3 24",
                             "look at /World/LootBox", "frames 2"})
        ASSERT_TRUE(runner.RunLine(line)) << out.str();
    const std::string screen = CompactScreen(game.engine());
    EXPECT_NE(screen.find("looking at the supply box: Open\n"), std::string::npos) << screen;
}

}  // namespace
}  // namespace castaway
