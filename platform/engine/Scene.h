#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"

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
    Signal<AsyncOperation&> completed;

private:
    friend class SceneSwitcher;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    std::string sceneName_;
};

// A scene whose objects are all built but none switched on yet, announced before it replaces
// the active one, so work it needs (its navigation mesh, say) can start on another thread
// while the loading screen is still up. The switch waits until every gate reads done.
struct PendingScene {
    const std::string& name;
    const nlohmann::json& settings;
    const std::vector<std::unique_ptr<Object>>& roots;
    // Each is asked once a frame whether its work is done; with `wait` true it finishes the work
    // before answering (always true).
    std::vector<std::function<bool(bool wait)>> gates;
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

    Signal<Scene&, Scene&> activeSceneChanged;  // (previous, new)
    Signal<Scene&> sceneLoaded;
    // Raised when a scene's objects are built, before any is switched on (see PendingScene).
    Signal<PendingScene&> sceneBuilt;
    // Front-ends on the real clock set it: a background load then waits out its scene's gates
    // over frames, the loading screen moving meanwhile. Otherwise (the simulated clock) the
    // switch waits for them at once, so a run takes the same frames every time.
    bool waitForGatesOverFrames = false;
    // Raised just before a scene is replaced, while all of it still stands.
    Signal<Scene&> sceneLeaving;

    // End-of-frame work: advances background loads and performs a pending switch.
    void EndOfFrame();

private:
    struct Load;
    std::unique_ptr<Load> Prepare(std::string_view name);
    bool Activate(Load& load);
    // Announces a built scene once; true when its gates are all done (`wait`: finish them now).
    bool GatesDone(Load& load, bool wait);
    bool SwitchNow(Load& load);

    Engine& engine_;
    std::vector<std::string> buildList_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> survivors_;
    std::unique_ptr<Load> pending_;
    std::vector<std::pair<std::unique_ptr<Load>, std::shared_ptr<AsyncOperation>>> async_;
};

}  // namespace engine
