/*
 * Splits scenario lines into words, finds a handler by the first one or two of them and runs it,
 * printing and counting each failure. The constructor fills the handler table through
 * RegisterCommandSets, and the same registrations leave the rows from which Help and HelpMarkdown
 * are built. RunFile passes its lines to RunLine, which calls Execute; handlers receive the runner
 * itself and report through `error`, which the Need lookups also fill. failures_ grows over the
 * runner's whole life, so RunFile returns a difference.
 */
#include "app/ScenarioRunner.h"

#include <fstream>
#include <ostream>
#include <stdexcept>

#include "app/CommandSets.h"
#include "platform/engine/Engine.h"

namespace castaway {

std::optional<std::vector<std::string>> SplitCommand(std::string_view line) {
    std::vector<std::string> words;
    std::string cur;
    // inWord is kept apart from `cur` so that "" counts as a word: a command followed by an empty
    // pair of quotes has two words, the second one empty.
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
            // A quote does not start a new word but continues the current one: a"b c"d is the
            // single word ab cd.
            quoted = true;
            inWord = true;
        } else if (c == '#') {
            // This ends the line even in the middle of a word: wait#x leaves "wait", which is
            // added after the loop.
            break;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inWord) words.push_back(std::move(cur));
            // A moved-from string has no specified content, so it is cleared before it collects
            // the next word.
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
    // Registration calls back into this object, which works because every member is initialized
    // before the constructor's body runs.
    RegisterCommandSets(*this);
}

// A known title is reopened instead of added again, so command sets registered at different times
// can share one heading.
void ScenarioRunner::BeginSection(std::string title) {
    for (std::size_t i = 0; i < sections_.size(); ++i)
        if (sections_[i].title == title) {
            section_ = i;
            return;
        }
    sections_.push_back({std::move(title), {}});
    // An index and not a pointer, because a later push_back may move the sections in memory.
    section_ = sections_.size() - 1;
}

void ScenarioRunner::AddCommand(const std::string& key, std::vector<CommandRow> rows, Command command) {
    // A second registration would silently take the first one's lines from it.
    if (!commands_.emplace(key, std::move(command)).second)
        throw std::logic_error("scenario command \"" + key + "\" is registered twice");
    // The handler is already registered here; without rows only the documentation is left out.
    if (rows.empty()) return;
    // A command registered before any BeginSection still needs a section, or the index below would
    // reach into an empty vector.
    if (sections_.empty()) BeginSection("Other commands");
    auto& into = sections_[section_].rows;
    into.insert(into.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

std::vector<std::string> ScenarioRunner::Keys() const {
    std::vector<std::string> out;
    // Keys come out sorted, because the map orders them, not in the order of registration.
    for (const auto& [key, command] : commands_) out.push_back(key);
    return out;
}

namespace {
// A row's Markdown as the console shows it: no code marks.
std::string Plain(std::string_view markdown) {
    std::string out;
    for (char c : markdown)
        if (c != '`') out += c;
    return out;
}
// Inside a Markdown table a bar ends the cell unless escaped.
std::string Cell(std::string_view markdown) {
    std::string out;
    for (char c : markdown) {
        // "open|close" becomes "open\|close", which Markdown shows as a bar within the cell.
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}
}  // namespace

std::string ScenarioRunner::Help() const {
    std::string text;
    for (const Section& s : sections_) {
        text += s.title + ":\n";
        for (const CommandRow& row : s.rows)
            text += "  " + Plain(row.usage) + "\n      " + Plain(row.text) + "\n";
    }
    text += "PATH is an object path such as /Canvas/MainPanel/ContinueBTN.";
    return text;
}

std::string ScenarioRunner::HelpMarkdown() const {
    std::string text;
    for (const Section& s : sections_) {
        // Puts a blank line between sections but none before the first.
        if (!text.empty()) text += "\n";
        text += "### " + s.title + "\n\n| command | what it does |\n|---|---|\n";
        for (const CommandRow& row : s.rows) text += "| " + Cell(row.usage) + " | " + Cell(row.text) + " |\n";
    }
    return text;
}

int ScenarioRunner::RunFile(const std::filesystem::path& path) {
    std::error_code code;
    // The error code overload turns a failed look at the path into false instead of an exception.
    if (!std::filesystem::is_regular_file(path, code)) {
        // A folder, a device or nothing at all is no scenario, and no pass.
        out_ << path.string()
             << ":0: is not a scenario file (" +
                    std::string(std::filesystem::exists(path, code) ? "not a regular file" : "no such file") +
                    ")\n";
        // The comma counts the failure first and then returns 1 as this file's total.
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
    // quit_ is tested after the read, so the line that follows a quit is fetched but not run.
    while (std::getline(in, line) && !quit_) {
        // Split here only to count commands; RunLine splits the line again and reports a quote
        // left open.
        auto words = SplitCommand(line);
        if (words && !words->empty()) ++commands;
        RunLine(line, path.string(), ++n);
    }
    // A file that is empty or all comments fails, so a scenario cannot pass by running nothing.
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
        // Blank and comment lines succeed without reaching Execute, which reads w[0] and so needs
        // at least one word.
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
    // A component without type information counts as missing, because NeedField uses type()
    // without checking it.
    if (!c || !c->type()) error = path + " has no " + type;
    return c && c->type() ? c : nullptr;
}

const engine::FieldInfo* ScenarioRunner::NeedField(const std::string& path, const std::string& type,
                                                   const std::string& field, engine::Component*& component,
                                                   std::string& error) {
    // `component` is set even when only the field is missing, so callers judge success by the
    // returned pointer. `error` names the first lookup that failed.
    component = NeedComponent(path, type, error);
    if (!component) return nullptr;
    const engine::FieldInfo* f = component->type()->Field(field);
    if (!f) error = type + " has no field " + field;
    return f;
}

bool ScenarioRunner::Execute(const std::vector<std::string>& w, std::string& error) {
    const std::string& cmd = w[0];
    // "print inventory" finds its own handler before a plain "print" could take it. For "wait 5"
    // the two-word lookup misses and "wait" runs, with 5 still among its words.
    if (w.size() >= 2) {
        if (auto it = commands_.find(cmd + " " + w[1]); it != commands_.end())
            return it->second(*this, w, error);
    }
    if (auto it = commands_.find(cmd); it != commands_.end()) return it->second(*this, w, error);
    error = "unknown command \"" + cmd + "\" (try help)";
    return false;
}

std::string ScenarioRunner::PrintUsage() const {
    // Every "print X" registered, the core ones first.
    std::string usage = "usage: print prefs|ui|log|scene";
    // The core names are skipped because the text already starts with them. "print " is six
    // characters long, so "print inventory" adds "|inventory"; the additions are in sorted order.
    for (const auto& [key, command] : commands_)
        if (key.starts_with("print ") && key != "print prefs" && key != "print ui" && key != "print log" &&
            key != "print scene")
            usage += "|" + key.substr(6);
    return usage;
}

}  // namespace castaway
