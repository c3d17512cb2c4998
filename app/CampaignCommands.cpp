/*
 * Adds the scenario commands that check, await and print the state of the campaign: objective
 * panel, popup, tutorial, hour, navigation arrows, animators and sounds. Each handler checks its
 * words, finds the object it needs in the running scene and compares what it finds with what the
 * script expects. A handler that returns false has put the reason in error, through a helper or
 * itself. The handlers keep nothing between calls, and RegisterCampaignCommands at the end ties
 * them to their names.
 */
#include <cmath>
#include <string>
#include <vector>

#include "app/CommandSets.h"
#include "app/CommandWords.h"
#include "app/ScenarioRunner.h"
#include "campaign/GameManager.h"
#include "campaign/ManagerIsland2.h"
#include "campaign/PopUpHandler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Value.h"
#include "platform/survival/NavigationOverlay.h"
#include "platform/survival/TimeOfDay.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

namespace {

// For commands that need GameManager itself. The caller returns false on null and leaves the error
// set here as it is.
GameManager* NeedDirector(ScenarioRunner& r, std::string& error) {
    GameManager* gm = GameManager::Instance(r.engine());
    if (!gm) error = "there is no island director (GameManager) in the scene";
    return gm;
}

// The objective panel and popup of whichever island's director the scene has.
struct Panel {
    // All of these are borrowed from the director, so a Panel is good only while that director
    // lives. NeedPanel fills one afresh for each command.
    engine::Text* heading = nullptr;
    engine::Image* icon = nullptr;
    const std::vector<engine::Ref<engine::Text>>* lines = nullptr;
    const std::vector<int>* images = nullptr;
    const GameManager::Objects* done = nullptr;
    const GameManager::Objects* todo = nullptr;
    engine::Object* popup = nullptr;
};

// Takes the common IslandDirector type, so one reading serves both islands. The lists are pointed
// to and so cannot be null here, while heading, icon and popup can be and are tested where they
// are used.
Panel PanelOf(IslandDirector& d) {
    return {d.ObjectiveHeading.get(), d.objectiveCurrentIcon.get(), &d.objectiveTxt,     &d.objectiveImage,
            &d.ObjectiveCompleted,    &d.ObjectiveRemaining,        d.PopUpMessage.get()};
}

bool NeedPanel(ScenarioRunner& r, Panel& panel, std::string& error) {
    // GameManager is asked first, so its panel is the one used if a scene has both directors. The
    // comma fills the panel and then returns true.
    if (GameManager* gm = GameManager::Instance(r.engine())) return panel = PanelOf(*gm), true;
    if (ManagerIsland2* d = ManagerIsland2::Instance(r.engine())) return panel = PanelOf(*d), true;
    error = "there is no island director (GameManager, ManagerIsland2) in the scene";
    return false;
}

survival::TimeOfDay* NeedDay(ScenarioRunner& r, std::string& error) {
    GameManager* gm = GameManager::Instance(r.engine());
    // The director's own time of day comes first. The search of the scene covers a scene with no
    // GameManager, or one whose timeOfDay is not set.
    survival::TimeOfDay* day =
        gm && gm->timeOfDay ? gm->timeOfDay.get() : r.engine().FindOfType<survival::TimeOfDay>(true);
    if (!day) error = "there is no time of day in the scene";
    return day;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// How many markers from the start of the list are on, and whether the rest are all off.
int LeadingOn(const GameManager::Objects& markers, bool& restOff) {
    // A null marker counts as off and ends the leading run. Markers 1101 give 2 with restOff
    // false, 1100 give 2 with restOff true, and an empty list gives 0 with restOff true.
    int n = 0;
    while (n < static_cast<int>(markers.size()) && markers[static_cast<std::size_t>(n)] &&
           markers[static_cast<std::size_t>(n)]->isOn())
        ++n;
    restOff = true;
    for (std::size_t i = static_cast<std::size_t>(n); i < markers.size(); ++i)
        if (markers[i] && markers[i]->isOn()) restOff = false;
    return n;
}

// One digit for each marker in list order, a null one as 0, so a failure message can show the
// whole row, such as 110.
std::string MarkerRow(const GameManager::Objects& markers) {
    std::string row;
    for (auto& m : markers) row += m && m->isOn() ? '1' : '0';
    return row;
}

// "expect objective heading TEXT | line N TEXT | done N | todo N | icon N".
bool ExpectObjective(ScenarioRunner& r, const Words& w, std::string& error) {
    const char* usage = "expect objective heading \"TEXT\" | line N \"TEXT\" | done N | todo N | icon N";
    // The forms differ in length, so this checks just the shortest, which makes w[2] and w[3]
    // readable. Each form then checks its exact count.
    if (w.size() < 4) return error = std::string("usage: ") + usage, false;
    Panel panel;
    if (!NeedPanel(r, panel, error)) return false;
    const std::string& what = w[2];
    if (what == "heading") {
        if (!Usage(w, 4, 4, usage, error)) return false;
        // A panel without a heading reads as empty text, so expecting "" passes there instead of
        // failing on a missing object.
        std::string got = panel.heading ? panel.heading->text : std::string();
        if (got != w[3])
            return error = "expected the objective heading " + Quoted(w[3]) + ", found " + Quoted(got), false;
        return true;
    }
    if (what == "line") {
        if (!Usage(w, 5, 5, usage, error)) return false;
        int n = 0;
        if (!NeedInt(w[3], n, error)) return false;
        // Scripts count lines from 1 and the list counts from 0. With three lines, 1 to 3 are
        // accepted and read entries 0 to 2. The check must stay ahead of the indexing below.
        if (n < 1 || n > static_cast<int>(panel.lines->size()))
            return error = "the objective panel has lines 1 to " + std::to_string(panel.lines->size()), false;
        auto& line = (*panel.lines)[static_cast<std::size_t>(n - 1)];
        std::string got = line ? line->text : std::string();
        if (got != w[4])
            return error = "expected objective line " + w[3] + " " + Quoted(w[4]) + ", found " + Quoted(got),
                   false;
        return true;
    }
    if (!Usage(w, 4, 4, usage, error)) return false;
    int n = 0;
    if (!NeedInt(w[3], n, error)) return false;
    if (what == "done") {
        // Done markers 0 to N-1 on, the others off.
        bool restOff = false;
        // Both tests are needed: for N = 2 the row 1101 has the right leading count but a stray
        // marker later on. An N that is negative or larger than the list cannot match.
        int on = LeadingOn(*panel.done, restOff);
        if (on != n || !restOff)
            return error =
                       "expected " + w[3] + " done markers from the first, found " + MarkerRow(*panel.done),
                   false;
        return true;
    }
    if (what == "todo") {
        // To-do markers 0 to N-1 gone, the others still there.
        for (int i = 0; i < static_cast<int>(panel.todo->size()); ++i) {
            auto& m = (*panel.todo)[static_cast<std::size_t>(i)];
            bool on = m && m->isOn();
            // Marker i has to be on exactly when i is at least N. For N = 2 and three markers the
            // wanted row is 001. An N equal to the list's size asks for all of them to be off.
            if (on != (i >= n))
                return error = "expected the first " + w[3] +
                               " to-do markers gone and the rest shown, found " + MarkerRow(*panel.todo),
                       false;
        }
        return true;
    }
    if (what == "icon") {
        // N is an index into the director's list of pictures, and the sprite numbers are what is
        // compared. The two fallbacks, -1 for a panel without an icon and -2 for an N outside the
        // list, differ so that they do not match each other.
        int got = panel.icon ? panel.icon->sprite : -1;
        int want = n >= 0 && n < static_cast<int>(panel.images->size())
                       ? (*panel.images)[static_cast<std::size_t>(n)]
                       : -2;
        if (got != want)
            return error =
                       "expected objective icon " + w[3] + ", the panel shows picture " + std::to_string(got),
                   false;
        return true;
    }
    // Reached when the third word is none of the known forms and the fourth is a whole number.
    return error = std::string("usage: ") + usage, false;
}

// "expect popup "TEXT" [ad|noad] | expect popup none".
bool ExpectPopup(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 3, 4, "expect popup \"TEXT\" [ad|noad] | expect popup none", error)) return false;
    Panel panel;
    if (!NeedPanel(r, panel, error)) return false;
    // The popup has to be on together with its parents; being switched on under a hidden parent
    // does not count as shown. A popup without a handler or text field reads as empty text.
    const bool shown = panel.popup && panel.popup->isOnInTree();
    PopUpHandler* popup = panel.popup ? panel.popup->Get<PopUpHandler>() : nullptr;
    const std::string text = popup && popup->MessageTxt ? popup->MessageTxt->text : std::string();
    // Only the three-word form treats none as a keyword. With ad or noad after it, none is
    // compared as the popup's text like any other.
    if (w[2] == "none" && w.size() == 3) {
        if (shown) return error = "expected no popup, it shows " + Quoted(text), false;
        return true;
    }
    if (!shown) return error = "expected the popup " + Quoted(w[2]) + ", no popup is shown", false;
    if (text != w[2])
        return error = "expected the popup " + Quoted(w[2]) + ", it shows " + Quoted(text), false;
    if (w.size() == 4) {
        if (w[3] != "ad" && w[3] != "noad") return error = "usage: expect popup \"TEXT\" [ad|noad]", false;
        // AdOnContinue is asked only when the script gave a fourth word; without one the text
        // alone decides. The message names what was wanted, the opposite of what was found: an ad
        // found under noad reads "expected the continue button not to show an ad".
        const bool ad = popup && popup->AdOnContinue();
        if (ad != (w[3] == "ad"))
            return error =
                       std::string("expected the continue button ") + (ad ? "not " : "") + "to show an ad",
                   false;
    }
    return true;
}

// "expect tutorial PANEL|none": which tutorial panel is up.
bool ExpectTutorial(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 3, 3, "expect tutorial PANEL|none", error)) return false;
    GameManager* gm = NeedDirector(r, error);
    if (!gm) return false;
    // Every panel on screen is gathered, not just the first, so that two at once are noticed:
    // panels 0 and 2 read as 0+2, which matches neither 0 nor none.
    std::vector<int> shown;
    for (std::size_t i = 0; i < gm->toturial.size(); ++i)
        if (gm->toturial[i] && gm->toturial[i]->isOnInTree()) shown.push_back(static_cast<int>(i));
    std::string got = shown.empty() ? "none" : std::to_string(shown.front());
    for (std::size_t i = 1; i < shown.size(); ++i) got += "+" + std::to_string(shown[i]);
    if (got != w[2]) return error = "expected tutorial panel " + w[2] + ", found " + got, false;
    return true;
}

// "expect hour N [stopped|running]".
bool ExpectHour(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 3, 4, "expect hour N [stopped|running]", error)) return false;
    survival::TimeOfDay* day = NeedDay(r, error);
    if (!day) return false;
    int n = 0;
    if (!NeedInt(w[2], n, error)) return false;
    // The hour is checked before the optional word, so when both are wrong the message is about
    // the hour.
    if (day->Hour() != n)
        return error = "expected hour " + w[2] + ", the day stands at " + std::to_string(day->Hour()), false;
    if (w.size() == 4) {
        if (w[3] != "stopped" && w[3] != "running")
            return error = "usage: expect hour N [stopped|running]", false;
        if (day->IsStopped() != (w[3] == "stopped"))
            return error = std::string("expected the day ") + w[3] + ", it is " +
                           (day->IsStopped() ? "stopped" : "running"),
                   false;
    }
    return true;
}

// "expect marker PATH true|false": the navigation overlay points at PATH.
bool ExpectMarker(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 4, 4, "expect marker PATH true|false", error)) return false;
    // The wanted value is parsed before the scene is searched, so a mistyped word gives the usage
    // and not a complaint about the path.
    auto want = engine::ParseBool(w[3]);
    if (!want) return error = "usage: expect marker PATH true|false", false;
    engine::Object* target = r.Need(w[2], error);
    if (!target) return false;
    auto* overlay = r.engine().FindOfType<survival::NavigationOverlay>(true);
    if (!overlay) return error = "there is no navigation overlay in the scene", false;
    // The arrows are brought up to date first, so the answer does not depend on when the overlay
    // last did this itself. PointsAt is then given the found object's own path and not the word
    // typed.
    overlay->Refresh();
    if (overlay->PointsAt(target->Path()) != *want)
        return error = std::string("expected the navigation ") +
                       (*want ? "to point at " : "not to point at ") + w[2] +
                       (overlay->Visible() ? "" : " (the overlay is hidden)"),
               false;
    return true;
}

// "expect animator PATH STATE": the state its animator plays on layer 0.
bool ExpectAnimator(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 4, 4, "expect animator PATH STATE", error)) return false;
    // Casting null gives null, so a failed lookup and a component of another type both end at the
    // next test.
    auto* a = dynamic_cast<engine::Animator*>(r.NeedComponent(w[2], "Animator", error));
    if (!a) return false;
    if (a->CurrentStateName() != w[3])
        return error = "expected " + w[2] + " to play " + Quoted(w[3]) + ", it plays " +
                       Quoted(a->CurrentStateName()),
               false;
    return true;
}

// "expect sound PATH CLIP [COUNT]": one-shots of CLIP played by the audio source at PATH.
bool ExpectSound(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 4, 5, "expect sound PATH CLIP [COUNT]", error)) return false;
    auto* a = dynamic_cast<engine::AudioSource*>(r.NeedComponent(w[2], "AudioSource", error));
    if (!a) return false;
    // With COUNT the number has to match exactly, so a COUNT of 0 checks that the clip has not
    // been played. Without it, one play or more is enough.
    int got = a->OneShotCount(w[3]);
    if (w.size() == 5) {
        int want = 0;
        if (!NeedInt(w[4], want, error)) return false;
        if (got != want)
            return error = "expected " + w[4] + " plays of " + w[3] + ", found " + std::to_string(got), false;
    } else if (got == 0) {
        return error = w[2] + " has not played " + w[3], false;
    }
    return true;
}

// "wait until PATH shown|gone [SECONDS]": game time passes, a frame at a time, until the object
// at PATH is on screen (on in the hierarchy) or gone (off, or not there at all), as a player
// waits for a talk's answers to show or a staged scene to end; at most SECONDS (default 120).
bool WaitUntil(ScenarioRunner& r, const Words& w, std::string& error) {
    if (w.size() < 4 || w.size() > 5 || (w[3] != "shown" && w[3] != "gone"))
        return error = "usage: wait until PATH shown|gone [SECONDS]", false;
    float limit = 120;
    if (w.size() == 5 && !NeedFloat(w[4], limit, error)) return false;
    // The range is tested in the positive and then negated, so that a NaN, for which both
    // comparisons are false, is refused as well.
    if (!(limit >= 0 && limit <= ScenarioRunner::kMaxWaitSeconds))
        return error = "wait until takes at most " + std::to_string(ScenarioRunner::kMaxWaitSeconds) +
                       " seconds, not " + w[4],
               false;
    const bool shown = w[3] == "shown";
    // The path is looked up again at every test, because the object can be made or destroyed while
    // time passes. The lookup's own message is thrown away: an object that is not there is what
    // gone asks for, and no failure.
    auto holds = [&] {
        std::string missing;
        engine::Object* o = r.Need(w[2], missing);
        return (o && o->isOnInTree()) == shown;
    };
    // A limit that is not a whole number of frames is rounded up. The small amount taken off keeps
    // a division error from adding a frame: a quotient of 60.0002 gives 60, while 60.5 still gives
    // 61.
    const int frames = static_cast<int>(std::ceil(limit / ScenarioRunner::kFrame - 1e-3));
    // The test comes before the frame, so a state that already holds passes after 0 s, and the
    // state after the last frame is tested too. A limit of 0 makes one test and lets no time pass.
    for (int i = 0;; ++i) {
        if (holds()) {
            r.out() << "wait until: " << w[2] << " " << w[3] << " after " << Num(i * ScenarioRunner::kFrame)
                    << " s\n";
            return true;
        }
        if (i >= frames) break;
        // Frames run one at a time so that the wait ends at the first one where the state holds;
        // the commands after it start from that moment.
        r.engine().RunFrames(1, ScenarioRunner::kFrame);
    }
    return error = w[2] + " was not " + w[3] + " within " + Num(limit) + " s", false;
}

bool PrintCampaign(ScenarioRunner& r, const Words& w, std::string& error) {
    // A wrong number of words is the one way this command fails. Anything absent from the scene is
    // left out of the listing, so it can be used anywhere in a script.
    if (!Usage(w, 2, 2, "print campaign", error)) return false;
    engine::Engine& e = r.engine();
    auto& prefs = PrefsManager::Store(e);
    r.out() << "step " << prefs.GetInt(Constants::Key::CurrentLevel, 0) << ", tutorial level "
            << prefs.GetInt(Constants::Key::ToturialLevel, 0) << "\n";
    if (GameManager* gm = GameManager::Instance(e)) {
        r.out() << "objective: " << (gm->ObjectiveHeading ? Quoted(gm->ObjectiveHeading->text) : "-");
        for (auto& line : gm->objectiveTxt)
            if (line && !line->text.empty()) r.out() << " / " << line->text;
        r.out() << "\n  done " << MarkerRow(gm->ObjectiveCompleted) << ", to do "
                << MarkerRow(gm->ObjectiveRemaining) << "\n";
        PopUpHandler* popup = gm->PopUpMessage ? gm->PopUpMessage->Get<PopUpHandler>() : nullptr;
        // The popup's text is printed under the same condition that expect popup uses, on together
        // with its parents, so the two agree on whether a popup is up.
        if (gm->PopUpMessage && gm->PopUpMessage->isOnInTree() && popup)
            r.out() << "popup: " << Quoted(popup->MessageTxt ? popup->MessageTxt->text : "")
                    << (popup->AdOnContinue() ? " (an ad on continue)" : "") << "\n";
        for (std::size_t i = 0; i < gm->toturial.size(); ++i)
            if (gm->toturial[i] && gm->toturial[i]->isOnInTree()) r.out() << "tutorial panel " << i << "\n";
    }
    // NeedDay's message is dropped on purpose: without a time of day the line is left out.
    std::string why;
    if (survival::TimeOfDay* day = NeedDay(r, why))
        r.out() << "hour " << day->Hour() << (day->IsStopped() ? " (stopped)" : " (running)") << ", day "
                << day->m_Day << "\n";
    if (auto* overlay = e.FindOfType<survival::NavigationOverlay>(true)) {
        // As in expect marker, the arrows are refreshed before they are read.
        overlay->Refresh();
        for (const auto& a : overlay->Arrows())
            r.out() << "marker " << a.target << " " << engine::FormatNumber(a.distance) << " m at "
                    << engine::FormatNumber(a.bearing) << " deg\n";
    }
    return true;
}

}  // namespace

// A handler gets the whole command as words, the two of its name included, which is why arguments
// start at w[2]. The usage texts here repeat those inside the handlers, so a change to a command's
// form has to be made in both places.
void RegisterCampaignCommands(ScenarioRunner& runner) {
    // Comes before the commands so that they are listed under this heading.
    runner.BeginSection("Campaign commands");
    runner.AddCommand(
        "expect objective",
        {{R"(`expect objective heading "TEXT"`, `expect objective line N "TEXT"`)",
          R"(the objective panel's heading, its line N (1 to 3))"},
         {R"(`expect objective done N`, `expect objective todo N`)",
          R"(exactly the first N "done" markers are on; the first N "to do" markers are gone and the rest shown)"},
         {R"(`expect objective icon N`)", R"(the panel shows objective icon N)"}},
        ExpectObjective);
    runner.AddCommand(
        "expect popup",
        {{R"(`expect popup "TEXT" [ad|noad]`, `expect popup none`)",
          R"(the message popup is up with that text (and its continue button asks for an interstitial or not); no popup is up)"}},
        ExpectPopup);
    runner.AddCommand("expect tutorial",
                      {{R"(`expect tutorial PANEL|none`)", R"(which tutorial panel is shown)"}},
                      ExpectTutorial);
    runner.AddCommand("expect hour",
                      {{R"(`expect hour N [stopped|running]`)",
                        R"(the time of day stands at hour N (and is stopped or running))"}},
                      ExpectHour);
    runner.AddCommand("expect marker",
                      {{R"(`expect marker PATH true|false`)",
                        R"(the navigation overlay shows an arrow to the object at PATH)"}},
                      ExpectMarker);
    runner.AddCommand("expect animator",
                      {{R"(`expect animator PATH STATE`)", R"(the animator at PATH plays STATE)"}},
                      ExpectAnimator);
    runner.AddCommand("expect sound",
                      {{R"(`expect sound PATH CLIP [COUNT]`)",
                        R"(the audio source at PATH played the one-shot CLIP (COUNT times))"}},
                      ExpectSound);
    runner.AddCommand(
        "wait until",
        {{R"(`wait until PATH shown|gone [SECONDS]`)",
          R"(let game time pass, frame by frame, until the object at PATH is on screen (on in the hierarchy) or gone (off or not there), as a player waits for a talk's answers or the end of a staged scene; fails after SECONDS (default 120))"}},
        WaitUntil);
    runner.AddCommand(
        "print campaign",
        {{R"(`print campaign`)",
          R"(the step, tutorial level, objective and markers, popup, tutorial panel, hour and navigation arrows)"}},
        PrintCampaign);
}

}  // namespace castaway
