#pragma once

namespace engine {

// The engine's clock. Headless runs advance it in fixed frames; nothing reads the wall clock.
struct Time {
    double time = 0;                // scaled seconds since launch
    double unscaledTime = 0;        // seconds since launch, ignoring the time scale
    double timeSinceLevelLoad = 0;  // scaled seconds since the active scene loaded
    double fixedTime = 0;           // scaled time of the current physics step
    float deltaTime = 0;            // scaled length of this frame
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;  // physics step, in scaled time
    float timeScale = 1;
    long frameCount = 0;
};

}  // namespace engine
