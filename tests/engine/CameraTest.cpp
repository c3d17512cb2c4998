/*
 * Checks the geometry of camera rays and the choice of the world camera. The ray tests place a
 * camera in code and compare origins and directions with values worked out by hand; the last test
 * loads a scene of competing cameras.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "platform/engine/Camera.h"

namespace enginetest {
namespace {

using engine::Camera;
using engine::Vec3;

class CameraTest : public EngineTest {
protected:
};

// Compares by component with a small tolerance, since rotations leave rounding errors.
void ExpectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST_F(CameraTest, theCentreRayStartsOnTheNearPlaneAndFollowsTheCamerasForward) {
    Object* o = engine.CreateObject("Eye");
    o->localPosition = {1, 2, 3};
    o->SetEulerAngles({0, 90, 0});
    auto* cam = o->Add<Camera>();
    cam->nearClipPlane = 0.5f;
    engine::Ray ray = cam->CenterRay();
    // A yaw of 90° turns forward from +z to +x, so the origin is 1 + 0.5 along x, and GetPoint(2)
    // measures its 2 m from there.
    ExpectNear(ray.direction, {1, 0, 0});
    ExpectNear(ray.origin, {1.5f, 2, 3});
    ExpectNear(ray.GetPoint(2), {3.5f, 2, 3});
}

TEST_F(CameraTest, theTopAndRightEdgesOfThePictureLieHalfTheFieldOfViewAway) {
    auto* cam = engine.CreateObject("Eye")->Add<Camera>();
    cam->fieldOfView = 90;
    cam->aspect = 2;
    engine::Ray top = cam->ViewportPointToRay(0.5f, 1);
    // The field of view is vertical: half of 90° is 45°, or π/4.
    EXPECT_NEAR(std::atan2(top.direction.y, top.direction.z), 3.14159265f / 4, 1e-4f);
    engine::Ray right = cam->ViewportPointToRay(1, 0.5f);
    EXPECT_NEAR(right.direction.x / right.direction.z, 2, 1e-4f);  // tan(45°) × aspect
    // Every slanted ray still starts on the near plane, not at the near distance.
    EXPECT_NEAR(right.origin.z, cam->nearClipPlane, 1e-4f);
}

TEST_F(CameraTest, theWorldCameraIsTheFirstEnabledOneTaggedWorldCameraOnAnActiveObject) {
    ASSERT_TRUE(LoadNow("view", R"json({"objects": [
      {"name": "Hidden", "tag": "WorldCamera", "active": false, "components": [{"type": "Camera"}]},
      {"name": "Off", "tag": "WorldCamera", "components": [{"type": "Camera", "enabled": false}]},
      {"name": "Untagged", "components": [{"type": "Camera"}]},
      {"name": "World", "tag": "WorldCamera", "components": [{"type": "Camera", "farClipPlane": 150}]}
    ]})json"));
    // The two tagged cameras before World fail for one reason each: an inactive object, a disabled
    // component.
    Camera* main = Camera::World(engine);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->object().name, "World");
    EXPECT_FLOAT_EQ(main->farClipPlane, 150);

    engine.FindByPath("/World")->SwitchOn(false);
    // With no candidate left the result is null, so callers need to check it.
    EXPECT_EQ(Camera::World(engine), nullptr);
}

}  // namespace
}  // namespace enginetest
