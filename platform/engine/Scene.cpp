/*
 * Moves the game from one scene to the next: at the end of a frame, over several frames, or at
 * once. A request looks its name up in the build list and parses the file straight away, so a bad
 * request fails before it is queued; the objects are built later, through the builder's Step.
 * EndOfFrame drives the queued work: a pending switch comes first, otherwise the front background
 * load advances. Each path ends in Activate, which tears down the old scene before it switches on
 * the new one's objects.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Engine.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/SceneBuilder.h"

namespace engine {

struct SceneSwitcher::Load {
    std::string name;
    int buildIndex = -1;
    std::filesystem::path file;
    std::unique_ptr<SceneBuilder> builder;
    bool announced = false;
    // Filled by the sceneBuilt handlers; a gate that has answered true is removed and not asked
    // again.
    std::vector<std::function<bool(bool)>> gates;
};

SceneSwitcher::SceneSwitcher(Engine& engine) : engine_(engine) {
    active_ = std::make_unique<Scene>();
    active_->name = "Untitled";
    active_->live_ = true;
    survivors_ = std::make_unique<Scene>();
    survivors_->name = "KeptAcrossScenes";
    survivors_->live_ = true;
}

// Dropping a load destroys its builder, which gives unfinished objects back to the engine, so the
// engine must still be whole here. Operations that callers still hold get no completed signal.
SceneSwitcher::~SceneSwitcher() {
    pending_.reset();
    async_.clear();
}

bool SceneSwitcher::LoadBuildList() {
    auto path = engine_.contentDir() / "scenes" / "build.json";
    nlohmann::json doc;
    std::string error;
    if (!SceneBuilder::ReadJsonFile(path.string(), doc, error)) {
        engine_.log.Error(error);
        return false;
    }
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        engine_.log.Error(path.string() + ": expected {\"scenes\": [names in build order]}");
        return false;
    }
    // Collected aside, so that a bad entry halfway leaves the earlier build list as it was.
    std::vector<std::string> names;
    for (auto& n : doc["scenes"]) {
        if (!n.is_string() || !PrefabLibrary::IsSafeName(n.get<std::string>())) {
            engine_.log.Error(path.string() + ": " + JsonText(n) + " is not a scene name");
            return false;
        }
        names.push_back(n.get<std::string>());
    }
    buildList_ = std::move(names);
    return true;
}

int SceneSwitcher::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string SceneSwitcher::NameOfBuildIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(buildList_.size())) return {};
    return buildList_[static_cast<std::size_t>(index)];
}

std::filesystem::path SceneSwitcher::FileOf(std::string_view name) const {
    return engine_.contentDir() / "scenes" / (std::string(name) + ".json");
}

std::unique_ptr<SceneSwitcher::Load> SceneSwitcher::Prepare(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        engine_.log.Error("Scene '" + std::string(name) +
                          "' couldn't be loaded because it has not been added to the build list");
        return nullptr;
    }
    auto load = std::make_unique<Load>();
    load->name = std::string(name);
    load->buildIndex = index;
    load->file = FileOf(name);
    nlohmann::json doc;
    std::string error, text;
    if (!SceneBuilder::ReadJsonFile(load->file.string(), doc, error, &text)) {
        engine_.log.Error("Scene '" + load->name + "' couldn't be loaded: " + error);
        return nullptr;
    }
    load->builder = std::make_unique<SceneBuilder>(engine_, load->file.string(), std::move(doc),
                                                   SceneBuilder::Mode::Scene, std::move(text));
    return load;
}

bool SceneSwitcher::LoadScene(std::string_view name) {
    auto load = Prepare(name);
    if (!load) return false;
    // A later request in the same frame replaces this one; a request that fails in Prepare leaves
    // it standing.
    pending_ = std::move(load);
    return true;
}

bool SceneSwitcher::LoadScene(int buildIndex) {
    std::string name = NameOfBuildIndex(buildIndex);
    if (name.empty()) {
        engine_.log.Error("Scene with build index " + std::to_string(buildIndex) +
                          " couldn't be loaded because it is not in the build list");
        return false;
    }
    return LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneSwitcher::LoadSceneAsync(std::string_view name) {
    auto load = Prepare(name);
    if (!load) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = load->name;
    // Loads queue up and only the front one is built, so a second operation stays at progress 0
    // until the first is done.
    async_.emplace_back(std::move(load), op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneSwitcher::LoadSceneAsync(int buildIndex) {
    std::string name = NameOfBuildIndex(buildIndex);
    if (name.empty()) {
        engine_.log.Error("Scene with build index " + std::to_string(buildIndex) +
                          " couldn't be loaded because it is not in the build list");
        return nullptr;
    }
    return LoadSceneAsync(name);
}

bool SceneSwitcher::LoadSceneNow(std::string_view name) {
    auto load = Prepare(name);
    if (!load) return false;
    pending_.reset();
    return SwitchNow(*load);
}

bool SceneSwitcher::GatesDone(Load& load, bool wait) {
    if (load.builder->failed()) return true;  // Activate reports it
    if (!load.announced) {
        load.announced = true;
        // This holds references into the load and dies with the block, so only the gates are
        // carried over.
        PendingScene pending{load.name, load.builder->settings(), load.builder->roots(), {}};
        sceneBuilt.Raise(pending);
        load.gates = std::move(pending.gates);
    }
    std::erase_if(load.gates, [wait](const std::function<bool(bool)>& gate) { return gate(wait); });
    return load.gates.empty();
}

bool SceneSwitcher::SwitchNow(Load& load) {
    // A budget of 0 builds whatever is left in one go.
    load.builder->Step(0);
    GatesDone(load, true);
    if (!Activate(load)) return false;
    // A switch at once replaces whatever was loading in the background.
    auto cancelled = std::move(async_);
    async_.clear();
    // The list was moved out first: a handler of completed may start a new load, which then lands
    // in the emptied async_ and is neither cancelled nor able to upset this loop.
    for (auto& [l, op] : cancelled) {
        op->failed_ = true;
        op->done_ = true;
        op->completed.Raise(*op);
    }
    return true;
}

bool SceneSwitcher::Activate(Load& load) {
    if (load.builder->failed()) {
        engine_.log.Error("Scene '" + load.name + "' couldn't be loaded: " + load.builder->error());
        return false;
    }
    auto roots = load.builder->TakeRoots();
    auto next = std::make_unique<Scene>();
    next->name = load.name;
    next->buildIndex = load.buildIndex;
    next->file = load.file;
    next->settings = load.builder->settings();

    sceneLeaving.Raise(*active_);
    // The old scene goes first, with its hooks, as a whole.
    for (auto& r : active_->roots_) engine_.Destroy(r.get());
    engine_.DestroyQueued();
    // Kept until the end of this function, because activeSceneChanged hands out a reference to it;
    // handlers must not store that reference.
    std::unique_ptr<Scene> previous = std::move(active_);
    previous->live_ = false;
    active_ = std::move(next);

    for (auto& r : roots) {
        r->scene_ = active_.get();
        active_->roots_.push_back(std::move(r));
    }
    ++engine_.structureVersion_;
    active_->live_ = true;
    engine_.time.timeSinceLevelLoad = 0;
    // Switching a root on may add or remove roots, so the loop runs over a copy of the list.
    std::vector<Object*> snapshot;
    for (auto& r : active_->roots_) snapshot.push_back(r.get());
    for (Object* r : snapshot) r->RefreshActivation();

    activeSceneChanged.Raise(*previous, *active_);
    sceneLoaded.Raise(*active_);
    engine_.log.Info("Scene '" + active_->name + "' loaded");
    return true;
}

void SceneSwitcher::EndOfFrame() {
    if (pending_) {
        // Moved out first, so that a LoadScene called during the switch stays in pending_ for the
        // next frame.
        auto load = std::move(pending_);
        SwitchNow(*load);
        return;
    }
    if (async_.empty()) return;
    auto& [load, op] = async_.front();
    if (!load->builder->Step(engine_.options().asyncObjectsPerFrame)) {
        // Building fills the first nine tenths: a builder progress of 0.5 shows as 0.45.
        op->progress_ = 0.9f * load->builder->progress();
        return;
    }
    op->progress_ = 0.9f;
    if (!GatesDone(*load, !waitForGatesOverFrames)) return;
    // Activate raises signals whose handlers may queue loads and reallocate async_, so the entry
    // is taken out before it runs.
    auto keepLoad = std::move(load);
    auto keepOp = op;
    async_.erase(async_.begin());
    if (Activate(*keepLoad)) {
        keepOp->progress_ = 1.0f;
    } else {
        keepOp->failed_ = true;
    }
    // Set on failure too, so a waiter must also look at failed().
    keepOp->done_ = true;
    keepOp->completed.Raise(*keepOp);
}

}  // namespace engine
