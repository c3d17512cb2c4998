#include "platform/navigation/NavigationWorld.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshInternal.h"
#include "platform/physics/StaticGeometry.h"

namespace navigation {

namespace {

// The crowd's corridors hold 256 polygons; a longer route is followed in pieces, the crowd
// re-planning as it nears the end of one.
constexpr int kMaxRoutePolys = 250;
constexpr int kMaxCorners = 256;
// Within this of the stopping distance the agent counts as arrived; it sets off again only
// when pushed this much further away, so it does not twitch at the goal.
constexpr float kArriveSlack = 0.05f;
constexpr float kRearmSlack = 0.25f;
// An object moved by more than this since we placed it was moved by someone else.
constexpr float kMovedSqr = 1e-6f;

struct Slot {
    std::unique_ptr<NavigationWorld> world;
};

engine::Vec3 ToVec(const float* f) { return {f[0], f[1], f[2]}; }

int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

float DistanceSqr(engine::Vec3 a, engine::Vec3 b) {
    engine::Vec3 d = a - b;
    return engine::Vec3::Dot(d, d);
}

bool SameSoup(const physics::TriangleSoup& a, const physics::TriangleSoup& b) {
    return a.vertices == b.vertices && a.indices == b.indices;
}

std::string Where(const NavAgent& agent) { return agent.owner() ? agent.owner()->Path() : std::string("?"); }

std::string Text(engine::Vec3 v) {
    return "(" + engine::FormatNumber(v.x) + ", " + engine::FormatNumber(v.y) + ", " +
           engine::FormatNumber(v.z) + ")";
}

}  // namespace

void NavigationWorld::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }

NavigationWorld::NavigationWorld(engine::Engine& engine) : engine_(engine) {
    // The world hears the scene switcher for as long as both stand; the switcher goes before the
    // engine's class-wide state, so the gates of loads under way never point at a dead world.
    sceneChanged_ = engine_.scenes().activeSceneChanged.Connect(
        [this](engine::Scene&, engine::Scene& now) { OnSceneChanged(now); });
    sceneBuilt_ =
        engine_.scenes().sceneBuilt.Connect([this](engine::PendingScene& pending) { OnSceneBuilt(pending); });
}

NavigationWorld::~NavigationWorld() {
    // The crowd refers to the mesh: it goes first.
    crowd_.reset();
    mesh_.reset();
}

NavigationWorld& NavigationWorld::Of(engine::Engine& engine) {
    auto& slot = engine.Statics<Slot>();
    if (!slot.world) slot.world = std::make_unique<NavigationWorld>(engine);
    return *slot.world;
}

NavigationWorld* NavigationWorld::Find(engine::Engine& engine) { return engine.Statics<Slot>().world.get(); }

// ------------------------------------------------------------------ the mesh

const NavMesh* NavigationWorld::mesh() {
    engine::Scene& active = engine_.scenes().activeScene();
    if (builtFor_ != &active && !AdoptPrepared(active)) BuildFromActiveScene();
    return mesh_.get();
}

bool NavigationWorld::BuildFromActiveScene() {
    engine::Scene& scene = engine_.scenes().activeScene();
    NavMeshSettings settings = NavMeshSettings::FromSceneSettings(scene.settings, engine_.log);
    physics::TriangleSoup soup = physics::CollectStaticGeometry(engine_, settings.layerMask);
    builtFor_ = &scene;
    builtSettings_ = settings;
    bool built = Build(soup, settings, scene.name);
    builtFrom_ = std::move(soup);
    return built;
}

bool NavigationWorld::BuildFrom(const physics::TriangleSoup& soup, const NavMeshSettings& settings) {
    builtFor_ = &engine_.scenes().activeScene();
    builtSettings_ = settings;
    builtFrom_ = soup;
    return Build(soup, settings, builtFor_->name);
}

NavigationWorld::Made NavigationWorld::Make(const physics::TriangleSoup& soup,
                                            const NavMeshSettings& settings,
                                            const std::filesystem::path& cacheFolder) {
    Made made;
    if (soup.indices.empty()) return made;
    const std::string key = cacheFolder.empty() ? std::string() : NavMesh::Key(soup, settings);
    if (!key.empty()) {
        made.mesh = FromCache(cacheFolder, key, settings, made.cacheNote);
        if (made.mesh) {
            made.fromCache = true;
            return made;
        }
    }
    made.built = true;
    made.mesh = NavMesh::Build(soup, settings, made.error);
    if (made.mesh && !key.empty()) ToCache(cacheFolder, key, *made.mesh);
    return made;
}

bool NavigationWorld::Build(const physics::TriangleSoup& soup, const NavMeshSettings& settings,
                            const std::string& sceneName) {
    return Install(Make(soup, settings, cacheFolder_), sceneName);
}

bool NavigationWorld::Install(Made made, const std::string& sceneName) {
    if (!made.cacheNote.empty()) engine_.log.Warning(made.cacheNote);
    if (made.fromCache) {
        ++cacheHits_;
    } else {
        ++buildCount_;
    }
    // A scene with scenery but nothing to walk on is worth a line; one with no scenery
    // (menus, loading screens) is not.
    if (made.built && !made.mesh)
        engine_.log.Warning("No navigation mesh for scene '" + sceneName + "': " + made.error);
    else if (made.built && !made.error.empty())
        engine_.log.Warning("Navigation mesh for scene '" + sceneName + "': " + made.error);
    SetMesh(std::move(made.mesh));
    return mesh_ != nullptr;
}

std::unique_ptr<NavMesh> NavigationWorld::FromCache(const std::filesystem::path& folder,
                                                    const std::string& key, const NavMeshSettings& settings,
                                                    std::string& note) {
    const std::filesystem::path file = folder / (key + ".navmesh");
    std::error_code code;
    if (!std::filesystem::is_regular_file(file, code)) return nullptr;
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto mesh = NavMesh::FromBytes(bytes, settings, error);
    if (!mesh) {
        // A damaged cache entry is only a slower start: build again and replace it.
        note = "Navigation mesh cache " + file.string() + " is not used: " + error;
        std::filesystem::remove(file, code);
    }
    return mesh;
}

void NavigationWorld::ToCache(const std::filesystem::path& folder, const std::string& key,
                              const NavMesh& mesh) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    const std::filesystem::path file = folder / (key + ".navmesh");
    // Each writer has its own part file: a worker and the game thread may write the same key.
    const std::filesystem::path temp =
        folder /
        (key + ".navmesh.part-" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const std::string bytes = mesh.ToBytes();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::filesystem::remove(temp, code);
            return;
        }
    }
    // Whole or not at all: a reader never sees half a mesh.
    std::filesystem::rename(temp, file, code);
    if (code) std::filesystem::remove(temp, code);
}

// ------------------------------------------------------------------ meshes for loading scenes

void NavigationWorld::OnSceneBuilt(engine::PendingScene& pending) {
    Retire();
    // The settings' faults are told once, when the scene becomes the active one.
    engine::Log quiet;
    quiet.enabled = false;
    auto prepared = std::make_unique<Prepared>();
    prepared->sceneName = pending.name;
    prepared->settings = NavMeshSettings::FromSceneSettings(pending.settings, quiet);
    auto soup = std::make_shared<physics::TriangleSoup>(
        physics::CollectStaticGeometry(engine_, pending.roots, prepared->settings.layerMask));
    if (soup->indices.empty()) return;  // nothing to walk on: nothing worth a thread
    prepared->soup = soup;
    // The worker gets copies of everything it reads; it never touches the engine.
    prepared->job = std::async(std::launch::async,
                               [soup, settings = prepared->settings, folder = cacheFolder_, hold = hold_] {
                                   if (hold.valid()) hold.wait();
                                   return Make(*soup, settings, folder);
                               });
    prepared_ = std::move(prepared);
    const Prepared* which = prepared_.get();
    pending.gates.push_back([this, which](bool wait) { return PreparedDone(which, wait); });
}

bool NavigationWorld::PreparedDone(const Prepared* which, bool wait) {
    if (prepared_.get() != which || prepared_->made) return true;
    if (!wait && prepared_->job.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    prepared_->made = prepared_->job.get();
    return true;
}

bool NavigationWorld::AdoptPrepared(const engine::Scene& scene) {
    if (!prepared_ || prepared_->sceneName != scene.name) return false;
    std::unique_ptr<Prepared> prepared = std::move(prepared_);
    Made made = prepared->made ? std::move(*prepared->made) : prepared->job.get();
    builtFor_ = &scene;
    builtSettings_ = prepared->settings;
    builtFrom_ = *prepared->soup;
    ++preparedCount_;
    Install(std::move(made), scene.name);
    return true;
}

void NavigationWorld::Retire() {
    if (prepared_ && prepared_->job.valid()) retired_.push_back(std::move(prepared_->job));
    prepared_.reset();
    std::erase_if(retired_, [](std::future<Made>& job) {
        return job.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
}

void NavigationWorld::Clear() {
    builtFor_ = &engine_.scenes().activeScene();
    builtFrom_ = {};
    SetMesh(nullptr);
}

void NavigationWorld::OnSceneChanged(engine::Scene& scene) {
    // The mesh made while the scene loaded, unless an agent took it already; one made for a
    // load that was given up is dropped.
    if (builtFor_ != &scene) AdoptPrepared(scene);
    Retire();
    NavMeshSettings settings = NavMeshSettings::FromSceneSettings(scene.settings, engine_.log);
    physics::TriangleSoup soup = physics::CollectStaticGeometry(engine_, settings.layerMask);
    // An agent may have asked for the mesh while the scene was still switching its objects
    // on; that mesh stands if it saw all of the scenery.
    if (builtFor_ == &scene && settings == builtSettings_ && SameSoup(soup, builtFrom_)) return;
    builtFor_ = &scene;
    builtSettings_ = settings;
    Build(soup, settings, scene.name);
    builtFrom_ = std::move(soup);
}

void NavigationWorld::SetMesh(std::unique_ptr<NavMesh> mesh) {
    crowd_.reset();
    for (auto& ref : agents_)
        if (ref) ref->rt_.crowdIndex = -1;
    mesh_ = std::move(mesh);
    if (!mesh_) return;
    RebuildCrowd(NextPow2(std::max<int>(32, static_cast<int>(agents_.size()))), MaxAgentRadius(), false);
}

float NavigationWorld::MaxAgentRadius() const {
    float radius = mesh_ ? mesh_->settings().agentRadius : 0.5f;
    for (auto& ref : agents_)
        if (ref) radius = std::max(radius, ref->radius);
    return radius;
}

void NavigationWorld::RebuildCrowd(int capacity, float maxRadius, bool keepVelocity) {
    struct Kept {
        bool placed = false;
        float vel[3] = {0, 0, 0};
    };
    std::erase_if(agents_, [](const engine::Ref<NavAgent>& r) { return !r; });
    std::vector<Kept> kept(agents_.size());
    if (crowd_ && keepVelocity) {
        for (std::size_t i = 0; i < agents_.size(); ++i) {
            int idx = agents_[i]->rt_.crowdIndex;
            if (idx < 0) continue;
            kept[i].placed = true;
            dtVcopy(kept[i].vel, crowd_->getAgent(idx)->vel);
        }
    }
    crowd_.reset();
    for (auto& ref : agents_) ref->rt_.crowdIndex = -1;
    crowdCapacity_ = 0;
    if (!mesh_) return;

    crowd_.reset(dtAllocCrowd());
    maxRadius = std::max(maxRadius, 0.1f);
    if (!crowd_ || !crowd_->init(capacity, maxRadius, &mesh_->detourMesh())) {
        engine_.log.Error("The navigation crowd could not be set up for " + std::to_string(capacity) +
                          " agents");
        crowd_.reset();
        return;
    }
    crowdCapacity_ = capacity;
    crowdMaxRadius_ = maxRadius;

    // Steering qualities 1 to 3 of the agents' obstacleAvoidanceType.
    dtObstacleAvoidanceParams params = *crowd_->getObstacleAvoidanceParams(0);
    params.velBias = 0.5f;
    params.adaptiveDivs = 5;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(0, &params);
    params.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(1, &params);
    params.adaptiveDivs = 7;
    params.adaptiveRings = 3;
    params.adaptiveDepth = 3;
    crowd_->setObstacleAvoidanceParams(2, &params);

    for (std::size_t i = 0; i < agents_.size(); ++i) {
        NavAgent& agent = *agents_[i];
        const bool going = agent.rt_.hasDestination;
        const engine::Vec3 goal = agent.rt_.requested;
        if (!Place(agent, nullptr, !keepVelocity || !kept[i].placed)) {
            ResetPath(agent);
            agent.rt_.writtenPosition = agent.object().Position();
            continue;
        }
        if (going) Route(agent, goal);
        if (kept[i].placed) dtVcopy(crowd_->getEditableAgent(agent.rt_.crowdIndex)->vel, kept[i].vel);
    }
}

// ------------------------------------------------------------------ agents

int NavigationWorld::agentCount() const {
    return static_cast<int>(
        std::count_if(agents_.begin(), agents_.end(), [](const auto& r) { return bool(r); }));
}

bool NavigationWorld::IsEnabled(const NavAgent& agent) const {
    return std::any_of(agents_.begin(), agents_.end(), [&](const auto& r) { return r.get() == &agent; });
}

void NavigationWorld::Enable(NavAgent& agent) {
    if (IsEnabled(agent)) return;
    // Building the mesh here, not only at the scene's announcement, lets the behaviour beside
    // an agent ask whether it stands on the mesh while the scene switches its objects on.
    mesh();
    agent.rt_ = {};
    agents_.emplace_back(&agent);
    if (!crowd_ || !Place(agent, nullptr, true)) agent.rt_.writtenPosition = agent.object().Position();
}

void NavigationWorld::Disable(NavAgent& agent) {
    RemoveFromCrowd(agent);
    std::erase_if(agents_, [&](const engine::Ref<NavAgent>& r) { return !r || r.get() == &agent; });
    agent.rt_ = {};
}

void NavigationWorld::RemoveFromCrowd(NavAgent& agent) {
    if (crowd_ && agent.rt_.crowdIndex >= 0) crowd_->removeAgent(agent.rt_.crowdIndex);
    agent.rt_.crowdIndex = -1;
}

engine::Vec3 NavigationWorld::FeetOf(const NavAgent& agent) const {
    return agent.object().Position() - engine::Vec3{0, agent.baseOffset, 0};
}

namespace {

dtCrowdAgentParams ParamsOf(const NavAgent& agent) {
    dtCrowdAgentParams p{};
    p.radius = std::max(agent.radius, 0.01f);
    p.height = std::max(agent.height, 0.01f);
    p.maxAcceleration = std::max(agent.acceleration, 0.0f);
    p.maxSpeed = std::max(agent.speed, 0.0f);
    // Avoidance looks at six neighbours at most; a wide query range only fills the proximity
    // grid with agents it never steers round, at a cost that grows with the crowd.
    p.collisionQueryRange = p.radius * 5.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    int quality = std::clamp(agent.obstacleAvoidanceType, 0, 3);
    if (quality > 0) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = static_cast<unsigned char>(quality - 1);
    }
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
}

}  // namespace

bool NavigationWorld::Place(NavAgent& agent, const engine::Vec3* at, bool logFailure) {
    if (!mesh_ || !crowd_) return false;
    const engine::Vec3 feet = at ? *at : FeetOf(agent);
    dtPolyRef ref = 0;
    float pos[3], d2 = 0;
    if (!detail::FindNearest(*mesh_, feet, mesh_->settings().searchExtents, ref, pos, d2)) {
        if (logFailure)
            engine_.log.Warning("NavAgent on '" + Where(agent) +
                                "' is not close enough to the navigation mesh at " + Text(feet));
        return false;
    }
    int idx = agent.rt_.crowdIndex;
    if (idx >= 0) {
        // A jump: what adding the agent afresh would do, keeping its slot and order.
        dtCrowdAgent* ag = crowd_->getEditableAgent(idx);
        crowd_->resetMoveTarget(idx);
        ag->corridor.reset(ref, pos);
        ag->boundary.reset();
        ag->partial = false;
        ag->topologyOptTime = 0;
        ag->targetReplanTime = 0;
        ag->nneis = 0;
        ag->ncorners = 0;
        ag->desiredSpeed = 0;
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->vel, 0, 0, 0);
        dtVcopy(ag->npos, pos);
        ag->state = DT_CROWDAGENT_STATE_WALKING;
    } else {
        int placed = 0;
        for (auto& r : agents_)
            if (r && r->rt_.crowdIndex >= 0) ++placed;
        if (placed >= crowdCapacity_ || agent.radius > crowdMaxRadius_) {
            // A bigger crowd places everyone again, this agent included.
            RebuildCrowd(NextPow2(std::max(placed + 1, crowdCapacity_ * 2)), MaxAgentRadius(), true);
            return agent.rt_.crowdIndex >= 0;
        }
        dtCrowdAgentParams params = ParamsOf(agent);
        idx = crowd_->addAgent(pos, &params);
        if (idx < 0) {
            engine_.log.Warning("NavAgent on '" + Where(agent) + "' could not join the navigation crowd");
            return false;
        }
        agent.rt_.crowdIndex = idx;
        dtVcopy(crowd_->getEditableAgent(idx)->npos, pos);
    }
    agent.rt_.hasDestination = false;
    agent.rt_.arrived = false;
    agent.rt_.status = NavMeshPathStatus::PathInvalid;
    agent.object().SetPosition(ToVec(pos) + engine::Vec3{0, agent.baseOffset, 0});
    agent.rt_.writtenPosition = agent.object().Position();
    return true;
}

bool NavigationWorld::Route(NavAgent& agent, engine::Vec3 target) {
    if (!mesh_ || !crowd_ || agent.rt_.crowdIndex < 0) return false;
    const int idx = agent.rt_.crowdIndex;
    dtCrowdAgent* ag = crowd_->getEditableAgent(idx);
    dtPolyRef endRef = 0;
    float epos[3], d2 = 0;
    if (!detail::FindNearest(*mesh_, target, mesh_->settings().searchExtents, endRef, epos, d2)) return false;
    const dtPolyRef startRef = ag->corridor.getFirstPoly();
    if (!startRef) return false;

    dtPolyRef polys[kMaxRoutePolys];
    int npolys = 0;
    const dtStatus status = mesh_->query().findPath(startRef, endRef, ag->npos, epos, &mesh_->filter(), polys,
                                                    &npolys, kMaxRoutePolys);
    if (dtStatusFailed(status) || npolys == 0) return false;

    // A route cut short by its length or the search budget goes on being planned by the
    // crowd; one that cannot reach the target ends at the nearest reachable point.
    const bool partial = polys[npolys - 1] != endRef;
    const bool unreachable =
        partial && !dtStatusDetail(status, DT_BUFFER_TOO_SMALL) && !dtStatusDetail(status, DT_OUT_OF_NODES);
    float reachable[3];
    dtVcopy(reachable, epos);
    if (partial) mesh_->query().closestPointOnPoly(polys[npolys - 1], epos, reachable, nullptr);

    ag->corridor.setCorridor(reachable, polys, npolys);
    ag->boundary.reset();
    ag->partial = partial;
    ag->targetRef = unreachable ? polys[npolys - 1] : endRef;
    dtVcopy(ag->targetPos, unreachable ? reachable : epos);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;

    agent.rt_.hasDestination = true;
    agent.rt_.requested = target;
    agent.rt_.destination = ToVec(epos);
    agent.rt_.status = unreachable ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    agent.rt_.arrived = false;
    return true;
}

void NavigationWorld::ResetPath(NavAgent& agent) {
    if (crowd_ && agent.rt_.crowdIndex >= 0) crowd_->resetMoveTarget(agent.rt_.crowdIndex);
    agent.rt_.hasDestination = false;
    agent.rt_.arrived = false;
    agent.rt_.status = NavMeshPathStatus::PathInvalid;
}

const dtCrowdAgent* NavigationWorld::CrowdAgent(const NavAgent& agent) const {
    if (!crowd_ || agent.rt_.crowdIndex < 0) return nullptr;
    const dtCrowdAgent* ag = crowd_->getAgent(agent.rt_.crowdIndex);
    return ag && ag->active ? ag : nullptr;
}

float NavigationWorld::RemainingDistance(const NavAgent& agent) const {
    const dtCrowdAgent* ag = CrowdAgent(agent);
    if (!ag || !agent.rt_.hasDestination) return 0;
    const dtPathCorridor& corridor = ag->corridor;
    if (corridor.getPathCount() == 0) return dtVdist(ag->npos, ag->targetPos);
    float corners[kMaxCorners * 3];
    int n = 0;
    if (dtStatusFailed(mesh_->query().findStraightPath(corridor.getPos(), corridor.getTarget(),
                                                       corridor.getPath(), corridor.getPathCount(), corners,
                                                       nullptr, nullptr, &n, kMaxCorners)) ||
        n == 0)
        return dtVdist(ag->npos, corridor.getTarget());
    float length = dtVdist(ag->npos, corners);
    for (std::ptrdiff_t i = 1; i < n; ++i) length += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
    // A truncated list, or a corridor that is only a first piece, still has its last stretch.
    length += dtVdist(&corners[static_cast<std::ptrdiff_t>(n - 1) * 3], ag->targetPos);
    return length;
}

void NavigationWorld::SyncParameters(NavAgent& agent) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.rt_.crowdIndex);
    dtCrowdAgentParams params = ParamsOf(agent);
    float top = params.maxSpeed;
    if (agent.isStopped || !agent.rt_.hasDestination) {
        top = 0;
    } else {
        // Brake in time to halt at the stopping distance, and stay put once there.
        const float stop = std::max(agent.stoppingDistance, 0.0f);
        const float accel = params.maxAcceleration;
        const float braking = accel > 0 ? top * top / (2 * accel) : 0;
        const float straight = dtVdist(ag->npos, ag->targetPos);
        if (straight <= stop + braking + kRearmSlack + kArriveSlack) {
            const float remaining = RemainingDistance(agent);
            if (agent.rt_.arrived)
                agent.rt_.arrived = remaining <= stop + kArriveSlack + kRearmSlack;
            else
                agent.rt_.arrived = remaining <= stop + kArriveSlack;
            if (agent.rt_.arrived)
                top = 0;
            else if (accel > 0)
                top = std::min(top, std::sqrt(2 * accel * std::max(remaining - stop, 0.0f)));
        } else {
            agent.rt_.arrived = false;
        }
    }
    params.maxSpeed = top;
    crowd_->updateAgentParameters(agent.rt_.crowdIndex, &params);
}

void NavigationWorld::WriteBack(NavAgent& agent, float dt) {
    const dtCrowdAgent* ag = CrowdAgent(agent);
    if (!ag) return;
    engine::Object& object = agent.object();
    object.SetPosition(ToVec(ag->npos) + engine::Vec3{0, agent.baseOffset, 0});
    agent.rt_.writtenPosition = object.Position();

    if (!agent.updateRotation || agent.angularSpeed <= 0 || dt <= 0) return;
    const float vx = ag->vel[0], vz = ag->vel[2];
    if (vx * vx + vz * vz < 0.01f) return;  // standing or nearly: keep facing
    constexpr float kDegrees = 57.29577951308232f;
    const engine::Vec3 forward = object.Forward();
    const float current = std::atan2(forward.x, forward.z) * kDegrees;
    const float wanted = std::atan2(vx, vz) * kDegrees;
    float delta = std::remainder(wanted - current, 360.0f);
    const float step = agent.angularSpeed * dt;
    delta = std::clamp(delta, -step, step);
    object.SetRotation(engine::Quat::Euler(0, current + delta, 0));
}

// ------------------------------------------------------------------ the frame

void NavigationWorld::Tick() {
    if (engine_.time.frameCount == tickedFrame_) return;
    tickedFrame_ = engine_.time.frameCount;
    Step(engine_.time.deltaTime);
}

void NavigationWorld::Step(float dt) {
    std::erase_if(agents_, [](const engine::Ref<NavAgent>& r) { return !r; });
    if (!mesh() || !crowd_) return;

    // Snapshot: a placement may rebuild the crowd, which walks the list itself.
    std::vector<NavAgent*> order;
    order.reserve(agents_.size());
    for (auto& r : agents_) order.push_back(r.get());

    for (NavAgent* agent : order) {
        const engine::Vec3 now = agent->object().Position();
        if (DistanceSqr(now, agent->rt_.writtenPosition) > kMovedSqr) {
            // Someone moved the object: the agent goes where it was put, and on to its goal.
            const bool going = agent->rt_.hasDestination;
            const engine::Vec3 goal = agent->rt_.requested;
            const engine::Vec3 feet = FeetOf(*agent);
            if (!Place(*agent, &feet, true)) {
                RemoveFromCrowd(*agent);
                ResetPath(*agent);
                agent->rt_.writtenPosition = now;
                continue;
            }
            if (going) Route(*agent, goal);
        }
    }
    for (NavAgent* agent : order)
        if (agent->rt_.crowdIndex >= 0) SyncParameters(*agent);

    if (dt > 0) crowd_->update(dt, nullptr);

    for (NavAgent* agent : order)
        if (agent->rt_.crowdIndex >= 0) WriteBack(*agent, dt);
}

}  // namespace navigation
