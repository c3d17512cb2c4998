#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/ui/Image.h"

namespace survival {

// Fades an image in and out: a cycle asked for with a strength s brings the image's alpha up
// to min(max(|s|, minimum alpha), 1), holds it, and takes it back to 0. A new cycle replaces
// a running one.
class ImageFader : public engine::Component {
public:
    static constexpr std::string_view TypeName = "ImageFader";
    static void Reflect(engine::TypeBuilder<ImageFader>& t);

    engine::Ref<engine::Image> m_Image;  // the image on this object when unset
    float m_MinAlpha = 0.3f;
    float m_FadeInTime = 0.1f;
    float m_PauseTime = 0.5f;
    float m_FadeOutTime = 0.6f;

    void Awake() override;
    void OnDisable() override;

    void DoFadeCycle(float strength);
    bool Fading() const { return fading_; }
    // The alpha of the running (or last) cycle's peak.
    float TargetAlpha() const { return target_; }
    float Alpha() const;
    int Cycles() const { return cycles_; }

private:
    engine::Routine Cycle(float target);
    void SetAlpha(float a);

    bool fading_ = false;
    float target_ = 0;
    int cycles_ = 0;
    engine::RoutineHandle running_;
};

}  // namespace survival
