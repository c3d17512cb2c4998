/*
 * Runs the day clock in an engine with little else in it and checks the hour it shows, the light
 * it derives from that hour, and its ties to sleeping and to DayNight. Those tests build a
 * DayWorld, move time with RunSeconds, a setter or a raised hook, and read the result back. The
 * last test is separate: it places a player and markers by hand and checks the arrows of the
 * navigation overlay after each Refresh.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/survival/DayNight.h"
#include "platform/survival/FrameworkHooks.h"
#include "platform/survival/NavigationMarker.h"
#include "platform/survival/NavigationOverlay.h"
#include "platform/survival/TimeOfDay.h"

namespace {

struct DayWorld {
    engine::Engine e;
    survival::TimeOfDay* day = nullptr;
    explicit DayWorld(int hour, float duration, bool stopped) {
        engine::Object* sky = e.CreateObject("Sky");
        // The sky stays off while the component receives its fields, so the hour, duration and
        // stop flag are already in place when it is switched on.
        sky->SwitchOn(false);
        day = sky->Add<survival::TimeOfDay>();
        day->m_Hour = hour;
        day->m_DayDuration = duration;
        day->m_StopTime = stopped;
        sky->SwitchOn(true);
    }
};

TEST(TimeOfDay, runsThroughTheHoursUnlessStopped) {
    DayWorld w(22, 240, false);  // ten seconds an hour
    EXPECT_EQ(w.day->Hour(), 22);
    EXPECT_NEAR(w.day->NormalizedTime(), 22.0f / 24, 1e-5);
    // At 240 seconds a day an hour lasts 10 seconds. 9.9 stops just short of the change and 0.2
    // more makes 10.1, so small rounding in the steps cannot decide the outcome.
    w.e.RunSeconds(9.9);
    EXPECT_EQ(w.day->Hour(), 22);
    w.e.RunSeconds(0.2);
    EXPECT_EQ(w.day->Hour(), 23);
    w.e.RunSeconds(10);
    EXPECT_EQ(w.day->Hour(), 0);  // past midnight: a new day
    EXPECT_EQ(w.day->m_Day, 2);
    w.day->SetStopTime(true);
    // A running clock would move three hours on in these 30 seconds.
    w.e.RunSeconds(30);
    EXPECT_EQ(w.day->Hour(), 0);
}

TEST(TimeOfDay, appliedChangesMoveTheDayToThatHour) {
    struct Case {
        int hour;
        int shown;
    };
    // The hour wraps round the day in both directions: 24 shows as 0 and -1 as 23.
    for (const Case c : {Case{17, 17}, Case{0, 0}, Case{24, 0}, Case{-1, 23}}) {
        SCOPED_TRACE(c.hour);
        DayWorld w(9, 600, true);
        w.day->m_Hour = c.hour;
        w.day->m_DayDuration = 300;
        w.day->ApplyChanges();
        EXPECT_EQ(w.day->Hour(), c.shown);
        EXPECT_NEAR(w.day->NormalizedTime(), c.shown / 24.0f, 1e-5);
        EXPECT_FLOAT_EQ(w.day->m_DayDuration, 300);
    }
    DayWorld w(9, 600, true);
    w.day->SetNormalizedTime(0.5f);
    EXPECT_EQ(w.day->Hour(), 12);
    // Whole days are dropped from the normalized time: 1.25 leaves 0.25, and a quarter of 24 hours
    // is 6.
    w.day->SetNormalizedTime(1.25f);
    EXPECT_EQ(w.day->Hour(), 6);
}

TEST(TimeOfDay, aSleepThroughTheNightWakesAtTheMorningHour) {
    DayWorld w(21, 600, false);
    w.day->m_WakeUpHour = 7;
    // Raising the hook moves the clock at once, without running the engine. Going from 21 to 7
    // passes midnight, so the day count rises to 2.
    survival::FrameworkHooks::Of(w.e).sleptThroughNight.Raise();
    EXPECT_EQ(w.day->Hour(), 7);
    EXPECT_EQ(w.day->m_Day, 2);
    // A sky that is gone hears nothing more.
    w.e.Destroy(w.day->owner());
    w.e.Step();
    // The sky was listening to this hook, so an empty hook shows that its connection went away
    // with it.
    EXPECT_TRUE(survival::FrameworkHooks::Of(w.e).sleptThroughNight.empty());
}

TEST(TimeOfDay, creaturesReadDayAndNightFromTheSceneSky) {
    DayWorld w(12, 600, true);
    auto& dayNight = survival::DayNight::Of(w.e);
    EXPECT_EQ(dayNight.Now(), survival::DayState::Day);
    w.day->SetHour(22);
    EXPECT_EQ(dayNight.Now(), survival::DayState::Night);
    // Without a sky it is day again.
    w.e.Destroy(w.day->owner());
    w.e.Step();
    // The clock last stood at 22, which is night, so Day can only be the answer given when there
    // is no sky.
    EXPECT_EQ(dayNight.Now(), survival::DayState::Day);
}

TEST(TimeOfDay, lightAndSkyFollowTheSun) {
    DayWorld w(0, 600, true);
    EXPECT_FLOAT_EQ(w.day->SunPitch(), -90);
    EXPECT_FLOAT_EQ(w.day->SunIntensity(), 0);
    EXPECT_TRUE(w.day->IsNight());
    const engine::Color night = w.day->SkyColor();
    w.day->SetHour(12);
    EXPECT_FLOAT_EQ(w.day->SunPitch(), 90);
    EXPECT_NEAR(w.day->SunIntensity(), 1, 1e-5);
    EXPECT_FALSE(w.day->IsNight());
    EXPECT_GT(w.day->SkyColor().b, night.b);
    EXPECT_GT(w.day->AmbientColor().r, 0.9f);
    w.day->SetHour(18);
    // The sun's intensity is back at zero by 18, not only at midnight. The small tolerance leaves
    // room for rounding in the calculation.
    EXPECT_NEAR(w.day->SunIntensity(), 0, 1e-5);
}

TEST(NavigationOverlay, pointsAtTheSwitchedOnMarkersWhileItsCanvasIsVisible) {
    engine::Engine e;
    engine::Object* player = e.CreateObject("Player");
    player->tag = "Player";
    engine::Object* hud = e.CreateObject("HUDNavigation");
    auto* canvas = hud->Add<engine::Canvas>();
    auto* group = hud->Add<engine::CanvasGroup>();
    auto* overlay = hud->Add<survival::NavigationOverlay>();
    engine::Object* ahead = e.CreateObject("Fire Spot");
    ahead->SetPosition({0, 0, 10});
    ahead->Add<survival::NavigationMarker>()->m_Label = "Campfire";
    engine::Object* right = e.CreateObject("Raft Zone");
    right->SetPosition({-5, 3, 0});
    right->Add<survival::NavigationMarker>();
    engine::Object* off = e.CreateObject("Later");
    off->Add<survival::NavigationMarker>();
    off->SwitchOn(false);

    player->SetEulerAngles({0, -90, 0});  // facing -x: the raft zone is ahead, the spot to the right
    overlay->Refresh();
    // Three markers exist but the one on "Later" is switched off. The test stops on a wrong count
    // because arrows 0 and 1 are read below.
    ASSERT_EQ(overlay->ArrowCount(), 2);
    const auto& arrows = overlay->Arrows();
    EXPECT_EQ(arrows[0].target, "/Fire Spot");
    EXPECT_EQ(arrows[0].label, "Campfire");
    EXPECT_NEAR(arrows[0].distance, 10, 1e-4);
    // The bearing is measured from where the player faces: +z lies at heading 0 and the player is
    // at -90, so the spot is 90 degrees to the right.
    EXPECT_NEAR(arrows[0].bearing, 90, 1e-3);
    // The marker is 5 away along x and 3 up. Counting the height would give about 5.83.
    EXPECT_NEAR(arrows[1].distance, 5, 1e-4);  // on the ground plane
    EXPECT_NEAR(arrows[1].bearing, 0, 1e-3);
    EXPECT_FALSE(overlay->PointsAt("/Later"));

    group->alpha = 0;
    overlay->Refresh();
    EXPECT_FALSE(overlay->Visible());
    EXPECT_EQ(overlay->ArrowCount(), 0);
    // The alpha goes back to 1 before the canvas is disabled, so each of the two is shown to hide
    // the arrows by itself.
    group->alpha = 1;
    canvas->SetEnabled(false);
    overlay->Refresh();
    EXPECT_EQ(overlay->ArrowCount(), 0);
    canvas->SetEnabled(true);
    overlay->Refresh();
    EXPECT_EQ(overlay->ArrowCount(), 2);
}

}  // namespace
