#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/StaticGeometry.h"

class dtCrowd;
struct dtCrowdAgent;

namespace engine {
class Engine;
class Scene;
struct PendingScene;
}  // namespace engine

namespace navigation {

class NavAgent;

// The navigation of one engine: the active scene's mesh and the crowd that moves its agents.
// Kept in the engine's class-wide state, so engines never share a mesh. The mesh is made from
// the static solid colliders on the scene's layer mask, with the agent of the scene's
// "navigation" settings. A loaded scene's mesh is built (or read from the cache) on a worker
// thread as soon as the scene's objects exist, while the loading screen is still up; the scene
// replaces the active one only when its mesh is ready, so its agents find it from their first
// frame. A world made mid-scene builds on first use, on the game thread.
class NavigationWorld {
public:
    explicit NavigationWorld(engine::Engine& engine);
    ~NavigationWorld();
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // Made on first use; from then on it follows the engine's scene changes.
    static NavigationWorld& Of(engine::Engine& engine);
    static NavigationWorld* Find(engine::Engine& engine);

    engine::Engine& engine() const { return engine_; }

    // The mesh of the active scene, built now if it has not been tried for this scene yet;
    // null for a scene without walkable geometry.
    const NavMesh* mesh();
    // The mesh as it stands, without building.
    const NavMesh* currentMesh() const { return mesh_.get(); }

    // Collects the active scene's static geometry and builds its mesh. False (and a log
    // line) when the scene gives no walkable surface; agents are then off the mesh.
    bool BuildFromActiveScene();
    // Uses these triangles instead of the scene's (tools and tests); kept until the next
    // scene change or rebuild.
    bool BuildFrom(const physics::TriangleSoup& soup, const NavMeshSettings& settings);
    // No mesh: every agent is off it.
    void Clear();
    // How many meshes were built (or tried); the console shows it.
    int buildCount() const { return buildCount_; }

    // Meshes are kept in this folder, named by a key of the geometry and settings they were
    // built from, and taken from there when a scene gives the same again (empty: no cache).
    void SetCacheFolder(std::filesystem::path folder) { cacheFolder_ = std::move(folder); }
    // How many meshes came from the cache instead of being built.
    int cacheHits() const { return cacheHits_; }
    // How many meshes were made on a worker while their scene loaded.
    int preparedCount() const { return preparedCount_; }
    // Worker builds wait for `release` before they start (tests hold a build while frames run).
    void HoldBuilds(std::shared_future<void> release) { hold_ = std::move(release); }

    // Moves every agent once per engine frame; each agent's Update calls it and the first
    // call of a frame does the work.
    void Tick();
    // Moves every agent by `dt` seconds now.
    void Step(float dt);

    int agentCount() const;

private:
    friend class NavAgent;

    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };

    // What making a mesh gave; made on any thread, it touches no engine state.
    struct Made {
        std::unique_ptr<NavMesh> mesh;
        std::string error;      // why there is none, or what was wrong with it
        std::string cacheNote;  // a damaged cache entry that was dropped
        bool fromCache = false;
        bool built = false;  // Recast ran (a walkable soup and no cache entry)
    };
    // A mesh being made for a scene that is still loading.
    struct Prepared {
        std::string sceneName;
        NavMeshSettings settings;
        std::shared_ptr<const physics::TriangleSoup> soup;
        std::future<Made> job;
        std::optional<Made> made;
    };
    static Made Make(const physics::TriangleSoup& soup, const NavMeshSettings& settings,
                     const std::filesystem::path& cacheFolder);
    static std::unique_ptr<NavMesh> FromCache(const std::filesystem::path& folder, const std::string& key,
                                              const NavMeshSettings& settings, std::string& note);
    static void ToCache(const std::filesystem::path& folder, const std::string& key, const NavMesh& mesh);

    void OnSceneBuilt(engine::PendingScene& pending);
    void OnSceneChanged(engine::Scene& scene);
    // The loading scene's gate: whether its mesh is ready (`wait`: until it is).
    bool PreparedDone(const Prepared* which, bool wait);
    // Takes the mesh prepared for `scene`, waiting for it if need be; false when none was.
    bool AdoptPrepared(const engine::Scene& scene);
    void Retire();
    bool Build(const physics::TriangleSoup& soup, const NavMeshSettings& settings,
               const std::string& sceneName);
    bool Install(Made made, const std::string& sceneName);
    void SetMesh(std::unique_ptr<NavMesh> mesh);
    // A new crowd over the current mesh with every agent placed again (and sent on to its
    // destination); `keepVelocity` carries their speed over when only the crowd grows.
    void RebuildCrowd(int capacity, float maxRadius, bool keepVelocity);
    float MaxAgentRadius() const;

    // --- agents ---
    void Enable(NavAgent& agent);
    void Disable(NavAgent& agent);
    bool IsEnabled(const NavAgent& agent) const;
    // Puts the agent on the mesh at the point nearest its object's feet (or `at`); false when
    // there is no such point. Keeps its crowd slot when it has one.
    bool Place(NavAgent& agent, const engine::Vec3* at, bool logFailure);
    void RemoveFromCrowd(NavAgent& agent);
    // Routes the agent to the mesh point nearest `target`; false, changing nothing, when that
    // is not near the mesh or no route starts where the agent stands.
    bool Route(NavAgent& agent, engine::Vec3 target);
    void ResetPath(NavAgent& agent);
    const dtCrowdAgent* CrowdAgent(const NavAgent& agent) const;
    void SyncParameters(NavAgent& agent);
    void WriteBack(NavAgent& agent, float dt);
    float RemainingDistance(const NavAgent& agent) const;
    engine::Vec3 FeetOf(const NavAgent& agent) const;

    engine::Engine& engine_;
    std::unique_ptr<NavMesh> mesh_;
    const engine::Scene* builtFor_ = nullptr;  // the scene the mesh (or the failed try) belongs to
    NavMeshSettings builtSettings_;
    physics::TriangleSoup builtFrom_;  // the triangles it was built from
    int buildCount_ = 0;
    int cacheHits_ = 0;
    int preparedCount_ = 0;
    std::filesystem::path cacheFolder_;
    std::shared_future<void> hold_;
    std::unique_ptr<Prepared> prepared_;
    // Work for loads that were given up; finished before the world goes.
    std::vector<std::future<Made>> retired_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    int crowdCapacity_ = 0;
    float crowdMaxRadius_ = 0;
    std::vector<engine::Ref<NavAgent>> agents_;  // switched on, in the order they were
    long tickedFrame_ = -1;
    engine::Connection sceneChanged_, sceneBuilt_;
};

}  // namespace navigation
