/*
 * Gives character tests a ready engine over a temporary content folder. A test passes scene JSON
 * to the loader, drives the engine through simulated input and time, then looks objects up by path
 * and compares vectors within a tolerance. Types are registered before a scene is loaded, so the
 * components named in its JSON can be created.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "characters/CharacterTypes.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/physics/PhysicsTypes.h"
#include "tests/support/TempFolder.h"

namespace chartest {

using engine::Object;
using engine::Vec3;

// An engine with the physics and character types, over a content folder the test writes
// its one scene into.
class CharacterTest : public ::testing::Test {
protected:
    CharacterTest() : engine(engine::EngineOptions{.contentDir = content.path()}) {
        physics::RegisterPhysicsTypes(engine.registry);
        castaway::RegisterCharacterTypes(engine.registry);
        engine.log.StartCapture();
    }

    bool Load(const std::string& json) {
        content.Write("scenes/build.json", R"({"scenes": ["test"]})");
        content.Write("scenes/test.json", json);
        return engine.scenes().LoadBuildList() && engine.scenes().LoadSceneNow("test");
    }
    Object* At(const char* path) { return engine.FindByPath(path); }
    engine::Input& input() { return engine::Input::Of(engine); }
    void RunSeconds(double s) { engine.RunSeconds(s); }

    // Must stay declared before engine: members are initialised in declaration order, and the
    // engine's options take this folder's path.
    testsupport::TempFolder content{"castaway-characters"};
    engine::Engine engine;
};

inline void ExpectNear(Vec3 got, Vec3 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << "x";
    EXPECT_NEAR(got.y, want.y, tolerance) << "y";
    EXPECT_NEAR(got.z, want.z, tolerance) << "z";
}

}  // namespace chartest
