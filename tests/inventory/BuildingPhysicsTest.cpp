#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Terrain.h"
#include "platform/survival/BuildingPiece.h"
#include "platform/survival/BuildingPlacer.h"
#include "platform/survival/BuildingRaycast.h"
#include "platform/survival/FirstPersonController.h"
#include "tests/inventory/CraftingWorld.h"

namespace {

using crafttest::CraftingWorld;
using engine::Object;
using engine::Vec3;
using survival::BuildingPiece;

// The crafting test scene (the real player on a ground box whose top is y = 0, at the origin
// looking along +z) with the game's own piece templates.
class BuildingPhysics : public ::testing::Test {
protected:
    // A new start of the scene, for one more case of a table.
    void Fresh() {
        world_.reset();
        world_.emplace();
    }
    BuildingPiece* Template(const std::string& name) {
        Object* root = w.e().prefabs().Get(name);
        return root ? root->Get<BuildingPiece>() : nullptr;
    }
    BuildingPiece* Build(const std::string& name, Vec3 at, float heading = 0) {
        BuildingPiece* tmpl = Template(name);
        EXPECT_NE(tmpl, nullptr) << name;
        return tmpl ? survival::BuildingPlacer::Place(w.e(), *tmpl, at, heading) : nullptr;
    }
    Object* player() { return w.e().FindByPath("/Player"); }
    survival::FirstPersonController& body() { return *player()->Get<survival::FirstPersonController>(); }
    survival::BuildingPlacer& builder() { return *w.Find<survival::BuildingPlacer>(); }
    Object* camera() { return w.At("LookRoot/WorldCamera"); }
    engine::Input& input() { return engine::Input::Of(w.e()); }
    void Run(double seconds) {
        for (long i = 0, n = std::lround(seconds * 60); i < n; ++i) w.e().Step(1.0f / 60);
    }

    std::optional<CraftingWorld> world_{std::in_place};
    CraftingWorld& w = *world_;
};

TEST_F(BuildingPhysics, theViewRayLandsThePieceOnTerrainSceneryOrGround) {
    struct Case {
        const char* name;
        std::function<Object*(engine::Engine&)> scenery;  // null: the bare ground
        float height;                                     // of the surface the ray meets
    };
    const Case cases[] = {
        {"ground", nullptr, 0},
        {"rock",
         [](engine::Engine& e) {
             Object* rock = e.CreateObject("Rock");
             rock->localPosition = {0, 0.25f, 1.5f};
             rock->Add<physics::BoxCollider>()->size = {2, 0.5f, 2};
             return rock;
         },
         0.5f},
        {"terrain",
         [](engine::Engine& e) {
             Object* hill = e.CreateObject("Hill");
             hill->localPosition = {-5, 0, 0.8f};
             auto* t = hill->Add<physics::Terrain>();
             t->size = {10, 1, 10};
             EXPECT_TRUE(t->SetHeights(2, 2, {0.5f, 0.5f, 0.5f, 0.5f}));
             return hill;
         },
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Object* scenery = c.scenery ? c.scenery(w.e()) : w.e().FindByPath("/Ground");
        w.player().SelectedBuildable.Set(Template("Floor_Wood"));
        // Looking down at 45 degrees from eyes that are inside the player's own capsule.
        camera()->SetEulerAngles({45, 0, 0});
        const Vec3 eye = camera()->Position();
        const Vec3 expected{eye.x, c.height, eye.z + (eye.y - c.height)};
        const Vec3 spot = builder().FindPlacement();
        EXPECT_NEAR(spot.x, expected.x, 1e-3f);
        EXPECT_NEAR(spot.y, expected.y, 1e-3f);
        EXPECT_NEAR(spot.z, expected.z, 1e-3f);

        ASSERT_TRUE(builder().PlaceObject());
        BuildingPiece* floor = builder().LastPlaced();
        EXPECT_NEAR(floor->owner()->Position().y, c.height, 1e-3f);
        std::vector<survival::BuildingHit> supports;
        ASSERT_TRUE(floor->HasSupport(supports));
        EXPECT_EQ(supports.front().object, scenery);
        EXPECT_EQ(supports.front().piece, nullptr);
    }
}

TEST_F(BuildingPhysics, thePlayerHoldsNothingUp) {
    // Just above the player's head, where the support probe meets the top of its capsule.
    const float head = player()->Position().y + player()->Get<physics::CharacterController>()->height;
    BuildingPiece* floor = Build("Floor_Wood", {0, head + 0.1f, 0});
    ASSERT_NE(floor, nullptr);
    EXPECT_FALSE(floor->HasSupport());
    EXPECT_EQ(floor->AttachedTo(), nullptr);
}

TEST_F(BuildingPhysics, thePreviewNeitherBlocksNorIsMetByRays) {
    w.player().SelectedBuildable.Set(Template("Wall_Wood"));
    w.e().Step();
    BuildingPiece* preview = builder().Preview();
    ASSERT_NE(preview, nullptr);
    std::vector<engine::Collider*> colliders;
    preview->owner()->GetAllBelow<engine::Collider>(colliders);
    EXPECT_TRUE(colliders.empty());
    const Vec3 at = preview->owner()->Position();
    survival::BuildingHit hit;
    ASSERT_TRUE(survival::BuildingRaycast::First(w.e(), at + Vec3{0, 2, 0}, {0, -1, 0}, 5, hit));
    EXPECT_EQ(hit.object, w.e().FindByPath("/Ground"));
}

TEST_F(BuildingPhysics, aPlacedFloorCarriesThePlayer) {
    ASSERT_NE(Build("Floor_Wood", {0, 1, 4}), nullptr);  // hovering: only its collider holds it up
    body().Teleport(0, 2.5f, 4);
    Run(1.5);
    EXPECT_TRUE(body().isGrounded());
    const float skin = player()->Get<physics::CharacterController>()->skinWidth;
    EXPECT_NEAR(player()->Position().y, 1.2f + skin, 0.02f);
}

TEST_F(BuildingPhysics, wallsStopThePlayerAndOpeningsLetThemThrough) {
    // The player walks along +z for two seconds from the origin, where it would get past z = 6.
    struct Case {
        const char* piece;
        Vec3 at;
        float heading;
        float blockedAt;  // the face that stops the player; 0: nothing does
    };
    const Case cases[] = {
        {"Wall_Wood", {0, 0, 2}, 0, 1.9f},
        {"Window Frame_Wood", {0, 0, 2}, 0, 1.9f},
        {"Doorway_Wood", {0, 0, 2}, 0, 0},
        {"Building", {0, 0, 4}, 180, 5.9f},  // in through the hut's door, up to its back wall
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        Fresh();
        ASSERT_NE(Build(c.piece, c.at, c.heading), nullptr);
        input().SetAxis("Vertical", 1);
        Run(2);
        input().SetAxis("Vertical", 0);
        const float z = player()->Position().z;
        const float radius = player()->Get<physics::CharacterController>()->radius;
        if (c.blockedAt > 0) {
            EXPECT_LT(z, c.blockedAt - radius + 0.01f);
            EXPECT_GT(z, c.blockedAt - radius - 0.2f);  // walked up to it
        } else {
            EXPECT_GT(z, 6);
        }
    }
}

TEST_F(BuildingPhysics, aPlacedLadderIsClimbed) {
    ASSERT_NE(Build("Ladder_Wood", {0, 0, 1}), nullptr);
    input().SetAxis("Vertical", 1);
    Run(0.5);
    EXPECT_TRUE(body().isClimbing());
    Run(0.6);
    EXPECT_GT(player()->Position().y, 1.0f);
    EXPECT_LT(player()->Position().z, 1 - 0.05f);  // on the board's face, not through it
}

}  // namespace
