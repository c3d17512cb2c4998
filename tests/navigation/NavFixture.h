#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/StaticGeometry.h"
#include "tests/support/TempFolder.h"

namespace navtest {

using engine::Vec3;
using navigation::NavAgent;
using navigation::NavMeshHit;
using navigation::NavMeshPath;
using navigation::NavMeshPathStatus;
using navigation::NavMeshSettings;
using physics::TriangleSoup;

// --- triangle soups the tests walk on ---

// A triangle whose (b-a)x(c-a) points along `facing`, the way the collected geometry winds.
inline void AddTriangle(TriangleSoup& soup, Vec3 a, Vec3 b, Vec3 c, Vec3 facing) {
    if (Vec3::Dot(Vec3::Cross(b - a, c - a), facing) < 0) std::swap(b, c);
    int base = static_cast<int>(soup.vertices.size());
    soup.vertices.insert(soup.vertices.end(), {a, b, c});
    soup.indices.insert(soup.indices.end(), {base, base + 1, base + 2});
}

// A level floor from (x0, z0) to (x1, z1) at height y, facing up.
inline void AddFloor(TriangleSoup& soup, float x0, float z0, float x1, float z1, float y = 0) {
    Vec3 a{x0, y, z0}, b{x1, y, z0}, c{x1, y, z1}, d{x0, y, z1};
    AddTriangle(soup, a, b, c, {0, 1, 0});
    AddTriangle(soup, a, c, d, {0, 1, 0});
}

// A closed box, faces outward: an obstacle standing on the floor.
inline void AddBox(TriangleSoup& soup, Vec3 lo, Vec3 hi) {
    Vec3 centre = (lo + hi) * 0.5f;
    Vec3 p[8];
    for (int i = 0; i < 8; ++i) p[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (auto& f : faces) {
        Vec3 mid = (p[f[0]] + p[f[1]] + p[f[2]] + p[f[3]]) * 0.25f;
        AddTriangle(soup, p[f[0]], p[f[1]], p[f[2]], mid - centre);
        AddTriangle(soup, p[f[0]], p[f[2]], p[f[3]], mid - centre);
    }
}

// A 40 by 40 floor round the origin with a wall across the middle: x from -0.5 to 0.5,
// z from -8 to 8, so walking from x = -10 to x = 10 along z = 0 means going round it.
inline TriangleSoup FloorWithWall() {
    TriangleSoup soup;
    AddFloor(soup, -20, -20, 20, 20);
    AddBox(soup, {-0.5f, 0, -8}, {0.5f, 3, 8});
    return soup;
}

inline float PathLength(const std::vector<Vec3>& corners) {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) length += Vec3::Distance(corners[i - 1], corners[i]);
    return length;
}

inline float Horizontal(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Asks, as it is switched on, whether the agent beside it stands on the mesh: what an NPC's
// behaviour does before the agent's own activation hook has run.
class MeshAsker : public engine::Component {
public:
    static constexpr std::string_view TypeName = "MeshAsker";
    static void Reflect(engine::TypeBuilder<MeshAsker>&) {}
    void OnEnable() override {
        if (auto* agent = object().Get<NavAgent>()) onMesh = agent->isOnNavMesh();
    }
    bool onMesh = false;
};

// An engine with the navigation (and physics) types; tests hand the navigation their own
// triangles or load a scene.
class NavTest : public ::testing::Test {
protected:
    NavTest() : engine(engine::EngineOptions{.contentDir = content.path()}) {
        physics::RegisterPhysicsTypes(engine.registry);
        navigation::RegisterNavigationTypes(engine.registry);
        engine.log.StartCapture();
    }

    navigation::NavigationWorld& world() { return navigation::NavigationWorld::Of(engine); }

    bool Walkable(const TriangleSoup& soup, NavMeshSettings settings = {}) {
        return world().BuildFrom(soup, settings);
    }

    // An agent on a new object at `at`.
    NavAgent* Agent(Vec3 at, const std::string& name = "Walker") {
        engine::Object* o = engine.CreateObject(name);
        o->SetPosition(at);
        return o->Add<NavAgent>();
    }

    // Frames of 1/60 s until `done` holds or `seconds` have passed; whether it held.
    template <class F>
    bool RunUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            engine.Step(1.0f / 60.0f);
        }
        return done();
    }

    bool Load(const std::string& json) {
        content.Write("scenes/build.json", R"({"scenes": ["test", "other"]})");
        content.Write("scenes/test.json", json);
        content.Write("scenes/other.json", R"({"objects": []})");
        return engine.scenes().LoadBuildList() && engine.scenes().LoadSceneNow("test");
    }

    testsupport::TempFolder content{"castaway-navigation"};
    engine::Engine engine;
};

}  // namespace navtest
