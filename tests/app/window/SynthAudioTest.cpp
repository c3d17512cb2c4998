#include <gtest/gtest.h>

#include <sstream>

#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "app/window/SynthAudio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/survival/TimeOfDay.h"

namespace castaway::window {
namespace {

// Each clip keeps its own stand-in: the same name the same pitch, noisy names as noise.
TEST(SynthAudio, clipsSoundByTheirNames) {
    struct Case {
        const char* clip;
        bool noise;
    };
    for (Case c : {Case{"Footstep Sand", true}, Case{"hatchet_chop", true}, Case{"CampFire", true},
                   Case{"Menu Click", false}, Case{"BigFoot Horror", false}}) {
        auto v = SynthAudio::VoiceFor(c.clip, 0.5f);
        EXPECT_EQ(v.noise, c.noise) << c.clip;
        EXPECT_EQ(v.volume, 0.5f);
        EXPECT_GT(v.seconds, 0);
        EXPECT_EQ(SynthAudio::VoiceFor(c.clip, 1).frequency, v.frequency) << c.clip;
    }
    EXPECT_NE(SynthAudio::VoiceFor("Menu Click", 1).frequency,
              SynthAudio::VoiceFor("Door Open", 1).frequency);
    EXPECT_GT(SynthAudio::VoiceFor("BigFoot Horror", 1).seconds,
              SynthAudio::VoiceFor("Menu Click", 1).seconds);
}

// The kinds a player tells apart: the ground shades a step, a bow's twang falls, an engine rumbles.
TEST(SynthAudio, footstepsBowsAndEnginesEachHaveTheirOwnSound) {
    const auto sand = SynthAudio::VoiceFor("Footstep Sand", 1),
               stone = SynthAudio::VoiceFor("Footstep Stone", 1);
    EXPECT_EQ(sand.kind, SynthAudio::Kind::Thud);
    EXPECT_LT(sand.bright, stone.bright);
    const auto bow = SynthAudio::VoiceFor("Bow Shot", 1);
    EXPECT_EQ(bow.kind, SynthAudio::Kind::Twang);
    EXPECT_LT(bow.slide, 0);
    EXPECT_EQ(SynthAudio::VoiceFor("Boat Engine", 1).kind, SynthAudio::Kind::Rumble);
    EXPECT_EQ(SynthAudio::VoiceFor("Eat", 1).kind, SynthAudio::Kind::Crunch);
}

// The island by day has birds and no insects, by night the other way round; a scene without
// land is still; a fire near the camera crackles.
TEST(SynthAudio, theAmbienceFollowsTheLandTheHourAndTheFire) {
    auto store = engine::PrefStore::InMemory();
    Game game(CASTAWAY_CONTENT_DIR, *store);
    std::ostringstream out;
    ScenarioRunner runner(game.engine(), out);
    ASSERT_TRUE(runner.RunLine("load splash")) << out.str();
    auto still = SynthAudio::AmbienceOf(game.engine());
    EXPECT_EQ(still.surf, 0);
    EXPECT_EQ(still.birds, 0);
    ASSERT_TRUE(runner.RunLine("load island-1")) << out.str();
    ASSERT_TRUE(runner.RunLine("wait 1")) << out.str();
    auto* day = game.engine().FindOfType<survival::TimeOfDay>();
    ASSERT_NE(day, nullptr);
    day->SetHour(12);
    auto noon = SynthAudio::AmbienceOf(game.engine());
    EXPECT_GT(noon.surf, 0);
    EXPECT_GT(noon.birds, 0);
    EXPECT_EQ(noon.insects, 0);
    day->SetHour(23);
    auto night = SynthAudio::AmbienceOf(game.engine());
    EXPECT_EQ(night.birds, 0);
    EXPECT_GT(night.insects, 0);
    engine::Camera* camera = engine::Camera::World(game.engine());
    ASSERT_NE(camera, nullptr);
    engine::Object* fire = game.engine().CreateObject("Flame");
    fire->tag = "Fire";
    fire->SetPosition(camera->object().Position() + engine::Vec3{2, 0, 0});
    EXPECT_GT(SynthAudio::AmbienceOf(game.engine()).fire, 0.5f);
}

}  // namespace
}  // namespace castaway::window
