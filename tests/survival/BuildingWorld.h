#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/survival/BuildingGroup.h"
#include "platform/survival/BuildingPiece.h"
#include "platform/survival/BuildingPlacer.h"
#include "platform/survival/BuildingRecorder.h"
#include "platform/survival/CraftingBuildingTypes.h"
#include "tests/support/TempFolder.h"

namespace buildingtest {

// Notes the name of every piece a building group reports.
class NameRecorder : public survival::BuildingRecorder {
public:
    static constexpr std::string_view TypeName = "NameRecorder";
    static void Reflect(engine::TypeBuilder<NameRecorder>&) {}
    std::vector<std::string> names;
    void SaveItemInList(engine::Object* piece) override { names.push_back(piece ? piece->name : "(none)"); }
};

// A scene whose ground is a box with its top at y = 0, with a floor (3 x 0.2 x 3) and a wall
// (3 x 3 x 0.2) template, both standing on their own origin and solid where their box is, so
// that a wall placed on a floor's top rests on it.
class BuildingWorld : public ::testing::Test {
protected:
    BuildingWorld() : content("castaway-building"), e(engine::EngineOptions{.contentDir = content.path()}) {
        physics::RegisterPhysicsTypes(e.registry);
        survival::RegisterCraftingBuildingTypes(e.registry);
        e.registry.Add<NameRecorder>();
        content.Write("scenes/build.json", R"({"scenes": ["yard"]})");
        content.Write("scenes/yard.json",
                      R"({"objects": [{"name": "Saver", "components": [{"type": "NameRecorder"}]},
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]}]})");
        content.Write("prefabs/Floor_Wood.json", R"({"name": "Floor_Wood", "components": [
            {"type": "BuildingPiece", "m_Name": "Floor", "m_BoundsCenter": [0, 0.1, 0], "m_BoundsSize": [3, 0.2, 3]},
            {"type": "BoxCollider", "center": [0, 0.1, 0], "size": [3, 0.2, 3]}]})");
        content.Write("prefabs/Wall_Wood.json", R"({"name": "Wall_Wood", "components": [
            {"type": "BuildingPiece", "m_Name": "Wall", "m_BoundsCenter": [0, 1.5, 0], "m_BoundsSize": [3, 3, 0.2]},
            {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [3, 3, 0.2]}]})");
        e.log.StartCapture();
        EXPECT_TRUE(e.scenes().LoadBuildList());
        EXPECT_TRUE(e.scenes().LoadSceneNow("yard"));
    }

    survival::BuildingPiece* Template(const std::string& name) {
        engine::Object* root = e.prefabs().Get(name);
        return root ? root->Get<survival::BuildingPiece>() : nullptr;
    }
    survival::BuildingPiece* Place(const std::string& name, engine::Vec3 at, float heading = 0) {
        return survival::BuildingPlacer::Place(e, *Template(name), at, heading);
    }
    engine::Object* Ground() { return e.FindByPath("/Ground"); }
    std::vector<std::string>& Recorded() { return e.FindOfType<NameRecorder>()->names; }

    testsupport::TempFolder content;
    engine::Engine e;
};

}  // namespace buildingtest
