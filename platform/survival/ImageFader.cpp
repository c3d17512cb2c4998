/*
 * Runs an image's alpha through a rise, a hold and a fall as one routine. DoFadeCycle fixes the
 * peak and starts Cycle, which writes the alpha as time passes; the fading flag spans the whole
 * run, hold included. Disabling the component clears both the flag and the image.
 */
#include "platform/survival/ImageFader.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace survival {

void ImageFader::Reflect(engine::TypeBuilder<ImageFader>& t) {
    t.Field("m_Image", &ImageFader::m_Image)
        .Field("m_MinAlpha", &ImageFader::m_MinAlpha)
        .Field("m_FadeInTime", &ImageFader::m_FadeInTime)
        .Field("m_PauseTime", &ImageFader::m_PauseTime)
        .Field("m_FadeOutTime", &ImageFader::m_FadeOutTime)
        .Op("DoFadeCycle", &ImageFader::DoFadeCycle)
        .Op("Fading", &ImageFader::Fading)
        .Op("TargetAlpha", &ImageFader::TargetAlpha)
        .Op("Alpha", &ImageFader::Alpha)
        .Op("Cycles", &ImageFader::Cycles);
}

void ImageFader::Awake() {
    if (!m_Image) m_Image = object().Get<engine::Image>();
    SetAlpha(0);
}

void ImageFader::OnDisable() {
    fading_ = false;
    SetAlpha(0);
}

float ImageFader::Alpha() const { return m_Image ? m_Image->color.a : 0; }

void ImageFader::SetAlpha(float a) {
    if (engine::Image* image = m_Image.get()) image->color.a = a;
}

void ImageFader::DoFadeCycle(float strength) {
    // The sign of the strength is dropped. With the default minimum of 0.3, -0.1 gives 0.3, 0.5
    // stays 0.5 and 5 gives 1.
    target_ = std::min(std::max(std::abs(strength), m_MinAlpha), 1.0f);
    ++cycles_;
    // The old routine has to stop first, or two cycles would write the same alpha.
    if (running_) StopRoutine(running_);
    fading_ = true;
    if (!object().isOnInTree()) {
        // Nothing can run on a hidden panel: the cycle is over at once.
        fading_ = false;
        return;
    }
    running_ = StartRoutine(Cycle(target_));
}

// The rise begins at the current alpha, so a cycle that replaces another carries on from there
// without a jump to clear.
engine::Routine ImageFader::Cycle(float target) {
    // Up to the peak, hold, back down to clear; each ramp sets its first value at once.
    const float ramps[2][3] = {{Alpha(), target, m_FadeInTime}, {target, 0, m_FadeOutTime}};
    for (int r = 0; r < 2; ++r) {
        if (r == 1) co_await engine::Wait{m_PauseTime};
        const float from = ramps[r][0], to = ramps[r][1], seconds = ramps[r][2];
        const double start = engine().time.time;
        SetAlpha(seconds > 0 ? from : to);
        co_await engine::WaitUntil{[this, from, to, seconds, start] {
            // Halfway through a 0.1 second rise from 0 to 0.3, k is 0.5 and the alpha 0.15. A time
            // of zero or less gives k = 1, which avoids the division and ends the ramp at once.
            double k = seconds > 0 ? (engine().time.time - start) / seconds : 1.0;
            SetAlpha(k >= 1 ? to : from + (to - from) * static_cast<float>(k));
            return k >= 1;
        }};
    }
    fading_ = false;
}

}  // namespace survival
