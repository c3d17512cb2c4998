/*
 * Drives the real window front end, hidden and muted, through whole games and checks what a player
 * would see. Scenario lines set up a scene, injected keys, presses and motion act on it, and
 * frames of a chosen length carry the input through; then the tests read back pixels, the
 * rectangles of drawn widgets, or the state of the game. Input takes effect only when frames run
 * after it, so injections and reads have frames between them. The last test records such a session
 * and replays it without a window.
 */
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>

#include "../../support/DiskThatTakesNoMore.h"
#include "../../support/TempFolder.h"
#include "OpenOrSkip.h"
#include "app/Game.h"
#include "app/SavingNotice.h"
#include "app/ScenarioRunner.h"
#include "app/SessionRecorder.h"
#include "app/window/WindowFrontEnd.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Widgets.h"
#include "platform/survival/FirstPersonItems.h"
#include "platform/survival/InventoryControllerBase.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/ItemDatabase.h"
#include "platform/survival/SlotBase.h"

namespace castaway::window {
namespace {

// Distances add up the three channel differences, from 0 for equal colours to 765 between black
// and white. {90, 30, 20} and {100, 40, 25} are 25 apart.
struct Rgb {
    int r, g, b;
    int DistanceTo(Rgb o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

// Pixels are four bytes each, row after row from the top of the screen; the fourth byte is not
// looked at.
struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    // In a picture 640 wide the pixel at (2, 1) starts at byte (1 * 640 + 2) * 4 = 2568. The point
    // must lie inside the picture.
    Rgb At(int x, int y) const {
        const auto* p =
            &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) *
                4];
        return {p[0], p[1], p[2]};
    }
    // The share of pixels in rows [top, bottom) that look like sky: bright and blue.
    double SkyShare(int top, int bottom) const {
        // Samples every second pixel of every second row, which is enough for a share. A range
        // without rows gives 0 instead of dividing by zero.
        long sky = 0, all = 0;
        for (int y = top; y < bottom; y += 2)
            for (int x = 0; x < w; x += 2, ++all) sky += IsSky(At(x, y));
        return all ? static_cast<double>(sky) / static_cast<double>(all) : 0;
    }
    // Blue must be strong and also clearly above red, which keeps white out: {120, 170, 220} is
    // sky, while {255, 255, 255} fails because 255 is not above 255 + 30.
    static bool IsSky(Rgb c) { return c.b > 170 && c.b > c.r + 30 && c.b >= c.g; }
};

// One game in a hidden 640x360 window with an in-memory store.
struct WindowGame {
    explicit WindowGame(std::unique_ptr<engine::PrefStore> s = engine::PrefStore::InMemory())
        : store(std::move(s)) {}
    // The order of these members matters: the game is built on the store, the runner on the game's
    // engine, and the front end on both. Members are destroyed in reverse, so the front end goes
    // before the engine it draws.
    std::unique_ptr<engine::PrefStore> store;
    Game game{CASTAWAY_CONTENT_DIR, *store};
    std::ostringstream out;
    ScenarioRunner runner{game.engine(), out};
    std::unique_ptr<WindowFrontEnd> front;
    std::string why;

    engine::Engine& e() { return game.engine(); }
    // Open copies these into the window's options, so a test must set them before it opens the
    // window.
    bool touch = false;
    int width = 640, height = 360;
    // Returns false with the reason in why, which is the form OPEN_OR_SKIP expects.
    bool Open(SessionRecorder* recorder = nullptr) {
        WindowOptions o;
        o.touch = touch;
        o.width = width;
        o.height = height;
        o.hidden = true;
        o.mute = true;
        o.frames = 0;
        front = std::make_unique<WindowFrontEnd>(e(), o, recorder);
        return front->Open(why);
    }
    // Time passes in steps the test chooses, not by the clock: sixty frames of the default length
    // are one second of the game.
    void Frames(int n, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) front->Frame(seconds);
    }
    // A failed ASSERT returns from this function only, so the test goes on after a line that
    // failed, with the failure on record.
    void Run(const std::string& line) { ASSERT_TRUE(runner.RunLine(line)) << out.str(); }
    Picture Shot() {
        Picture p;
        EXPECT_TRUE(front->ReadPixels(p.px, p.w, p.h));
        return p;
    }
    // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. A
    // widget that was not drawn gives a failure and an empty rectangle. The rectangles are those
    // of the last drawing, so a frame must have run since the screen changed.
    WidgetRect RectOf(const std::string& path) {
        auto it = front->panels().drawn().find(path);
        EXPECT_NE(it, front->panels().drawn().end()) << path << " was not drawn";
        return it == front->panels().drawn().end() ? WidgetRect{} : it->second;
    }
    // Presses the middle of the widget. The frames between press and release let the interface see
    // the two as separate events.
    void Click(const std::string& path) {
        WidgetRect r = RectOf(path);
        front->InjectPress(r.x + r.w / 2, r.y + r.h / 2, true);
        Frames(2);
        front->InjectPress(r.x + r.w / 2, r.y + r.h / 2, false);
        Frames(2);
    }
    void Key(const std::string& key) {
        front->InjectKey(key, true);
        Frames(2);
        front->InjectKey(key, false);
        Frames(2);
    }
};

// A player in the window learns that nothing is being saved, once, on screen, and again once
// saving works: the frames write what waited when the disk takes it again.
TEST(WindowFrontEnd, aFullDiskIsToldOnScreenOnceAndAgainWhenSavingWorks) {
    testsupport::TempFolder folder;
    engine::Log log;
    // This game keeps its prefs in a real file, unlike the in-memory store the other tests use,
    // because the disk has to be able to refuse a write.
    WindowGame g(engine::PrefStore::OpenFile(folder.path() / "prefs.db", log));
    ASSERT_NE(g.store, nullptr);
    OPEN_OR_SKIP(g);
    g.Frames(2);
    EXPECT_EQ(g.front->notice(), "");
    // Searches rows 16 to 39 for a pixel near the notice's dark red; a summed difference under 30
    // leaves room for blending.
    auto noticeDrawn = [&] {
        Picture p = g.Shot();
        for (int y = 16; y < 40; ++y)
            for (int x = 0; x < p.w; ++x)
                if (p.At(x, y).DistanceTo({90, 30, 20}) < 30) return true;
        return false;
    };
    {
        // The disk refuses writes for as long as this object lives, that is to the end of the
        // block.
        testsupport::DiskThatTakesNoMore full;
        g.e().prefs().SetString("progress", std::string(20000, 'p'));
        EXPECT_FALSE(g.e().prefs().Flush());
        g.Frames(1);
        EXPECT_EQ(g.front->notice(), SavingNotice::kStopped);
        EXPECT_TRUE(noticeDrawn());
        // 420 frames are seven seconds, longer than the notice stays up.
        g.Frames(7 * 60);  // the disk still refuses; the notice has gone and does not come back
        EXPECT_EQ(g.front->notice(), "");
        EXPECT_FALSE(noticeDrawn());
    }
    // The three seconds begin once the block above has ended and the disk takes writes again. No
    // Flush is called here: the frames alone must get the waiting change written.
    g.Frames(3 * 60);
    EXPECT_EQ(g.front->notice(), SavingNotice::kResumed);
    EXPECT_FALSE(g.e().prefs().HasPendingChanges());
}

TEST(WindowFrontEnd, menuIsDrawnWithEachButtonWhereItsWidgetIs) {
    WindowGame g;
    OPEN_OR_SKIP(g);
    g.Run("load main-menu");
    g.Frames(3);
    Picture p = g.Shot();
    ASSERT_EQ(p.w, 640);
    std::set<int> colours;
    // Each sampled colour is packed into one number, eight bits a channel, so the set counts
    // distinct colours. A blank or failed drawing would leave only a few.
    for (int y = 0; y < p.h; y += 3)
        for (int x = 0; x < p.w; x += 3)
            colours.insert((p.At(x, y).r << 16) | (p.At(x, y).g << 8) | p.At(x, y).b);
    EXPECT_GE(colours.size(), 5u) << "the picture is nearly uniform";
    // Taken close to the bottom left corner, where the test expects no button.
    Rgb backdrop = p.At(2, p.h - 3);
    for (const char* button : {"/Canvas/MainPanel/NewGameBTN", "/Canvas/MainPanel/QuitBTN"}) {
        WidgetRect r = g.RectOf(button);
        ASSERT_GT(r.w, 10) << button;
        ASSERT_GT(r.h, 10) << button;
        // The button's face, a little inside its edge, is not the backdrop.
        Rgb face = p.At(static_cast<int>(r.x + 3), static_cast<int>(r.y + 3));
        EXPECT_GT(face.DistanceTo(backdrop), 40) << button;
    }
}

// Every object's name that no text of the game also says: what must never reach the screen.
void CollectNames(const engine::Object& o, std::set<std::string>& names, std::set<std::string>& said) {
    // Walks the whole tree below the object, gathering every name and the words of every Text.
    names.insert(o.name);
    if (auto* t = o.Get<engine::Text>()) said.insert(t->text);
    for (auto& c : o.children()) CollectNames(*c, names, said);
}

// An object named "Play" beside a text that says "Play" drops out of the result, since seeing that
// word on screen proves nothing. Items' display names count as said too, because the screens show
// them without a Text that holds them.
std::set<std::string> ObjectNamesNoTextSays(engine::Engine& e) {
    std::set<std::string> names, said;
    for (engine::Object* root : e.Roots()) CollectNames(*root, names, said);
    if (auto items = survival::ItemDatabase::Load(e, "items"))
        for (const auto& d : items->Items()) said.insert(d->DisplayName);
    for (const std::string& s : said) names.erase(s);
    return names;
}

// One screen to look at and the scenario lines that lead to it from the screen before.
struct Screen {
    const char* name;
    std::vector<const char*> lines;
};

// The most-seen screens at the four sizes, on the desktop and in the touch mode: each panel
// inside the screen with every widget inside its panel (nothing scrolled away or cut), no
// card over the HUD's buttons nor over the hotbar, the HUD's buttons clear of each other,
// nothing drawn that is an object's name or a picture's number, and every touch button a
// fingertip wide.
TEST(WindowFrontEnd, everyPanelStaysInsideTheScreenAndNoObjectNameIsDrawnAtEverySize) {
    // The order matters, as each screen starts from what the last one left: "first island" closes
    // the popup that "popup" waited for, and "settings" then pauses that same island.
    const Screen screens[] = {
        {"menu", {"load main-menu"}},
        {"hud", {"load test-island", "inventory add Hatchet 1 Hotbar"}},
        {"inventory",
         {"load test-island", "wait 1", "inventory add Stone 5", "inventory add Wood 12", "inventory open"}},
        {"popup", {"load island-1", "wait 13"}},
        {"first island", {"click /PopUpCanvas/PopUp/ContinueBTN", "wait 1"}},
        {"settings",
         {"click /HUD/HudPanel/Controls/PauseBTN", "click /HUD/PausePanel/SettingsBTN", "wait 0.2"}},
        {"second island", {"load island-2", "wait 11", "click /PopUpCanvas/PopUp/ContinueBTN", "wait 6"}},
    };
    struct Size {
        int w, h;
        bool touch;
    };
    for (Size size : {Size{800, 600, false}, Size{1280, 720, false}, Size{1920, 1080, false},
                      Size{2400, 1080, false}, Size{2400, 1080, true}}) {
        // One window a size, the screens one after the other in it.
        WindowGame g;
        g.width = size.w;
        g.height = size.h;
        g.touch = size.touch;
        OPEN_OR_SKIP(g);
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(size.w) + "x" +
                         std::to_string(size.h) + (size.touch ? " touch" : ""));
            for (const char* line : screen.lines) g.Run(line);
            g.Frames(4);
            const float w = static_cast<float>(size.w), h = static_cast<float>(size.h);
            std::vector<WidgetRect> hudButtons;
            for (const auto& [path, entry] : g.front->panels().panels())
                if (entry.second == PanelRole::Button) hudButtons.push_back(entry.first);
            // With a short side of 1080 pixels the smallest allowed side is 1080 * 9 / 68, about
            // 143 pixels.
            for (const auto& [label, rect] : g.front->touchButtons()) {
                hudButtons.push_back(rect);
                // 9 mm of a phone's 68 mm short side.
                EXPECT_GE(std::min(rect.w, rect.h), std::min(w, h) * 9 / 68) << label;
            }
            ASSERT_FALSE(g.front->panels().panels().empty());
            // Starting the second index after the first compares each pair once and never a button
            // with itself.
            for (std::size_t i = 0; i < hudButtons.size(); ++i)
                for (std::size_t j = i + 1; j < hudButtons.size(); ++j)
                    EXPECT_FALSE(hudButtons[i].Overlaps(hudButtons[j])) << "two HUD buttons overlap";
            const auto& panels = g.front->panels().panels();
            for (const auto& [path, rect] : g.front->panels().drawn()) {
                // The panel a widget is drawn in: the nearest one above it.
                auto in = panels.end();
                // Picks the longest panel path that the widget's path starts with. For
                // "/HUD/PausePanel/ResumeBTN" both "/HUD" and "/HUD/PausePanel" would match, and
                // the second wins whatever order they are visited in.
                for (auto p = panels.begin(); p != panels.end(); ++p)
                    if (path.rfind(p->first, 0) == 0 &&
                        (in == panels.end() || p->first.size() > in->first.size()))
                        in = p;
                // A widget under no panel has nothing to be cut off by.
                if (in == panels.end()) continue;
                const WidgetRect& r = in->second.first;
                // One pixel of slack on each side allows for rounding.
                EXPECT_TRUE(rect.x >= r.x - 1 && rect.y >= r.y - 1 && rect.x + rect.w <= r.x + r.w + 1 &&
                            rect.y + rect.h <= r.y + r.h + 1)
                    << path << " at " << rect.x << "," << rect.y << " " << rect.w << "x" << rect.h
                    << " is cut off by its panel " << in->first << " at " << r.x << "," << r.y << " " << r.w
                    << "x" << r.h;
            }
            for (const auto& [path, entry] : g.front->panels().panels()) {
                const auto& [r, role] = entry;
                EXPECT_GE(r.x, 0) << path;
                EXPECT_GE(r.y, 0) << path;
                EXPECT_LE(r.x + r.w, w + 0.5f) << path;
                EXPECT_LE(r.y + r.h, h + 0.5f) << path;
                // Buttons and covers only have to stay on the screen; the overlap rules below are
                // for the other roles.
                if (role == PanelRole::Button || role == PanelRole::Cover) continue;
                // The hotbar is left out because it would overlap itself, and a dialogue is
                // allowed to lie over it.
                if (role != PanelRole::Hotbar && role != PanelRole::Dialogue)
                    for (const auto& [other, bar] : panels) {
                        if (bar.second == PanelRole::Hotbar) {
                            EXPECT_FALSE(r.Overlaps(bar.first)) << path << " covers the hotbar";
                        }
                    }
                // An overlay may cover the HUD's buttons, though the check above still keeps it
                // off the hotbar.
                if (role == PanelRole::Overlay) continue;
                for (const WidgetRect& b : hudButtons)
                    EXPECT_FALSE(r.Overlaps(b)) << path << " covers a HUD button";
            }
            // Gathered anew for each screen, since a scene change replaces the objects and so
            // their names.
            std::set<std::string> names = ObjectNamesNoTextSays(g.e());
            // The touch buttons' own words may match a scene's hint pictures named for them.
            for (const auto& [label, rect] : g.front->touchButtons()) names.erase(label);
            // Without any drawn text the loop below would pass without checking a thing.
            ASSERT_FALSE(g.front->drawnTexts().empty());
            for (const std::string& text : g.front->drawnTexts()) {
                EXPECT_FALSE(names.count(text)) << "an object's name is drawn: " << text;
                // Looks at each '#' in the text, not just the first: "#12" fails, while "# 1" or a
                // '#' at the very end passes.
                for (std::size_t i = text.find('#'); i != std::string::npos; i = text.find('#', i + 1))
                    EXPECT_FALSE(i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))
                        << "a picture's number is drawn: " << text;
            }
        }
    }
}

// The bag's icons come from the items' models: the hatchet's slot is drawn from the icon texture,
// whose picture of it was made from "item-hatchet", and shows more than an empty slot does.
TEST(WindowFrontEnd, anItemIconIsDrawnFromItsModel) {
    WindowGame g;
    OPEN_OR_SKIP(g);
    g.Run("load test-island");
    g.Run("wait 1");
    g.Run("inventory add Hatchet 1");
    g.Run("inventory open");
    g.Frames(6);
    auto items = survival::ItemDatabase::Load(g.e(), "items");
    ASSERT_TRUE(items);
    const int icon = items->GetItemByName("Hatchet")->Icon;
    // Asserted first because at() on the next line throws for a missing icon.
    ASSERT_TRUE(g.front->iconModels().count(icon));
    EXPECT_EQ(g.front->iconModels().at(icon), "item-hatchet");
    auto* backpack = survival::ItemCollectionRegistry::Find(g.e(), "Inventory");
    ASSERT_NE(backpack, nullptr);
    // The hatchet is the only item this test adds, so it is expected in slot 0, and slot 5 serves
    // as the empty one to compare with.
    const WidgetRect full = g.RectOf(backpack->GetSlot(0)->object().Path());
    const WidgetRect empty = g.RectOf(backpack->GetSlot(5)->object().Path());
    bool fromTexture = false;
    // ImGui's draw data describes the last rendered frame and holds only until the next one
    // begins, so it is read here with no frames in between.
    const ImDrawData* data = ImGui::GetDrawData();
    ASSERT_NE(data, nullptr);
    for (int l = 0; l < data->CmdListsCount; ++l)
        for (const ImDrawCmd& cmd : data->CmdLists[l]->CmdBuffer)
            if (cmd.TextureId ==
                reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(g.front->iconTexture())))
                fromTexture = true;
    EXPECT_TRUE(fromTexture) << "no icon was drawn from the icon texture";
    Picture p = g.Shot();
    // Counts the colours in the middle of a slot, from 20 to 80 percent each way, which leaves out
    // its border. Dividing by 8 merges close shades: 200 and 207 both become 25, so slight shading
    // does not pass for a picture.
    auto spread = [&](const WidgetRect& r) {
        std::set<int> colours;
        for (int y = static_cast<int>(r.y + r.h * 0.2f); y < static_cast<int>(r.y + r.h * 0.8f); ++y)
            for (int x = static_cast<int>(r.x + r.w * 0.2f); x < static_cast<int>(r.x + r.w * 0.8f); ++x)
                colours.insert((p.At(x, y).r / 8 << 10) | (p.At(x, y).g / 8 << 5) | p.At(x, y).b / 8);
        return colours.size();
    };
    EXPECT_GT(spread(full), spread(empty) + 8);
}

TEST(WindowFrontEnd, theSelectedHotbarSlotIsDrawnLarger) {
    WindowGame g;
    OPEN_OR_SKIP(g);
    g.Run("load test-island");
    g.Frames(30);
    auto* hotbar = survival::ItemCollectionRegistry::Find(g.e(), "Hotbar");
    ASSERT_NE(hotbar, nullptr);
    // Looks the slot up again on each call, so it gives the width in the latest frame.
    auto side = [&](int i) { return g.RectOf(hotbar->GetSlot(i)->object().Path()).w; };
    EXPECT_GT(side(0), side(3) * 1.1f);
    g.Key("4");
    // Half a second lets the slots reach their new sizes before they are measured.
    g.Frames(30);
    EXPECT_GT(side(3), side(0) * 1.1f);
    // Slot 0 must shrink back fully, to the width of slot 1, which was not selected at either
    // time.
    EXPECT_FLOAT_EQ(side(0), side(1));
}

// Behind the main menu the first island is seen from a camera flying slowly round it: sky above,
// the island and the sea below, and a little further round a few seconds later.
TEST(WindowFrontEnd, theMenuShowsAFlightRoundTheFirstIsland) {
    WindowGame g;
    OPEN_OR_SKIP(g);
    g.Run("load main-menu");
    g.Frames(3);
    engine::Camera* camera = engine::Camera::World(g.e());
    ASSERT_NE(camera, nullptr);
    Picture p = g.Shot();
    // The picture is 360 rows high, so this looks at rows 0 to 71 and the next check at rows 288
    // to 359.
    EXPECT_GT(p.SkyShare(0, p.h / 5), 0.5) << "no sky above the island";
    EXPECT_LT(p.SkyShare(p.h * 4 / 5, p.h), 0.2) << "no island or sea below the sky";
    const engine::Vec3 before = camera->object().Position();
    g.Run("wait 4");
    g.Frames(1);
    const float moved = (camera->object().Position() - before).Length();
    // Both limits are needed: the lower one catches a camera that stands still, the upper one a
    // camera that jumps or races.
    EXPECT_GT(moved, 5.0f);
    EXPECT_LT(moved, 30.0f) << "not a slow flight";
}

// With the settings opened from the pause menu, the settings lie over the pause panel and take
// the pointer: the pause menu waits behind them, a click where its Resume was does not resume
// the game, and closing the settings brings the pause menu back.
TEST(WindowFrontEnd, theSettingsOpenedFromThePauseMenuLieOverIt) {
    WindowGame g;
    g.width = 1280;
    g.height = 720;
    OPEN_OR_SKIP(g);
    g.Run("load survival-test");
    g.Run("wait 1");
    g.Run("click /HUD/HudPanel/Controls/PauseBTN");
    g.Frames(2);
    // Remembered now, because the button is no longer drawn once the settings are open.
    const WidgetRect resume = g.RectOf("/HUD/PausePanel/ResumeBTN");
    g.Run("click /HUD/PausePanel/SettingsBTN");
    ASSERT_TRUE(g.e().FindByPath("/HUD/SettingsPanel/Panel")->isOnInTree());
    g.Frames(2);
    EXPECT_FALSE(g.front->panels().drawn().count("/HUD/PausePanel/ResumeBTN"))
        << "the pause menu shows through";
    // Presses the remembered spot by hand; Click would look the button up among the drawn widgets
    // and fail.
    g.front->InjectPress(resume.x + resume.w / 2, resume.y + resume.h / 2, true);
    g.Frames(2);
    g.front->InjectPress(resume.x + resume.w / 2, resume.y + resume.h / 2, false);
    g.Frames(2);
    EXPECT_TRUE(g.e().FindByPath("/HUD/PausePanel")->isOnInTree()) << "the click went through the settings";
    g.Click("/HUD/SettingsPanel/Panel/CloseBTN");
    EXPECT_FALSE(g.e().FindByPath("/HUD/SettingsPanel/Panel")->isOnInTree());
    // Click needs the button to be drawn, so this also shows that the pause menu has come back.
    g.Click("/HUD/PausePanel/ResumeBTN");
    EXPECT_FALSE(g.e().FindByPath("/HUD/PausePanel")->isOnInTree());
}

// The objective shows its lines that have words, each after a to-do box, and no row of a box
// for every step of the island; before the first step's objective it shows nothing.
TEST(WindowFrontEnd, theObjectiveShowsOnlyItsLinesWithWords) {
    WindowGame g;
    OPEN_OR_SKIP(g);
    g.Run("load island-1");
    g.Run("wait 20");
    g.Frames(3);
    for (const auto& [path, rect] : g.front->panels().drawn())
        EXPECT_EQ(path.find("/Objective/"), std::string::npos) << path << " before there is an objective";
    // The pref is set before the scene is loaded again, so that the island starts with the later
    // level.
    g.Run("prefs set CurrentLevel int 1");
    g.Run("load island-1");
    g.Run("wait 5");
    g.Frames(3);
    int lines = 0;
    for (const auto& [path, rect] : g.front->panels().drawn()) {
        EXPECT_EQ(path.find("/Objective/ToDo/"), std::string::npos) << path;
        EXPECT_EQ(path.find("/Objective/Done/"), std::string::npos) << path;
        // The comparison adds 1 for each drawn path with an objective line in it.
        lines += path.find("/Objective/Line") != std::string::npos;
    }
    const auto* line1 = g.e().FindByPath("/Canvas/HUD/Game/Objective/Line1")->Get<engine::Text>();
    // Shows that Line1 is a line with words, so the one line counted above is not an empty row.
    ASSERT_FALSE(line1->text.empty());
    EXPECT_EQ(lines, 1) << "only the line with words";
}

TEST(WindowFrontEnd, clickOnNewGameStartsTheFirstIsland) {
    WindowGame g;
    OPEN_OR_SKIP(g);
    g.Run("load main-menu");
    g.Frames(3);
    g.Click("/Canvas/MainPanel/NewGameBTN");
    // Waits for the scene change frame by frame, for at most 900 frames or fifteen seconds, and
    // stops as soon as it has happened. If it never does, the check below fails instead of the
    // test hanging.
    for (int i = 0; i < 900 && g.e().scenes().activeScene().name == "main-menu"; ++i) g.Frames(1);
    EXPECT_EQ(g.e().scenes().activeScene().name, "island-1");
}

TEST(WindowFrontEnd, testIslandShowsSkyAboveGroundAndWalkingForwardMovesTheView) {
    WindowGame g;
    OPEN_OR_SKIP(g);
    g.Run("load test-island");
    g.Run("look 180 0");
    g.Frames(20);
    Picture before = g.Shot();
    // Leaves out ten rows on either side of the middle, where the horizon lies: rows 0 to 169 must
    // be mostly sky and rows 190 to 359 hardly at all.
    EXPECT_GT(before.SkyShare(0, before.h / 2 - 10), 0.7);
    EXPECT_LT(before.SkyShare(before.h / 2 + 10, before.h), 0.1);
    EXPECT_TRUE(g.front->cursorLocked());

    engine::Object* player = g.e().FindTagged("Player");
    ASSERT_NE(player, nullptr);
    engine::Vec3 start = player->Position();
    // The key stays down for sixty frames, one second of walking, and is let go before the
    // position is read.
    g.front->InjectKey("W", true);
    g.Frames(60);
    g.front->InjectKey("W", false);
    g.Frames(2);
    EXPECT_GT(engine::Vec3::Distance(player->Position(), start), 1.5f);
    Picture after = g.Shot();
    long changed = 0;
    // Compares every second pixel each way, 320 * 180 = 57600 samples, and counts those that
    // differ by more than 24, so faint flicker is not taken for movement.
    for (int y = 0; y < after.h; y += 2)
        for (int x = 0; x < after.w; x += 2) changed += after.At(x, y).DistanceTo(before.At(x, y)) > 24;
    EXPECT_GT(changed, 200) << "walking forward left the picture as it was";
}

TEST(WindowFrontEnd, openingTheInventoryFreesTheCursorAndShowsTheSlots) {
    WindowGame g;
    OPEN_OR_SKIP(g);
    g.Run("load test-island");
    g.Frames(60);
    ASSERT_TRUE(g.front->cursorLocked());
    g.Key("Tab");
    EXPECT_FALSE(g.front->cursorLocked());
    auto* backpack = survival::ItemCollectionRegistry::Find(g.e(), "Inventory");
    ASSERT_NE(backpack, nullptr);
    Picture p = g.Shot();
    // The first and the last slot stand for the whole grid, so one cut off at the end is noticed.
    for (int i : {0, backpack->SlotCount() - 1}) {
        WidgetRect r = g.RectOf(backpack->GetSlot(i)->object().Path());
        ASSERT_GT(r.w, 20);
        // Looks four pixels above the slot's lower edge, where sky would mean that the world shows
        // through.
        EXPECT_FALSE(Picture::IsSky(p.At(static_cast<int>(r.x + r.w / 2), static_cast<int>(r.y + r.h - 4))));
    }
    g.Frames(40);  // the inventory takes no second request within half a second
    g.Key("Tab");
    EXPECT_TRUE(g.front->cursorLocked());
}

TEST(WindowFrontEnd, screenshotIsAPngOfTheLastFrame) {
    testsupport::TempFolder folder;
    WindowGame g;
    OPEN_OR_SKIP(g);
    g.Run("load test-island");
    g.Frames(5);
    std::string file = (folder.path() / "shot.png").string(), why;
    ASSERT_TRUE(g.front->SaveScreenshot(file, why)) << why;
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, which the offsets below
    // rely on. The pointer frees the picture with the library's own function.
    std::unique_ptr<unsigned char, void (*)(void*)> data(stbi_load(file.c_str(), &w, &h, &n, 4),
                                                         stbi_image_free);
    ASSERT_NE(data, nullptr) << "the file does not decode";
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    // No frame runs between saving and this reading, so both show the same one.
    Picture p = g.Shot();
    // One point near the top and one well below the middle also catch a picture stored upside
    // down, where row 5 would be compared with row 354.
    for (auto [x, y] : {std::pair{5, 5}, std::pair{320, 300}}) {
        const unsigned char* d = data.get() + (y * w + x) * 4;
        EXPECT_EQ((Rgb{d[0], d[1], d[2]}).DistanceTo(p.At(x, y)), 0) << x << "," << y;
    }
}

TEST(WindowFrontEnd, touchStickPushedUpWalksForwardWithTheCursorFree) {
    WindowGame g;
    g.touch = true;
    OPEN_OR_SKIP(g);
    g.Run("load test-island");
    g.Run("look 180 0");
    g.Frames(10);
    engine::Object* player = g.e().FindTagged("Player");
    ASSERT_NE(player, nullptr);
    const engine::Vec3 start = player->Position();
    float x = 0, y = 0, radius = 0;
    // Fills in the middle of the stick and its radius, which depend on the window's size.
    g.front->TouchStick(x, y, radius);
    // Screen y grows downwards, so taking away from it pushes the stick up, here to nine tenths of
    // its reach.
    g.front->InjectPress(x, y - radius * 0.9f, true);
    g.Frames(60);
    g.front->InjectPress(x, y - radius * 0.9f, false);
    // Gives the player time to come to rest, since the position read below is the one that must
    // then hold.
    g.Frames(20);
    EXPECT_FALSE(g.front->cursorLocked());
    const engine::Vec3 moved = player->Position() - start;
    // Facing -z, forward is towards -z.
    EXPECT_LT(moved.z, -1.5f);
    // A push straight up must not drift sideways.
    EXPECT_LT(std::abs(moved.x), 0.3f);
    // Let go, the player stops.
    const engine::Vec3 stopped = player->Position();
    g.Frames(20);
    EXPECT_LT(engine::Vec3::Distance(player->Position(), stopped), 0.05f);
}

// Writes both collections out slot by slot as one string, such as
// "Inventory0=Stonex5;Inventory1=;", so that two games can be compared at once, empty slots and
// places included. A collection that is not found adds nothing.
std::string Contents(engine::Engine& e) {
    std::ostringstream s;
    for (const char* name : {"Inventory", "Hotbar"}) {
        auto* c = survival::ItemCollectionRegistry::Find(e, name);
        if (!c) continue;
        for (int i = 0; i < c->SlotCount(); ++i) {
            auto item = c->GetSlot(i)->CurrentItem();
            s << name << i << "=" << (item ? item->Name() + "x" + std::to_string(item->CurrentInStack()) : "")
              << ";";
        }
    }
    return s.str();
}

TEST(WindowFrontEnd, recordedSessionReplaysHeadlessToTheSameState) {
    testsupport::TempFolder folder;
    const auto file = folder.path() / "session.scn";
    engine::Vec3 where;
    std::string contents;
    std::map<std::string, engine::PrefValue> stored;
    {
        // Declared before the game, so it is still there when the front end that was given it is
        // destroyed.
        SessionRecorder recorder;
        std::string why;
        ASSERT_TRUE(recorder.Open(file, why)) << why;
        WindowGame g;
        OPEN_OR_SKIP(g, &recorder);
        // Recording begins before the scene is loaded, so that no frame of the scene is missed.
        recorder.Begin(g.e(), "test-island");
        ASSERT_TRUE(g.e().scenes().LoadSceneNow("test-island"));
        g.Frames(40);
        // A scenario line run inside the session is written as it is.
        g.Run("inventory add Stone 5");
        recorder.Line("inventory add Stone 5");
        g.front->InjectKey("W", true);
        g.front->InjectMotion(40, -12);
        // These odd frame lengths differ from the usual sixtieth of a second, so the replay must
        // step by the recorded lengths to end up in the same place.
        g.Frames(25, 0.021f);
        g.front->InjectKey("D", true);
        g.Frames(13, 0.0137f);
        g.front->InjectKey("W", false);
        g.front->InjectKey("D", false);
        g.Frames(20);
        g.Key("Tab");
        // Move the first stack of the backpack to its fourth slot with the mouse.
        auto* backpack = survival::ItemCollectionRegistry::Find(g.e(), "Inventory");
        ASSERT_NE(backpack, nullptr);
        ASSERT_TRUE(backpack->GetSlot(0)->HasItem());
        WidgetRect from = g.RectOf(backpack->GetSlot(0)->object().Path());
        WidgetRect to = g.RectOf(backpack->GetSlot(3)->object().Path());
        g.front->InjectPress(from.x + 20, from.y + 20, true);
        g.Frames(2);
        // A second press without a release is the pointer moving while held down, which makes this
        // a drag; the release two frames later drops the stack.
        g.front->InjectPress(to.x + 20, to.y + 20, true);
        g.Frames(2);
        g.front->InjectPress(to.x + 20, to.y + 20, false);
        g.Frames(3);
        EXPECT_TRUE(backpack->GetSlot(3)->HasItem());
        g.Frames(40);
        g.Key("Tab");
        g.Frames(10);
        // Closed before the state is read, so the recording ends exactly where the values below
        // are taken, and the file is complete before it is replayed.
        recorder.Close();
        where = g.e().FindTagged("Player")->Position();
        contents = Contents(g.e());
        // Copied out because the game and its store end with this block.
        for (auto& [k, v] : g.e().prefs().Entries()) stored[k] = v;
    }
    // The replay starts from an empty store and has no front end, so all it knows of the session
    // comes from the file.
    auto store = engine::PrefStore::InMemory();
    Game replay(CASTAWAY_CONTENT_DIR, *store);
    std::ostringstream out;
    ScenarioRunner runner(replay.engine(), out);
    EXPECT_EQ(runner.RunFile(file), 0) << out.str();
    engine::Object* player = replay.engine().FindTagged("Player");
    ASSERT_NE(player, nullptr);
    // The tolerance is a ten-thousandth of a unit, so a single step more or less while walking
    // would show.
    EXPECT_LT(engine::Vec3::Distance(player->Position(), where), 1e-4f);
    EXPECT_EQ(Contents(replay.engine()), contents);
    // Copied into a map, so the order in which the entries are listed does not matter.
    std::map<std::string, engine::PrefValue> replayed;
    for (auto& [k, v] : replay.engine().prefs().Entries()) replayed[k] = v;
    EXPECT_EQ(replayed, stored);
}

}  // namespace
}  // namespace castaway::window
