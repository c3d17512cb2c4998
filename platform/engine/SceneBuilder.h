#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/FieldCodec.h"

namespace engine {

class Engine;
class Object;

// Builds objects from a scene document ({"objects": [...], "settings": {...}}) or a prefab
// document (one object), a few objects at a time so that a background load can spread the
// work over frames. Errors name the file, the line (when the text is given), the object and the
// field, down to the key inside a nested value.
class SceneBuilder : public LoadContext {
public:
    enum class Mode { Scene, Prefab };

    // The scene format this game reads; a scene says which one it is written in ("format").
    static constexpr int kSceneFormat = 1;

    // `source` is the document's text, for the line numbers of messages.
    SceneBuilder(Engine& engine, std::string fileLabel, nlohmann::json document, Mode mode,
                 std::string source = {});
    ~SceneBuilder() override;

    // Builds up to `budget` more objects (0 or less: all of them), then resolves references
    // once everything exists. True when finished, successfully or not.
    bool Step(int budget);
    float progress() const {
        return total_ == 0 ? 1.0f : static_cast<float>(built_) / static_cast<float>(total_);
    }
    bool finished() const { return finished_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    const nlohmann::json& settings() const { return settings_; }

    // The built roots; the builder keeps nothing afterwards.
    std::vector<std::unique_ptr<Object>> TakeRoots();
    // The built roots, still the builder's.
    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }

    // --- LoadContext ---
    void Defer(std::function<bool(LoadContext&)> resolve) override;
    Object* ResolvePath(std::string_view path) override;
    Object* Prefab(std::string_view name) override;
    void Fail(std::string message) override;
    Engine& engine() override { return engine_; }

    // Reads a whole JSON file; on a syntax error `error` says "file:line:column: what". `text`,
    // when given, keeps the file's text.
    static bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error,
                             std::string* text = nullptr);
    // The same from text in memory; `label` names it in the error ("FILE:LINE:COLUMN: why").
    // Refuses numbers out of range and nesting deeper than the readers can walk.
    static bool ParseJson(const std::string& label, const std::string& text, nlohmann::json& out,
                          std::string& error);
    // The line of `text` (a document that parses) where the value at the JSON pointer `steps`
    // stands: its key's line inside an object. 0 when the text has no such place.
    static int LineOf(const std::string& text, const std::vector<std::string>& steps);

private:
    struct Work {
        const nlohmann::json* node;
        Object* parent;
        std::string pointer;          // where in the document, for messages
        std::vector<std::string> at;  // the same as the steps of a JSON pointer, for lines
    };
    bool BuildOne(const Work& w);
    bool ReadSettings(Object& o, const nlohmann::json& n);
    bool ReadContents(Object& o, const Work& w);
    bool ReadComponent(Object& o, const nlohmann::json& c, const std::string& pointer,
                       std::vector<std::string> at);
    bool ReadFormat();
    void Discard();

    Engine& engine_;
    std::string file_;
    nlohmann::json doc_;
    Mode mode_;
    std::string source_;
    nlohmann::json settings_ = nlohmann::json::object();
    std::vector<Work> stack_;
    std::vector<std::unique_ptr<Object>> roots_;
    struct Deferred {
        std::string location;
        std::vector<std::string> at;
        std::function<bool(LoadContext&)> resolve;
    };
    std::vector<Deferred> deferred_;
    std::string location_;
    std::vector<std::string> at_;  // location_ as pointer steps
    std::string error_;
    int total_ = 0;
    int built_ = 0;
    bool finished_ = false;
    bool started_ = false;
};

}  // namespace engine
