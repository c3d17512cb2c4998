#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "OpenOrSkip.h"
#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "app/window/WindowFrontEnd.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"
#include "platform/physics/Terrain.h"
#include "platform/survival/TimeOfDay.h"

namespace castaway::window {
namespace {

using engine::Vec3;

struct Pixel {
    int r = 0, g = 0, b = 0;
    int Sum() const { return r + g + b; }
    int DistanceTo(Pixel o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

// The test island in a hidden 640x360 window, the player put where a test wants to look from.
struct View {
    std::unique_ptr<engine::PrefStore> store = engine::PrefStore::InMemory();
    Game game{CASTAWAY_CONTENT_DIR, *store};
    std::ostringstream out;
    ScenarioRunner runner{game.engine(), out};
    std::unique_ptr<WindowFrontEnd> front;
    std::string why;
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;

    engine::Engine& e() { return game.engine(); }
    bool Open() {
        WindowOptions o;
        o.width = 640;
        o.height = 360;
        o.hidden = true;
        o.mute = true;
        o.frames = 0;
        front = std::make_unique<WindowFrontEnd>(e(), o);
        return front->Open(why);
    }
    bool Run(const std::string& line) { return runner.RunLine(line); }
    float Ground(float x, float z) {
        physics::Terrain* t = physics::Terrain::At(e(), x, z);
        return t ? t->HeightAt(x, z) : 0;
    }
    void Shoot() {
        for (int i = 0; i < 3; ++i) front->Frame(1.0f / 60.0f);
        ASSERT_TRUE(front->ReadPixels(px, w, h));
    }
    // Where a point of the world falls in the picture (rows from the top).
    bool Project(Vec3 p, int& x, int& y) {
        engine::Camera* camera = engine::Camera::World(e());
        if (!camera) return false;
        const engine::Object& eye = camera->object();
        const Vec3 d = p - eye.Position();
        const float z = Vec3::Dot(d, eye.Forward());
        if (z <= 0.1f) return false;
        const float t = std::tan(camera->fieldOfView * 3.14159265f / 360.0f);
        const float nx = Vec3::Dot(d, eye.Right()) / (z * t * camera->aspect),
                    ny = Vec3::Dot(d, eye.Up()) / (z * t);
        x = static_cast<int>((nx + 1) * 0.5f * static_cast<float>(w));
        y = static_cast<int>((1 - ny) * 0.5f * static_cast<float>(h));
        return x >= 0 && y >= 0 && x < w && y < h;
    }
    Pixel At(int x, int y) const {
        const std::uint8_t* p =
            &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) *
                4];
        return {p[0], p[1], p[2]};
    }
    // The mean of a small square around a point, so one pixel's shading does not decide.
    Pixel Around(Vec3 p) {
        int x = 0, y = 0;
        EXPECT_TRUE(Project(p, x, y)) << "the point is outside the picture";
        Pixel s;
        int n = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const Pixel q = At(std::clamp(x + dx, 0, w - 1), std::clamp(y + dy, 0, h - 1));
                s.r += q.r, s.g += q.g, s.b += q.b, ++n;
            }
        return {s.r / n, s.g / n, s.b / n};
    }
};

// A palm put in front of the player shows as its model: where its trunk and its crown stand,
// the picture is no longer the sky or the ground behind them, and they have the trunk's and
// the leaves' colours.
TEST(WorldPicture, aKnownTreeShowsWhereItStands) {
    View v;
    OPEN_OR_SKIP(v);
    ASSERT_TRUE(v.Run("load test-island")) << v.out.str();
    ASSERT_TRUE(v.Run("teleport 6 2.2 -22")) << v.out.str();
    ASSERT_TRUE(v.Run("look 0 8")) << v.out.str();
    engine::Object* eye = &engine::Camera::World(v.e())->object();
    Vec3 at = eye->Position() + Vec3{eye->Forward().x, 0, eye->Forward().z}.Normalized() * 14;
    at.y = v.Ground(at.x, at.z);
    engine::Object* palm = v.e().CreateObject("Known Palm");
    palm->SetPosition(at);
    auto* look = palm->Add<engine::Renderer>();
    look->mesh = "palm";
    look->SetEnabled(false);
    v.Shoot();
    const Vec3 trunk = at + Vec3{0, 2.0f, 0}, crown = at + Vec3{0.5f, 6.2f, 0};
    const Pixel trunkBefore = v.Around(trunk), crownBefore = v.Around(crown);
    look->SetEnabled(true);
    v.Shoot();
    const Pixel trunkAfter = v.Around(trunk), crownAfter = v.Around(crown);
    EXPECT_GT(trunkAfter.DistanceTo(trunkBefore), 60) << "the trunk does not show";
    EXPECT_GT(crownAfter.DistanceTo(crownBefore), 60) << "the crown does not show";
    EXPECT_GT(trunkAfter.r, trunkAfter.b) << "the trunk is not brown";
    EXPECT_GT(crownAfter.g, crownAfter.b) << "the leaves are not green";
    EXPECT_GT(crownAfter.g, crownAfter.r) << "the leaves are not green";
}

// A roof held above the ground shades it at noon (the shadow pass) and not at night, when
// the moon's light casts no shadow map: the same ground, with the roof and without.
TEST(WorldPicture, theShadowPassDarkensTheGroundUnderAnObjectAtNoonAndNotAtNight) {
    View v;
    OPEN_OR_SKIP(v);
    ASSERT_TRUE(v.Run("load test-island")) << v.out.str();
    ASSERT_TRUE(v.Run("teleport 6 2.2 -22")) << v.out.str();
    ASSERT_TRUE(v.Run("look 0 -20")) << v.out.str();
    engine::Object* sky = v.e().CreateObject("Sky");
    auto* day = sky->Add<survival::TimeOfDay>();
    day->m_StopTime = true;
    engine::Object* eye = &engine::Camera::World(v.e())->object();
    const Vec3 ahead = Vec3{eye->Forward().x, 0, eye->Forward().z}.Normalized();
    Vec3 under = eye->Position() + ahead * 7;
    under.y = v.Ground(under.x, under.z);
    engine::Object* roof = v.e().CreateObject("Roof");
    roof->SetPosition(under + Vec3{0, 3.2f, 0});
    roof->localScale = {3, 0.2f, 3};
    auto* look = roof->Add<engine::Renderer>();
    look->mesh = "box";

    struct Case {
        int hour;
        bool shaded;
    };
    for (Case c : {Case{12, true}, Case{0, false}}) {
        day->SetHour(c.hour);
        look->SetEnabled(true);
        v.Shoot();
        const Pixel shade = v.Around(under);
        look->SetEnabled(false);
        v.Shoot();
        const Pixel open = v.Around(under);
        if (c.shaded) {
            EXPECT_LT(shade.Sum(), open.Sum() * 3 / 4) << "no shadow under the roof at noon";
        } else {
            EXPECT_LE(std::abs(shade.Sum() - open.Sum()), 6) << "the roof darkens the ground at night";
        }
    }
}

}  // namespace
}  // namespace castaway::window
