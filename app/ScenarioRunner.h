#pragma once

#include <filesystem>
#include <iosfwd>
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
    static std::string Help();

    // Seconds per simulated frame for `wait`.
    static constexpr float kFrame = 1.0f / 60.0f;

private:
    bool Execute(const std::vector<std::string>& w, std::string& error);
    bool Expect(const std::vector<std::string>& w, std::string& error);
    bool Prefs(const std::vector<std::string>& w, std::string& error);
    bool Print(const std::vector<std::string>& w, std::string& error);
    engine::Object* Need(const std::string& path, std::string& error);
    engine::Component* NeedComponent(const std::string& path, const std::string& type, std::string& error);
    const engine::FieldInfo* NeedField(const std::string& path, const std::string& type, const std::string& field,
                                       engine::Component*& component, std::string& error);

    engine::Engine& engine_;
    std::ostream& out_;
    bool quit_ = false;
    int failures_ = 0;
};

}  // namespace castaway
