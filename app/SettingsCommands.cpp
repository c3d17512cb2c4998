/*
 * Lets a scenario work settings controls, fake installed apps, manage downloads and check the
 * results. RegisterSettingsCommands ties each command name to a handler, which gets the whole line
 * as words, checks their number, finds its target through the runner, then acts or compares. A
 * handler that returns false has put the reason in error, either itself or through the helper that
 * failed. Apart from `downloads wait`, which steps the engine until transfers end, the handlers
 * run no frames of their own.
 */
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <thread>

#include "app/CommandSets.h"
#include "app/CommandWords.h"
#include "app/ScenarioRunner.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Quality.h"
#include "platform/engine/ui/PointerBlocking.h"
#include "platform/engine/ui/Widgets.h"
#include "platform/system/DownloadSetup.h"
#include "platform/system/InstalledApps.h"
#include "services/LoadAssetBundles.h"

namespace castaway {

namespace {

// The checks a player's press meets: visible, not under a panel, reached by the pointer.
bool Reachable(engine::Object& o, const std::string& path, std::string& error) {
    // The checks stop at the first failure, so the message names the first obstacle: hidden, then
    // covered, then not reached by the pointer. The path is passed in as the scenario wrote it, so
    // messages use the same words.
    if (!o.isOnInTree()) return error = path + " is not visible", false;
    // CoveringPanel gives the object in the way, or null when there is none, so the message can
    // say what has to be closed first.
    if (const engine::Object* cover = engine::CoveringPanel(o))
        return error = path + " is covered by " + cover->Path(), false;
    if (!engine::ReachesPointer(o)) return error = path + " cannot be pressed", false;
    return true;
}

bool PressToggle(ScenarioRunner& r, const Words& w, std::string& error) {
    // The two numbers are the least and the most words allowed, with the command name counted in.
    // Later code may index w only because this check came first.
    if (!Usage(w, 2, 2, "toggle PATH", error)) return false;
    engine::Object* o = r.Need(w[1], error);
    if (!o) return false;
    auto* t = o->Get<engine::Toggle>();
    if (!t) return error = w[1] + " is not a toggle", false;
    if (!Reachable(*o, w[1], error)) return false;
    // The toggle has the last word: Press can still refuse after the object was found reachable,
    // and that refusal fails the command.
    if (!t->Press()) return error = w[1] + " cannot be pressed", false;
    return true;
}

bool Slide(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 3, 3, "slide PATH VALUE", error)) return false;
    float value = 0;
    engine::Object* o = r.Need(w[1], error);
    // The object is tested before the number is read, so a wrong path is reported ahead of a wrong
    // value.
    if (!o || !NeedFloat(w[2], value, error)) return false;
    auto* s = o->Get<engine::Slider>();
    if (!s) return error = w[1] + " is not a slider", false;
    if (!Reachable(*o, w[1], error)) return false;
    // SetValue is called directly rather than through a press, so interactable has to be tested
    // here for the slider to behave as it would for a player.
    if (!s->interactable) return error = w[1] + " cannot be moved", false;
    s->SetValue(value);
    return true;
}

bool ExpectPlaying(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 4, 4, "expect playing PATH true|false", error)) return false;
    // ParseBool gives an empty result for a word it does not know, which is kept apart from a
    // parsed false.
    auto want = engine::ParseBool(w[3]);
    if (!want) return error = "expect playing takes true or false", false;
    // The cast is unchecked. It relies on the component name in the string and the type in the
    // cast being the same, so change both together.
    auto* s = static_cast<engine::AudioSource*>(r.NeedComponent(w[2], "AudioSource", error));
    if (!s) return false;
    // A source counts as heard only when it is playing and also switched on. One that plays on a
    // disabled object therefore passes `expect playing PATH false`.
    if ((s->isPlaying() && s->isOnAndEnabled()) != *want)
        return error = w[2] + (*want ? " is silent" : " is playing") + " (expected the opposite)", false;
    return true;
}

bool ExpectSounds(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 4, 4, "expect sounds PATH COUNT", error)) return false;
    int want = 0;
    if (!NeedInt(w[3], want, error)) return false;
    auto* s = static_cast<engine::AudioSource*>(r.NeedComponent(w[2], "AudioSource", error));
    if (!s) return false;
    const auto& played = s->History();
    // Entries in the history that are not one-shots are left out. With two clicks and one other
    // entry in it, got is 2.
    int got = static_cast<int>(
        std::count_if(played.begin(), played.end(), [](const auto& p) { return p.oneShot; }));
    if (got != want)
        return error =
                   "expected " + w[3] + " one-shot sound(s) on " + w[2] + ", found " + std::to_string(got),
               false;
    return true;
}

bool ExpectVolume(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 3, 3, "expect volume VALUE", error)) return false;
    float want = 0;
    if (!NeedFloat(w[2], want, error)) return false;
    float got = engine::AudioListener::volume(r.engine());
    // The comparison is exact, which suits volumes such as 0, 0.5 or 1 that are set outright. A
    // volume reached by arithmetic can differ in its last bits and fail.
    if (got != want)
        return error = "expected the listener volume " + w[2] + ", found " + engine::FormatNumber(got), false;
    return true;
}

bool ExpectQuality(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 3, 3, "expect quality LEVEL", error)) return false;
    int want = 0;
    if (!NeedInt(w[2], want, error)) return false;
    int got = engine::Quality::Of(r.engine()).level();
    if (got != want)
        return error = "expected quality level " + w[2] + ", found " + std::to_string(got), false;
    return true;
}

bool ExpectOpened(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 3, 3, "expect opened URL|nothing", error)) return false;
    const auto& opened = r.engine().app.openedUrls;
    // The word "nothing" is taken before any comparison with an address, so here it means an empty
    // list.
    if (w[2] == "nothing") {
        if (!opened.empty()) return error = "expected no address opened, found " + opened.back(), false;
        return true;
    }
    if (opened.empty()) return error = "expected " + w[2] + " to be opened, but no address was", false;
    // Only the latest address counts. After A and then B were opened, expecting A fails and
    // expecting B passes.
    if (opened.back() != w[2])
        return error = "expected " + w[2] + " to be opened, the last address was " + opened.back(), false;
    return true;
}

bool Apps(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 4, 4, "apps installed PACKAGE yes|no", error)) return false;
    // Usage has checked only how many words there are, so the fixed words are checked here.
    // Without this, a typo in yes would be taken as no.
    if (w[1] != "installed" || (w[3] != "yes" && w[3] != "no"))
        return error = "usage: apps installed PACKAGE yes|no", false;
    // Answers can be set only on the desktop bridge. The pointer form of dynamic_cast gives null
    // for another kind, which becomes an error instead of an exception.
    auto* desktop =
        dynamic_cast<castaway_system::DesktopInstalledApps*>(&castaway_system::InstalledApps::Of(r.engine()));
    if (!desktop) return error = "the installed-apps bridge in use is not the desktop one", false;
    desktop->SetInstalled(w[2], w[3] == "yes");
    return true;
}

bool AnyDownloading(engine::Engine& e) {
    // One busy list is enough to keep `downloads wait` going. A scene without such lists gives
    // false at once.
    for (LoadAssetBundles* b : e.FindAllOfType<LoadAssetBundles>())
        if (b->isDownloading()) return true;
    return false;
}

bool Downloads(ScenarioRunner& r, const Words& w, std::string& error) {
    const char* usage = "usage: downloads wait [SECONDS] | downloads clear | downloads limit NAME VALUE";
    auto& setup = castaway_system::DownloadSetup::Of(r.engine());
    // Each form is matched by its word count and its second word together. A line that fits
    // neither `clear` nor `limit`, such as `downloads clear now`, falls through to the usage error
    // further down.
    if (w.size() == 2 && w[1] == "clear") {
        setup.cache.Clear();
        return true;
    }
    if (w.size() == 4 && w[1] == "limit") {
        int value = 0;
        if (!NeedInt(w[3], value, error)) return false;
        if (value < 0) return error = "a download limit is 0 or more", false;
        // This is a reference into the engine's own setup, so a value written below stays in force
        // after the command ends.
        auto& l = setup.limits;
        // The table maps the names a scenario may use to the fields they change. It holds pointers
        // to long, and maxBytes is handled on its own after the loop.
        const std::pair<const char*, long*> longs[] = {{"connectTimeoutSeconds", &l.connectTimeoutSeconds},
                                                       {"totalTimeoutSeconds", &l.totalTimeoutSeconds},
                                                       {"lowSpeedBytesPerSecond", &l.lowSpeedBytesPerSecond},
                                                       {"lowSpeedSeconds", &l.lowSpeedSeconds},
                                                       {"maxRedirects", &l.maxRedirects}};
        for (const auto& [name, field] : longs)
            if (w[2] == name) return *field = value, true;
        if (w[2] == "maxBytes") return l.maxBytes = value, true;
        return error = "no download limit " + w[2] + " (the names of content/config/downloads.json)", false;
    }
    if (w.size() < 2 || w[1] != "wait" || w.size() > 3) return error = usage, false;
    float limit = 10;
    // A bad number and a negative one both end in the usage text, which replaces the message
    // NeedFloat left.
    if (w.size() == 3 && (!NeedFloat(w[2], limit, error) || limit < 0)) return error = usage, false;
    // Transfers run on their own threads in real time while the game's clock is simulated: run
    // frames, letting a little real time pass between them, until every list is through.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<float>(limit);
    while (AnyDownloading(r.engine())) {
        // The limit is measured on the real clock and looked at once per frame, so the wait can
        // overrun by the length of a frame. It is tested only while something is still
        // downloading.
        if (std::chrono::steady_clock::now() > deadline)
            return error = "downloads still running after " + engine::FormatNumber(limit) + " s", false;
        // Without this pause the loop would race through a great many simulated frames while the
        // transfer threads had hardly moved.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        r.engine().Step(ScenarioRunner::kFrame);
    }
    // Gives the scene one frame with no list downloading before the next command looks at it. It
    // runs even when there was nothing to wait for.
    r.engine().Step(ScenarioRunner::kFrame);
    return true;
}

bool ExpectCache(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 3, 3, "expect cache-entries COUNT", error)) return false;
    int want = 0;
    if (!NeedInt(w[2], want, error)) return false;
    int got = 0;
    std::error_code ec;
    // With ec passed in, a cache folder that does not exist yields an empty range instead of an
    // exception, so `expect cache-entries 0` passes then. Subfolders are not searched, and files
    // without the .pkg extension are not counted.
    for (const auto& e :
         std::filesystem::directory_iterator(castaway_system::DownloadSetup::Of(r.engine()).cache.root(), ec))
        if (e.path().extension() == ".pkg") ++got;
    if (got != want)
        return error = "expected " + w[2] + " cached package(s), found " + std::to_string(got), false;
    return true;
}

}  // namespace

// The handlers are local to this source, so a new one can be reached only once it is added here.
// For names of two words such as `expect playing`, both words stay in w and the arguments start at
// w[2].
void RegisterSettingsCommands(ScenarioRunner& runner) {
    runner.BeginSection("Settings, links and downloads commands");
    runner.AddCommand(
        "toggle",
        {{R"(`toggle PATH`)", R"(press a toggle as a player would (visible, interactable, not covered))"}},
        PressToggle);
    runner.AddCommand("slide", {{R"(`slide PATH VALUE`)", R"(move a slider as a player would)"}}, Slide);
    runner.AddCommand("expect playing",
                      {{R"(`expect playing PATH true|false`)",
                        R"(the sound source at PATH is heard playing (switched off counts as silent))"}},
                      ExpectPlaying);
    runner.AddCommand("expect sounds",
                      {{R"(`expect sounds PATH COUNT`)",
                        R"(the sound source at PATH played COUNT one-shot sounds (clicks))"}},
                      ExpectSounds);
    runner.AddCommand(
        "expect volume",
        {{R"(`expect volume VALUE`)", R"(the listener's volume (the effects switch sets 0 or 1))"}},
        ExpectVolume);
    runner.AddCommand(
        "expect quality",
        {{R"(`expect quality LEVEL`)", R"(the engine's quality level (0 low, 1 medium, 2 high))"}},
        ExpectQuality);
    runner.AddCommand(
        "expect opened",
        {{R"(`expect opened URL|nothing`)", R"(the last outside address opened is URL (or none was))"}},
        ExpectOpened);
    // Only `apps` is the command's name. The word `installed` reaches the handler as w[1], and
    // Apps checks it itself.
    runner.AddCommand("apps",
                      {{R"(`apps installed PACKAGE yes|no`)",
                        R"(what the desktop's installed-apps stand-in answers for PACKAGE)"}},
                      Apps);
    // One handler serves all three forms and picks by w[1], so a new form needs a branch in
    // Downloads as well as a help entry here.
    runner.AddCommand(
        "downloads",
        {{R"(`downloads wait [SECONDS]`)",
          R"(run frames until every package list in the scene is through (at most SECONDS of real time, default 10))"},
         {R"(`downloads clear`)", R"(empty the download cache)"},
         {R"(`downloads limit NAME VALUE`)",
          R"(change one of the download limits of `content/config/downloads.json` (`maxBytes`, `lowSpeedSeconds`...) for the rest of the run)"}},
        Downloads);
    runner.AddCommand("expect cache-entries",
                      {{R"(`expect cache-entries COUNT`)", R"(the download cache holds COUNT packages)"}},
                      ExpectCache);
}

}  // namespace castaway
