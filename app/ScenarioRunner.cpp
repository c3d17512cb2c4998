#include "app/ScenarioRunner.h"

#include <fstream>
#include <ostream>

#include "app/CommandSets.h"
#include "app/CommandWords.h"
#include "app/ConsoleView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/PointerBlocking.h"
#include "platform/engine/ui/Widgets.h"

namespace castaway {

std::optional<std::vector<std::string>> SplitCommand(std::string_view line) {
    std::vector<std::string> words;
    std::string cur;
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                cur += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                cur += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            inWord = true;
        } else if (c == '#') {
            break;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inWord) words.push_back(std::move(cur));
            cur.clear();
            inWord = false;
        } else {
            cur += c;
            inWord = true;
        }
    }
    if (quoted) return std::nullopt;
    if (inWord) words.push_back(std::move(cur));
    return words;
}

ScenarioRunner::ScenarioRunner(engine::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
    engine_.log.StartCapture();
    RegisterCommandSets(*this);
}

void ScenarioRunner::AddCommand(const std::string& key, std::string helpLine, Command command) {
    commands_[key] = std::move(command);
    if (!helpLine.empty()) extraHelp_.push_back(std::move(helpLine));
}

std::string ScenarioRunner::Help() const {
    std::string text = R"(commands:
  prefs set KEY int|float|string VALUE     store a value
  prefs delete KEY | prefs clear | prefs flush
  load SCENE                               open a scene by name or build index
  wait SECONDS                             let game time pass, in frames of 1/60 s
  frames N                                 run N frames
  click PATH                               press the button at PATH
  call PATH COMPONENT OPERATION [ARGS...]  run an operation of a component
  set PATH COMPONENT FIELD VALUE           change a field (a slider's value, a toggle's isOn...)
  expect prefs KEY VALUE | expect absent KEY
  expect active PATH true|false
  expect pressable PATH true|false         visible, interactable and not covered by a panel
  expect text PATH "TEXT"                  the text on PATH (or its first text below)
  expect field PATH COMPONENT FIELD VALUE
  expect log "SUBSTRING" | expect nolog "SUBSTRING"
  expect scene NAME
  print prefs|ui|log|scene
  help | quit
)";
    for (const auto& line : extraHelp_) text += "  " + line + "\n";
    text += "PATH is an object path such as /Canvas/MainPanel/ContinueBTN.";
    return text;
}

int ScenarioRunner::RunFile(const std::filesystem::path& path) {
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code)) {
        // A folder, a device or nothing at all is no scenario, and no pass.
        out_ << path.string()
             << ":0: is not a scenario file (" +
                    std::string(std::filesystem::exists(path, code) ? "not a regular file" : "no such file") +
                    ")\n";
        return ++failures_, 1;
    }
    std::ifstream in(path);
    if (!in) {
        out_ << path.string() << ":0: cannot be read\n";
        return ++failures_, 1;
    }
    int before = failures_;
    std::string line;
    int n = 0, commands = 0;
    while (std::getline(in, line) && !quit_) {
        auto words = SplitCommand(line);
        if (words && !words->empty()) ++commands;
        RunLine(line, path.string(), ++n);
    }
    if (commands == 0) {
        out_ << path.string() << ":0: holds no commands\n";
        ++failures_;
    }
    return failures_ - before;
}

bool ScenarioRunner::RunLine(std::string_view line, std::string_view file, int lineNumber) {
    auto words = SplitCommand(line);
    std::string error;
    bool ok;
    if (!words) {
        ok = false;
        error = "a double quote is not closed";
    } else if (words->empty()) {
        return true;
    } else {
        ok = Execute(*words, error);
    }
    if (!ok) {
        ++failures_;
        out_ << file << ":" << lineNumber << ": " << error << "\n";
    }
    return ok;
}

engine::Object* ScenarioRunner::Need(const std::string& path, std::string& error) {
    engine::Object* o = engine_.FindByPath(path);
    if (!o) error = "no object at " + path;
    return o;
}

engine::Component* ScenarioRunner::NeedComponent(const std::string& path, const std::string& type,
                                                 std::string& error) {
    engine::Object* o = Need(path, error);
    if (!o) return nullptr;
    engine::Component* c = o->Get(type);
    if (!c || !c->type()) error = path + " has no " + type;
    return c && c->type() ? c : nullptr;
}

const engine::FieldInfo* ScenarioRunner::NeedField(const std::string& path, const std::string& type,
                                                   const std::string& field, engine::Component*& component,
                                                   std::string& error) {
    component = NeedComponent(path, type, error);
    if (!component) return nullptr;
    const engine::FieldInfo* f = component->type()->Field(field);
    if (!f) error = type + " has no field " + field;
    return f;
}

namespace {

std::string TextOf(const engine::Object& o) {
    if (auto* t = o.Get<engine::Text>()) return t->text;
    if (auto* t = o.GetBelow<engine::Text>(true)) return t->text;
    return {};
}

}  // namespace

bool ScenarioRunner::Execute(const std::vector<std::string>& w, std::string& error) {
    const std::string& cmd = w[0];
    if (w.size() >= 2) {
        if (auto it = commands_.find(cmd + " " + w[1]); it != commands_.end())
            return it->second(*this, w, error);
    }
    if (auto it = commands_.find(cmd); it != commands_.end()) return it->second(*this, w, error);
    if (cmd == "prefs") return Prefs(w, error);
    if (cmd == "expect") return Expect(w, error);
    if (cmd == "print") return Print(w, error);
    if (cmd == "help") {
        out_ << Help() << "\n";
        return true;
    }
    if (cmd == "quit") {
        quit_ = true;
        return true;
    }
    if (cmd == "load") {
        if (!Usage(w, 2, 2, "load SCENE", error)) return false;
        std::string name = w[1];
        if (auto index = engine::ParseInt(w[1])) {
            name = engine_.scenes().NameOfBuildIndex(*index);
            if (name.empty()) return error = "no scene with build index " + w[1], false;
        }
        std::size_t logged = engine_.log.Captured().size();
        if (engine_.scenes().LoadSceneNow(name)) return true;
        error = "scene " + name + " did not load";
        const auto& lines = engine_.log.Captured();
        if (lines.size() > logged) error += ": " + lines.back().text;
        return false;
    }
    if (cmd == "wait") {
        if (!Usage(w, 2, 2, "wait SECONDS", error)) return false;
        auto s = engine::ParseFloat(w[1]);
        if (!s || *s < 0 || *s > kMaxWaitSeconds)
            return error = "wait takes a number of seconds from 0 to " + std::to_string(kMaxWaitSeconds) +
                           ", not " + w[1],
                   false;
        engine_.RunSeconds(*s, kFrame);
        return true;
    }
    if (cmd == "frames") {
        if (!Usage(w, 2, 2, "frames N", error)) return false;
        auto n = engine::ParseInt(w[1]);
        if (!n || *n < 0 || *n > kMaxWaitSeconds * 60)
            return error = "frames takes a whole number from 0 to " + std::to_string(kMaxWaitSeconds * 60) +
                           ", not " + w[1],
                   false;
        engine_.RunFrames(*n, kFrame);
        return true;
    }
    if (cmd == "click") {
        if (!Usage(w, 2, 2, "click PATH", error)) return false;
        engine::Object* o = Need(w[1], error);
        if (!o) return false;
        auto* b = o->Get<engine::Button>();
        if (!b) return error = w[1] + " is not a button", false;
        if (!o->isOnInTree()) return error = w[1] + " is not visible", false;
        // A player's press lands on whatever is drawn on top.
        if (const engine::Object* cover = engine::CoveringPanel(*o))
            return error = w[1] + " is covered by " + cover->Path(), false;
        if (engine_.app.ScreenCovered()) return error = w[1] + " is covered by a full-screen ad", false;
        if (!engine::ReachesPointer(*o) || !b->Click()) return error = w[1] + " cannot be pressed", false;
        return true;
    }
    if (cmd == "call") {
        if (w.size() < 4) return error = "usage: call PATH COMPONENT OPERATION [ARGS...]", false;
        std::vector<engine::Value> args(w.begin() + 4, w.end());
        if (w[2] == "Object") {
            engine::Object* o = Need(w[1], error);
            return o && engine::CallObjectOperation(*o, w[3], args, error);
        }
        engine::Component* c = NeedComponent(w[1], w[2], error);
        if (!c) return false;
        engine::Value result;
        if (!c->type()->Call(*c, w[3], args, result, error)) return false;
        if (!std::holds_alternative<std::monostate>(result)) out_ << engine::ToText(result) << "\n";
        return true;
    }
    if (cmd == "set") {
        if (!Usage(w, 5, 5, "set PATH COMPONENT FIELD VALUE", error)) return false;
        engine::Component* c = nullptr;
        const engine::FieldInfo* f = NeedField(w[1], w[2], w[3], c, error);
        if (!f) return false;
        std::string why;
        if (!f->parse(*c, w[4], why)) return error = w[2] + "." + w[3] + ": " + why, false;
        return true;
    }
    error = "unknown command \"" + cmd + "\" (try help)";
    return false;
}

bool ScenarioRunner::Prefs(const std::vector<std::string>& w, std::string& error) {
    auto& prefs = engine_.prefs();
    const char* usage = "prefs set KEY int|float|string VALUE | prefs delete KEY | prefs clear | prefs flush";
    if (w.size() < 2) return error = std::string("usage: ") + usage, false;
    const std::string& sub = w[1];
    if (sub == "set") {
        if (!Usage(w, 5, 5, "prefs set KEY int|float|string VALUE", error)) return false;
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
                auto v = engine::ParseFloat(w[4]);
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
    if (sub == "delete") {
        if (!Usage(w, 3, 3, "prefs delete KEY", error)) return false;
        prefs.DeleteKey(w[2]);
        return true;
    }
    if (sub == "clear") {
        prefs.DeleteAll();
        return true;
    }
    if (sub == "flush") {
        if (!prefs.Flush()) return error = "the store could not be written", false;
        return true;
    }
    error = std::string("usage: ") + usage;
    return false;
}

bool ScenarioRunner::Expect(const std::vector<std::string>& w, std::string& error) {
    if (w.size() < 2)
        return error = "usage: expect prefs|absent|active|pressable|text|field|log|nolog|scene ...", false;
    const std::string& what = w[1];
    auto& prefs = engine_.prefs();
    if (what == "prefs") {
        if (!Usage(w, 4, 4, "expect prefs KEY VALUE", error)) return false;
        auto v = prefs.Get(w[2]);
        if (!v) return error = "expected " + w[2] + " = " + w[3] + ", but it is absent", false;
        std::string got = engine::PrefValueText(*v);
        if (got != w[3]) return error = "expected " + w[2] + " = " + w[3] + ", found " + got, false;
        return true;
    }
    if (what == "absent") {
        if (!Usage(w, 3, 3, "expect absent KEY", error)) return false;
        if (auto v = prefs.Get(w[2]))
            return error = "expected " + w[2] + " to be absent, found " + engine::PrefValueText(*v), false;
        return true;
    }
    if (what == "active") {
        if (!Usage(w, 4, 4, "expect active PATH true|false", error)) return false;
        auto want = engine::ParseBool(w[3]);
        if (!want) return error = "expect active takes true or false", false;
        engine::Object* o = engine_.FindByPath(w[2]);
        bool active = o && o->isOnInTree();
        if (active != *want)
            return error = "expected " + w[2] + " to be " + (*want ? "active" : "inactive") + ", but it is " +
                           (o ? (active ? "active" : "inactive") : "not there"),
                   false;
        return true;
    }
    if (what == "pressable") {
        if (!Usage(w, 4, 4, "expect pressable PATH true|false", error)) return false;
        auto want = engine::ParseBool(w[3]);
        if (!want) return error = "expect pressable takes true or false", false;
        engine::Object* o = Need(w[2], error);
        if (!o) return false;
        auto* b = o->Get<engine::Selectable>();
        if (!b) return error = w[2] + " is not a button, toggle or slider", false;
        bool pressable = o->isOnInTree() && b->enabled() && b->IsInteractable() && engine::ReachesPointer(*o);
        if (pressable != *want) {
            const engine::Object* cover = engine::CoveringPanel(*o);
            return error = "expected " + w[2] + (*want ? " to take presses" : " not to take presses") +
                           (cover ? ", but it is covered by " + cover->Path() : ""),
                   false;
        }
        return true;
    }
    if (what == "text") {
        if (!Usage(w, 4, 4, "expect text PATH \"TEXT\"", error)) return false;
        engine::Object* o = Need(w[2], error);
        if (!o) return false;
        std::string got = TextOf(*o);
        if (got != w[3])
            return error = "expected " + w[2] + " to read \"" + w[3] + "\", found \"" + got + "\"", false;
        return true;
    }
    if (what == "field") {
        if (!Usage(w, 6, 6, "expect field PATH COMPONENT FIELD VALUE", error)) return false;
        engine::Component* c = nullptr;
        const engine::FieldInfo* f = NeedField(w[2], w[3], w[4], c, error);
        if (!f) return false;
        std::string got = f->text(*c);
        if (got != w[5])
            return error = "expected " + w[3] + "." + w[4] + " = " + w[5] + ", found " + got, false;
        return true;
    }
    if (what == "log" || what == "nolog") {
        if (!Usage(w, 3, 3, "expect log|nolog \"SUBSTRING\"", error)) return false;
        bool found = engine_.log.Contains(w[2]);
        if (what == "log" && !found) return error = "expected a log line containing \"" + w[2] + "\"", false;
        if (what == "nolog" && found)
            return error = "expected no log line containing \"" + w[2] + "\"", false;
        return true;
    }
    if (what == "scene") {
        if (!Usage(w, 3, 3, "expect scene NAME", error)) return false;
        const std::string& got = engine_.scenes().activeScene().name;
        if (got != w[2]) return error = "expected scene " + w[2] + ", found " + got, false;
        return true;
    }
    error = "unknown expectation \"" + what + "\" (try help)";
    return false;
}

std::string ScenarioRunner::PrintUsage() const {
    // The core four and every "print X" a command set registered.
    std::string usage = "usage: print prefs|ui|log|scene";
    for (const auto& [key, command] : commands_)
        if (key.starts_with("print ")) usage += "|" + key.substr(6);
    return usage;
}

bool ScenarioRunner::Print(const std::vector<std::string>& w, std::string& error) {
    if (w.size() != 2) return error = PrintUsage(), false;
    const std::string& what = w[1];
    if (what == "prefs") {
        out_ << DescribePrefs(engine_);
    } else if (what == "ui") {
        out_ << DescribeUi(engine_);
    } else if (what == "scene") {
        out_ << DescribeScene(engine_);
    } else if (what == "log") {
        for (auto& l : engine_.log.Captured())
            out_ << "[" << engine::ToString(l.level) << "] " << l.text << "\n";
    } else {
        return error = PrintUsage(), false;
    }
    return true;
}

}  // namespace castaway
