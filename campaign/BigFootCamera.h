#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace castaway {

// On the camera rig of the monster scene: the events of the scene's animation call these.
class BigFootCamera : public engine::Component {
public:
    static constexpr std::string_view TypeName = "BigFootCamera";
    static void Reflect(engine::TypeBuilder<BigFootCamera>& t);

    std::string BigFootClip;
    std::string BigFootIdleClip;
    engine::Ref<engine::Animator> bigFootAnimator;
    engine::Ref<engine::Object> BigFoot;

    void PlayHorrorSound();
    void PlayIdleSound();
    void EnableBoogFoot();
    void BigFootAttact();
    void BigFootIdle();
    void BigFootSceneCompelte();
    void ScreenFader() {}
};

}  // namespace castaway
