/*
 * Runs one day cycle, holding the time both as a fraction of the day and as a whole hour. Setting
 * the hour derives the fraction through ApplyChanges; advancing or setting the fraction derives
 * the hour through HourFromTime, so the two stay in step. Awake ties the cycle to the sleep signal
 * and the shared day state, and OnDestroy releases both.
 */
#include "platform/survival/TimeOfDay.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/survival/DayNight.h"
#include "platform/survival/FrameworkHooks.h"

namespace survival {

void TimeOfDay::Reflect(engine::TypeBuilder<TimeOfDay>& t) {
    t.Field("m_StopTime", &TimeOfDay::m_StopTime)
        .Field("m_Hour", &TimeOfDay::m_Hour)
        .Field("m_DayDuration", &TimeOfDay::m_DayDuration)
        .Field("m_NormalizedTime", &TimeOfDay::m_NormalizedTime)
        .Field("m_WakeUpHour", &TimeOfDay::m_WakeUpHour)
        .Field("m_Day", &TimeOfDay::m_Day)
        .Op("ApplyChanges", &TimeOfDay::ApplyChanges)
        .Op("SetNormalizedTime", &TimeOfDay::SetNormalizedTime)
        .Op("SetHour", &TimeOfDay::SetHour)
        .Op("SetStopTime", &TimeOfDay::SetStopTime)
        .Op("Hour", &TimeOfDay::Hour)
        .Op("SleepThroughNight", &TimeOfDay::SleepThroughNight);
}

void TimeOfDay::Awake() {
    // Scene data gives the starting hour; the normalised time follows it.
    ApplyChanges();
    sleptHook_ = FrameworkHooks::Of(engine()).sleptThroughNight.Connect([this] { SleepThroughNight(); });
    // Creatures and NPC groups ask the day cycle through the framework's day state.
    DayNight::Of(engine()).state = [self = engine::Ref<TimeOfDay>(this)] {
        return self && self->IsNight() ? DayState::Night : DayState::Day;
    };
}

void TimeOfDay::OnDestroy() {
    sleptHook_.Disconnect();
    DayNight::Of(engine()).state = nullptr;
}

void TimeOfDay::ApplyChanges() {
    // The second modulo brings negative hours into range: -1 % 24 is -1, and adding 24 gives 23,
    // while 25 becomes 1.
    m_Hour = ((m_Hour % 24) + 24) % 24;
    m_DayDuration = std::max(m_DayDuration, 1.0f);
    m_NormalizedTime = static_cast<float>(m_Hour) / 24.0f;
}

void TimeOfDay::SetHour(int hour) {
    m_Hour = hour;
    ApplyChanges();
}

void TimeOfDay::SetNormalizedTime(float t) {
    // fmod keeps the sign, so -0.25 stays -0.25 here and the next line turns it into 0.75.
    t = std::fmod(t, 1.0f);
    m_NormalizedTime = t < 0 ? t + 1 : t;
    HourFromTime();
}

void TimeOfDay::HourFromTime() {
    // A little slack so that 17/24 reads as 17, not 16.
    m_Hour = static_cast<int>(std::floor(m_NormalizedTime * 24.0f + 1e-4f)) % 24;
}

void TimeOfDay::SleepThroughNight() {
    // SetHour leaves the day count alone, so the new day is counted here.
    ++m_Day;
    SetHour(m_WakeUpHour);
}

void TimeOfDay::Update() {
    if (m_StopTime) return;
    float t = m_NormalizedTime + engine().time.deltaTime / std::max(m_DayDuration, 1.0f);
    if (t >= 1) {
        t -= std::floor(t);
        ++m_Day;
    }
    m_NormalizedTime = t;
    HourFromTime();
}

// Runs on past 90 after midday: 0.75 (18:00) gives 180, whose sine is back at 0.
float TimeOfDay::SunPitch() const { return m_NormalizedTime * 360.0f - 90.0f; }

float TimeOfDay::SunIntensity() const { return std::max(0.0f, std::sin(SunPitch() * 3.14159265f / 180.0f)); }

engine::Color TimeOfDay::SkyColor() const {
    // The 0.3 offset gives twilight: with the sun on the horizon the sky is already 30% day, and
    // it is full day from a sine of 0.35.
    const float day = std::clamp(std::sin(SunPitch() * 3.14159265f / 180.0f) * 2.0f + 0.3f, 0.0f, 1.0f);
    return {engine::Lerp(0.02f, 0.45f, day), engine::Lerp(0.03f, 0.65f, day), engine::Lerp(0.09f, 0.92f, day),
            1};
}

engine::Color TimeOfDay::AmbientColor() const {
    const float l = engine::Lerp(0.08f, 1.0f, SunIntensity());
    return {l, l, engine::Lerp(0.15f, 1.0f, SunIntensity()), 1};
}

}  // namespace survival
