#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace engine {

class Engine;
class SceneBuilder;

// A loaded scene: its root objects and the settings block of its file.
class Scene {
public:
    std::string name;
    int buildIndex = -1;
    std::filesystem::path file;
    nlohmann::json settings = nlohmann::json::object();

    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    bool isLive() const { return live_; }

private:
    friend class Engine;
    friend class Object;
    friend class SceneSwitcher;
    std::vector<std::unique_ptr<Object>> roots_;
    bool live_ = false;  // its objects take part in the game (active scene or survivors)
};

// A background scene load. Progress goes from 0 to 0.9 while the objects are built and
// reaches 1 when the scene has replaced the active one.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return sceneName_; }
    Event<AsyncOperation&> completed;

private:
    friend class SceneSwitcher;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    std::string sceneName_;
};

class SceneSwitcher {
public:
    explicit SceneSwitcher(Engine& engine);
    ~SceneSwitcher();

    // Reads content/scenes/build.json: the ordered list of scene names. False (and an error
    // line) when it is missing or malformed.
    bool LoadBuildList();
    const std::vector<std::string>& buildList() const { return buildList_; }
    int BuildIndexOf(std::string_view name) const;
    std::string NameOfBuildIndex(int index) const;
    std::filesystem::path FileOf(std::string_view name) const;

    Scene& activeScene() { return *active_; }
    Scene& survivors() { return *survivors_; }

    // Replaces the active scene at the end of this frame, cancelling background loads under
    // way. False (and an error line) when no such scene is in the build list or its file
    // cannot be read.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Replaces the active scene over the next frames; null (and an error line) as above.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Loads and activates at once, outside a frame: start-up, tests and the console.
    // Like a switch at the end of a frame, it cancels background loads that were under way.
    bool LoadSceneNow(std::string_view name);

    bool HasPendingLoad() const { return pending_ != nullptr || !async_.empty(); }

    Event<Scene&, Scene&> activeSceneChanged;  // (previous, new)
    Event<Scene&> sceneLoaded;
    // Raised just before a scene is replaced, while all of it still stands.
    Event<Scene&> sceneLeaving;

    // End-of-frame work: advances background loads and performs a pending switch.
    void EndOfFrame();

private:
    struct Load;
    std::unique_ptr<Load> Prepare(std::string_view name);
    bool Activate(Load& load);
    bool SwitchNow(Load& load);

    Engine& engine_;
    std::vector<std::string> buildList_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> survivors_;
    std::unique_ptr<Load> pending_;
    std::vector<std::pair<std::unique_ptr<Load>, std::shared_ptr<AsyncOperation>>> async_;
};

}  // namespace engine
