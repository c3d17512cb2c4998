/*
 * Supplies the basic commands of the scenario language: changing the store, opening scenes,
 * letting time pass, acting on objects, checking results and printing state. RegisterCoreCommands
 * binds each handler to its leading words. A handler receives all the words of the line, so the
 * command's own words come first and the arguments after them. It reaches the game through the
 * runner's engine and returns true, or false with the reason in `error`; a check that does not
 * hold fails in the same way as a command that cannot run.
 */
#include <limits>
#include <optional>
#include <ostream>

#include "app/CommandSets.h"
#include "app/CommandWords.h"
#include "app/ConsoleScreen.h"
#include "app/ConsoleView.h"
#include "app/ScenarioRunner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/PointerBlocking.h"
#include "platform/engine/ui/Widgets.h"

namespace castaway {

namespace {

// The object's own text wins even when it is empty. No text at all gives an empty string too, so
// `expect text PATH ""` passes in both cases.
std::string TextOf(const engine::Object& o) {
    if (auto* t = o.Get<engine::Text>()) return t->text;
    if (auto* t = o.GetBelow<engine::Text>(true)) return t->text;
    return {};
}

// Shown for a `prefs` line that matches none of the longer commands; each of those has a shorter
// usage of its own.
constexpr const char* kPrefsUsage =
    "prefs set KEY int|float|string VALUE | prefs delete KEY | prefs clear | prefs flush";

// Matches these exact lower-case spellings only, and an empty result sends the caller on to the
// ordinary number parser. Both spellings of nan give the same quiet NaN, so the sign is not kept.
std::optional<float> NonFinite(const std::string& text) {
    if (text == "nan" || text == "-nan") return std::numeric_limits<float>::quiet_NaN();
    if (text == "inf") return std::numeric_limits<float>::infinity();
    if (text == "-inf") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

// The five words are the two command words, then key, type and value: in `prefs set Gold int 5`
// the key is w[2] and the value w[4]. A value that does not parse returns before the store is
// touched, so the old entry stays.
bool PrefsSet(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 5, 5, "prefs set KEY int|float|string VALUE", error)) return false;
    auto& prefs = r.engine().prefs();
    auto type = engine::ParsePrefType(w[3]);
    if (!type) return error = "the type is int, float or string, not " + w[3], false;
    switch (*type) {
        case engine::PrefType::Int: {
            auto v = engine::ParseInt(w[4]);
            if (!v) return error = w[4] + " is not a whole number", false;
            prefs.SetInt(w[2], *v);
            break;
        }
        case engine::PrefType::Float: {
            // A store may hold values no command number may be (a recording writes them back).
            std::optional<float> v = NonFinite(w[4]);
            // The ordinary parser is tried only when the special spellings did not match; an error
            // follows when both give nothing.
            if (!v) v = engine::ParseFloat(w[4]);
            if (!v) return error = w[4] + " is not a number", false;
            prefs.SetFloat(w[2], *v);
            break;
        }
        case engine::PrefType::String:
            prefs.SetString(w[2], w[4]);
            break;
    }
    return true;
}

// Does not look whether the key exists, so deleting an absent key is not reported. `expect absent`
// is the command that checks.
bool PrefsDelete(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 3, 3, "prefs delete KEY", error)) return false;
    r.engine().prefs().DeleteKey(w[2]);
    return true;
}

bool PrefsClear(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 2, 2, "prefs clear", error)) return false;
    r.engine().prefs().DeleteAll();
    return true;
}

// Changes made by the other prefs commands are pending until they are written. A store that
// refuses the write makes this command fail, so a script can notice it.
bool PrefsFlush(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 2, 2, "prefs flush", error)) return false;
    if (!r.engine().prefs().Flush()) return error = "the store could not be written", false;
    return true;
}

// Loads at once, so the next command already works on the new scene. On failure the message
// carries the last line that the attempt itself logged.
bool Load(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 2, 2, "load SCENE", error)) return false;
    engine::Engine& e = r.engine();
    std::string name = w[1];
    // A word that parses as a whole number is taken as a build index: `load 2` asks for the name
    // at index 2. An empty name means that there is no such index.
    if (auto index = engine::ParseInt(w[1])) {
        name = e.scenes().NameOfBuildIndex(*index);
        if (name.empty()) return error = "no scene with build index " + w[1], false;
    }
    // The log's length is noted before the load. Only if it has grown does its last line belong to
    // this attempt; without the comparison an older, unrelated line could be given as the reason.
    std::size_t logged = e.log.Captured().size();
    if (e.scenes().LoadSceneNow(name)) return true;
    error = "scene " + name + " did not load";
    const auto& lines = e.log.Captured();
    if (lines.size() > logged) error += ": " + lines.back().text;
    return false;
}

// The range is checked before any frame runs, so a rejected value leaves the game time as it was.
// 0 is accepted.
bool Wait(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 2, 2, "wait SECONDS", error)) return false;
    auto s = engine::ParseFloat(w[1]);
    if (!s || *s < 0 || *s > ScenarioRunner::kMaxWaitSeconds)
        return error = "wait takes a number of seconds from 0 to " +
                       std::to_string(ScenarioRunner::kMaxWaitSeconds) + ", not " + w[1],
               false;
    r.engine().RunSeconds(*s, ScenarioRunner::kFrame);
    return true;
}

bool Frames(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 2, 2, "frames N", error)) return false;
    auto n = engine::ParseInt(w[1]);
    // The same limit as `wait`, counted in frames: 3600 seconds at 60 frames each give 216000. The
    // help rows below repeat both figures as plain text and must be changed along with the
    // constant.
    constexpr int kMaxFrames = ScenarioRunner::kMaxWaitSeconds * 60;
    if (!n || *n < 0 || *n > kMaxFrames)
        return error =
                   "frames takes a whole number from 0 to " + std::to_string(kMaxFrames) + ", not " + w[1],
               false;
    r.engine().RunFrames(*n, ScenarioRunner::kFrame);
    return true;
}

// The tests run from the most telling reason to the least, so the message names the cause: no such
// object, not a button, not visible, under a panel, under an ad. The general "cannot be pressed"
// remains for what none of them explains.
bool Click(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 2, 2, "click PATH", error)) return false;
    engine::Object* o = r.Need(w[1], error);
    if (!o) return false;
    auto* b = o->Get<engine::Button>();
    if (!b) return error = w[1] + " is not a button", false;
    if (!o->isOnInTree()) return error = w[1] + " is not visible", false;
    // A player's press lands on whatever is drawn on top.
    if (const engine::Object* cover = engine::CoveringPanel(*o))
        return error = w[1] + " is covered by " + cover->Path(), false;
    if (r.engine().app.ScreenCovered()) return error = w[1] + " is covered by a full-screen ad", false;
    // The order matters: Click carries out the press, so it must be reached only after the pointer
    // test has passed.
    if (!engine::ReachesPointer(*o) || !b->Click()) return error = w[1] + " cannot be pressed", false;
    return true;
}

// Does not use the Usage helper because the number of arguments has no upper limit. The words from
// the fifth on are the arguments, and there may be none.
bool Call(ScenarioRunner& r, const Words& w, std::string& error) {
    if (w.size() < 4) return error = "usage: call PATH COMPONENT OPERATION [ARGS...]", false;
    std::vector<engine::Value> args(w.begin() + 4, w.end());
    // "Object" in the component's place is a reserved word: the operation runs on the object
    // itself and no result is printed.
    if (w[2] == "Object") {
        engine::Object* o = r.Need(w[1], error);
        return o && engine::CallObjectOperation(*o, w[3], args, error);
    }
    engine::Component* c = r.NeedComponent(w[1], w[2], error);
    if (!c) return false;
    engine::Value result;
    if (!c->type()->Call(*c, w[3], args, result, error)) return false;
    // An operation without a result leaves the monostate in place, and no empty line is printed
    // for it.
    if (!std::holds_alternative<std::monostate>(result)) r.out() << engine::ToText(result) << "\n";
    return true;
}

// NeedField finds the component and the field together and sets `error` if it cannot. `c` starts
// as null and may be used only after `f` has been tested.
bool Set(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 5, 5, "set PATH COMPONENT FIELD VALUE", error)) return false;
    engine::Component* c = nullptr;
    const engine::FieldInfo* f = r.NeedField(w[1], w[2], w[3], c, error);
    if (!f) return false;
    std::string why;
    // The field's own parser both reads the word and stores the value. Its reason is prefixed with
    // component and field, as in "Slider.value: ...".
    if (!f->parse(*c, w[4], why)) return error = w[2] + "." + w[3] + ": " + why, false;
    return true;
}

// Compares the printed form and not the type, so the number 5 and the text 5 both satisfy VALUE 5.
// An absent key gets a message of its own, which tells it apart from an empty value.
bool ExpectPrefs(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 4, 4, "expect prefs KEY VALUE", error)) return false;
    auto v = r.engine().prefs().Get(w[2]);
    if (!v) return error = "expected " + w[2] + " = " + w[3] + ", but it is absent", false;
    std::string got = engine::PrefValueText(*v);
    if (got != w[3]) return error = "expected " + w[2] + " = " + w[3] + ", found " + got, false;
    return true;
}

bool ExpectAbsent(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 3, 3, "expect absent KEY", error)) return false;
    if (auto v = r.engine().prefs().Get(w[2]))
        return error = "expected " + w[2] + " to be absent, found " + engine::PrefValueText(*v), false;
    return true;
}

// Looks the path up with FindByPath and not with Need, because a missing object is a valid answer
// here: it counts as inactive, so `expect active PATH false` passes for it.
bool ExpectActive(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 4, 4, "expect active PATH true|false", error)) return false;
    auto want = engine::ParseBool(w[3]);
    if (!want) return error = "expect active takes true or false", false;
    engine::Object* o = r.engine().FindByPath(w[2]);
    bool active = o && o->isOnInTree();
    if (active != *want)
        return error = "expected " + w[2] + " to be " + (*want ? "active" : "inactive") + ", but it is " +
                       (o ? (active ? "active" : "inactive") : "not there"),
               false;
    return true;
}

// Unlike `expect active`, this needs the object to exist, even when the expected answer is false.
// It asks for the general Selectable, so toggles and sliders can be checked as well as buttons.
bool ExpectPressable(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 4, 4, "expect pressable PATH true|false", error)) return false;
    auto want = engine::ParseBool(w[3]);
    if (!want) return error = "expect pressable takes true or false", false;
    engine::Object* o = r.Need(w[2], error);
    if (!o) return false;
    auto* b = o->Get<engine::Selectable>();
    if (!b) return error = w[2] + " is not a button, toggle or slider", false;
    bool pressable = o->isOnInTree() && b->enabled() && b->IsInteractable() && engine::ReachesPointer(*o);
    if (pressable != *want) {
        // The covering panel is looked up only for the message; the verdict above is already
        // final. No cover may be found, and then the message ends after the expectation.
        const engine::Object* cover = engine::CoveringPanel(*o);
        return error = "expected " + w[2] + (*want ? " to take presses" : " not to take presses") +
                       (cover ? ", but it is covered by " + cover->Path() : ""),
               false;
    }
    return true;
}

// The whole text must match exactly, including case and spaces.
bool ExpectText(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 4, 4, "expect text PATH \"TEXT\"", error)) return false;
    engine::Object* o = r.Need(w[2], error);
    if (!o) return false;
    std::string got = TextOf(*o);
    if (got != w[3])
        return error = "expected " + w[2] + " to read \"" + w[3] + "\", found \"" + got + "\"", false;
    return true;
}

// Compares text with text, so VALUE must be spelled the way the field prints itself.
bool ExpectField(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 6, 6, "expect field PATH COMPONENT FIELD VALUE", error)) return false;
    engine::Component* c = nullptr;
    const engine::FieldInfo* f = r.NeedField(w[2], w[3], w[4], c, error);
    if (!f) return false;
    std::string got = f->text(*c);
    if (got != w[5]) return error = "expected " + w[3] + "." + w[4] + " = " + w[5] + ", found " + got, false;
    return true;
}

// One handler serves both commands, and w[1] tells which was written. The text may be any part of
// a log line.
bool ExpectLog(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 3, 3, "expect log|nolog \"SUBSTRING\"", error)) return false;
    bool found = r.engine().log.Contains(w[2]);
    if (w[1] == "log" && !found) return error = "expected a log line containing \"" + w[2] + "\"", false;
    if (w[1] == "nolog" && found) return error = "expected no log line containing \"" + w[2] + "\"", false;
    return true;
}

bool ExpectScene(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 3, 3, "expect scene NAME", error)) return false;
    const std::string& got = r.engine().scenes().activeScene().name;
    if (got != w[2]) return error = "expected scene " + w[2] + ", found " + got, false;
    return true;
}

// "expect" with a word no command set knows.
bool ExpectUnknown(ScenarioRunner&, const Words& w, std::string& error) {
    // A bare `expect` has no second word to quote, so it gets the usage line; this test also
    // guards the access to w[1] below.
    if (w.size() < 2)
        return error = "usage: expect prefs|absent|active|pressable|text|field|log|nolog|scene ...", false;
    return error = "unknown expectation \"" + w[1] + "\" (try help)", false;
}

// Also bound to the bare word `print`, so unknown words end up here. The usage comes from the
// runner and not from a fixed string, because other command sets add things to print.
bool Print(ScenarioRunner& r, const Words& w, std::string& error) {
    if (w.size() != 2) return error = r.PrintUsage(), false;
    engine::Engine& e = r.engine();
    const std::string& what = w[1];
    if (what == "prefs") {
        r.out() << DescribePrefs(e);
    } else if (what == "ui") {
        r.out() << DescribeUi(e);
    } else if (what == "scene") {
        r.out() << DescribeScene(e);
    } else if (what == "log") {
        for (auto& l : e.log.Captured())
            r.out() << "[" << engine::ToString(l.level) << "] " << l.text << "\n";
    } else {
        return error = r.PrintUsage(), false;
    }
    return true;
}

}  // namespace

// Commands with an empty row list add nothing to the help: either a neighbour's row already
// describes them, as with `prefs clear`, or they only catch what the longer names do not match, as
// with `prefs` and `expect`. A new `print` or `expect` word needs its own registration here
// besides the code in its handler.
void RegisterCoreCommands(ScenarioRunner& runner) {
    runner.BeginSection("The scenario language");
    runner.AddCommand("prefs set",
                      {{"`prefs set KEY int|float|string VALUE`", "store a value (not flushed)"}}, PrefsSet);
    runner.AddCommand("prefs delete",
                      {{"`prefs delete KEY`, `prefs clear`, `prefs flush`",
                        "delete one key, every key; write the pending changes"}},
                      PrefsDelete);
    runner.AddCommand("prefs clear", {}, PrefsClear);
    runner.AddCommand("prefs flush", {}, PrefsFlush);
    // Always fails, with the list of valid forms as its message.
    runner.AddCommand("prefs", {}, [](ScenarioRunner&, const Words&, std::string& error) {
        return error = std::string("usage: ") + kPrefsUsage, false;
    });
    runner.AddCommand("load", {{"`load SCENE`", "open a scene by name or build index, at once"}}, Load);
    runner.AddCommand("wait", {{"`wait SECONDS`", "let game time pass, in frames of 1/60 s (0 to 3600)"}},
                      Wait);
    runner.AddCommand("frames", {{"`frames N`", "run N frames of 1/60 s (0 to 216000)"}}, Frames);
    runner.AddCommand(
        "click",
        {{"`click PATH`",
          "press the button at PATH as a player would: it must be visible, interactable and not "
          "covered by an overlay panel (a panel with a `CanvasGroup` that blocks presses)"}},
        Click);
    runner.AddCommand(
        "call",
        {{"`call PATH COMPONENT OPERATION [ARGS...]`",
          "run a registered operation; a result is printed. `Object SwitchOn true|false` works on "
          "any object"}},
        Call);
    runner.AddCommand("set",
                      {{"`set PATH COMPONENT FIELD VALUE`",
                        "set a field as the player would (a slider's `value`, a toggle's `isOn` raise their "
                        "events)"}},
                      Set);
    runner.AddCommand("expect prefs", {{"`expect prefs KEY VALUE`", "the stored value reads VALUE"}},
                      ExpectPrefs);
    runner.AddCommand("expect absent", {{"`expect absent KEY`", "no such key"}}, ExpectAbsent);
    runner.AddCommand("expect active",
                      {{"`expect active PATH true|false`",
                        "active in the hierarchy (a missing object counts as inactive)"}},
                      ExpectActive);
    runner.AddCommand("expect pressable",
                      {{"`expect pressable PATH true|false`",
                        "visible, interactable and not covered by a panel drawn over it"}},
                      ExpectPressable);
    runner.AddCommand("expect text",
                      {{"`expect text PATH \"TEXT\"`", "the text on PATH, or the first text below it"}},
                      ExpectText);
    runner.AddCommand("expect field",
                      {{"`expect field PATH COMPONENT FIELD VALUE`", "a field's value as text"}},
                      ExpectField);
    runner.AddCommand(
        "expect log",
        {{"`expect log \"SUBSTRING\"`, `expect nolog \"SUBSTRING\"`", "some / no log line contains it"}},
        ExpectLog);
    // Documented in the row of `expect log` above.
    runner.AddCommand("expect nolog", {}, ExpectLog);
    runner.AddCommand("expect scene", {{"`expect scene NAME`", "the active scene"}}, ExpectScene);
    runner.AddCommand("expect", {}, ExpectUnknown);
    runner.AddCommand("print prefs",
                      {{"`print prefs|ui|log|scene`",
                        "show the store, the visible panels, the log, the object tree (`print` alone lists "
                        "everything it can show, the command sets' own included)"}},
                      Print);
    // These share the handler and the help row of `print prefs`, which covers all four words.
    for (const char* what : {"print ui", "print log", "print scene", "print"})
        runner.AddCommand(what, {}, Print);
    runner.AddCommand("help", {{"`help`, `quit`", "every command with what it does; stop reading commands"}},
                      [](ScenarioRunner& r, const Words&, std::string&) {
                          r.out() << kHowToPlay << "\n" << r.Help() << "\n";
                          return true;
                      });
    // Only asks the runner to stop. It returns true, so the line itself counts as a success.
    runner.AddCommand("quit", {}, [](ScenarioRunner& r, const Words&, std::string&) {
        r.RequestQuit();
        return true;
    });
}

}  // namespace castaway
