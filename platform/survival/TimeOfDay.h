#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"

namespace survival {

// The day cycle: a normalised time (0 midnight, 0.5 midday) that runs through a whole day in
// `m_DayDuration` seconds unless stopped, the whole hour it stands at, and the light and sky
// a front-end draws from it. A sleep through the night moves it on to the wake-up hour.
class TimeOfDay : public engine::Component {
public:
    static constexpr std::string_view TypeName = "TimeOfDay";
    static void Reflect(engine::TypeBuilder<TimeOfDay>& t);

    bool m_StopTime = false;     // while set, time does not advance
    int m_Hour = 8;              // the current whole hour, 0 to 23; write it and apply to move the day
    float m_DayDuration = 600;   // seconds for a whole day
    float m_NormalizedTime = 0;  // 0 to 1
    int m_WakeUpHour = 8;        // where a sleep through the night ends
    int m_Day = 1;               // days begun since the island started

    // Takes a changed hour (and day duration) over: the day moves to the start of that hour.
    void ApplyChanges();
    void SetNormalizedTime(float t);
    float NormalizedTime() const { return m_NormalizedTime; }
    int Hour() const { return m_Hour; }
    bool IsStopped() const { return m_StopTime; }
    void SetStopTime(bool stop) { m_StopTime = stop; }
    void SetHour(int hour);
    // A sleep ended: the next morning.
    void SleepThroughNight();

    // --- what a window draws ---
    float SunPitch() const;      // degrees above the horizon (-90 at midnight, 90 at midday)
    float SunIntensity() const;  // 0 at night, 1 at midday
    engine::Color SkyColor() const;
    engine::Color AmbientColor() const;
    bool IsNight() const { return m_Hour < 6 || m_Hour >= 20; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void HourFromTime();
    engine::Connection sleptHook_;
};

}  // namespace survival
