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
    int failures() const { return failures_; }
    std::string Help() const;

    // Command sets beyond the core language (ads, inventory, movement...) register here. The key is
    // one word ("drag") or two ("expect event", "print inventory"); two-word keys are tried first.
    // The handler gets every word of the line and reports a failure through `error`.
    using Command =
        std::function<bool(ScenarioRunner&, const std::vector<std::string>& words, std::string& error)>;
    void AddCommand(const std::string& key, std::string helpLine, Command command);

    engine::Engine& engine() { return engine_; }
    std::ostream& out() { return out_; }
    // Lookups for command handlers: null with `error` set when the thing is not there.
    engine::Object* Need(const std::string& path, std::string& error);
    engine::Component* NeedComponent(const std::string& path, const std::string& type, std::string& error);

    // Seconds per simulated frame for `wait`.
    static constexpr float kFrame = 1.0f / 60.0f;
    // The longest `wait` (and `frames`, at 60 a second): an hour of game time.
    static constexpr int kMaxWaitSeconds = 3600;

private:
    bool Execute(const std::vector<std::string>& w, std::string& error);
    bool Expect(const std::vector<std::string>& w, std::string& error);
    bool Prefs(const std::vector<std::string>& w, std::string& error);
    bool Print(const std::vector<std::string>& w, std::string& error);
    const engine::FieldInfo* NeedField(const std::string& path, const std::string& type,
                                       const std::string& field, engine::Component*& component,
                                       std::string& error);

    engine::Engine& engine_;
    std::ostream& out_;
    bool quit_ = false;
    int failures_ = 0;
    std::map<std::string, Command, std::less<>> commands_;
    std::string PrintUsage() const;
    std::vector<std::string> extraHelp_;
};

}  // namespace castaway
