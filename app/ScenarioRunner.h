#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class Engine;
class Object;
struct FieldInfo;
}  // namespace engine

namespace castaway {

// Splits a command line into words; double quotes keep spaces, \" and \\ escape inside
// them, and an unquoted # starts a comment. Nullopt when a quote is left open.
std::optional<std::vector<std::string>> SplitCommand(std::string_view line);

// Runs the scenario language: the commands tests, the console and whole-campaign checks use
// to drive the game as a player or a script would. Each failed command or expectation is
// printed as "FILE:LINE: what went wrong".
class ScenarioRunner {
public:
    ScenarioRunner(engine::Engine& engine, std::ostream& out);

    // Runs one line. True when it succeeded (or was blank or a comment).
    bool RunLine(std::string_view line, std::string_view file = "console", int lineNumber = 0);
    // Runs a whole file; returns the number of failures (a file that cannot be read is one).
    int RunFile(const std::filesystem::path& path);

    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    int failures() const { return failures_; }

    // One row of the command tables (`help`'s and the README's): the command's forms as Markdown
    // code, and what it does.
    struct CommandRow {
        std::string usage;
        std::string text;
    };
    // A README heading and the rows of its command table, in the order they were registered.
    struct Section {
        std::string title;
        std::vector<CommandRow> rows;
    };

    // Every command registers here, the core language's like the sets' (CommandSets.h). The key is
    // one word ("drag") or two ("expect event", "print inventory"); two-word keys are tried first.
    // The handler gets every word of the line and reports a failure through `error`. A key that
    // shares another key's row (the second of "inventory open|close") registers with none. A key
    // registered twice throws std::logic_error naming it.
    using Command =
        std::function<bool(ScenarioRunner&, const std::vector<std::string>& words, std::string& error)>;
    void AddCommand(const std::string& key, std::vector<CommandRow> rows, Command command);
    // The section the commands registered next are documented under.
    void BeginSection(std::string title);
    const std::vector<Section>& sections() const { return sections_; }
    std::vector<std::string> Keys() const;

    // Every command and what it does, for the console.
    std::string Help() const;
    // The README's command tables, one per section under its heading.
    std::string HelpMarkdown() const;
    // The usage of "print": everything it can show.
    std::string PrintUsage() const;

    engine::Engine& engine() { return engine_; }
    std::ostream& out() { return out_; }
    // Lookups for command handlers: null with `error` set when the thing is not there.
    engine::Object* Need(const std::string& path, std::string& error);
    engine::Component* NeedComponent(const std::string& path, const std::string& type, std::string& error);
    const engine::FieldInfo* NeedField(const std::string& path, const std::string& type,
                                       const std::string& field, engine::Component*& component,
                                       std::string& error);

    // Seconds per simulated frame for `wait`.
    static constexpr float kFrame = 1.0f / 60.0f;
    // The longest `wait` (and `frames`, at 60 a second): an hour of game time.
    static constexpr int kMaxWaitSeconds = 3600;

private:
    bool Execute(const std::vector<std::string>& w, std::string& error);

    engine::Engine& engine_;
    std::ostream& out_;
    bool quit_ = false;
    int failures_ = 0;
    std::map<std::string, Command, std::less<>> commands_;
    std::vector<Section> sections_;
    std::size_t section_ = 0;
};

}  // namespace castaway
