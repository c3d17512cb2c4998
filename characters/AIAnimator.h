#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/npckit/CharacterAnimator.h"

namespace survival {
class EntityEventHandler;
}

namespace castaway {

// A creature's hit reaction: a loss of health weighs animator layer 1 by the loss over 100 and
// fires "Get Hit".
class AIAnimator : public engine::Component {
public:
    static constexpr std::string_view TypeName = "AIAnimator";
    static void Reflect(engine::TypeBuilder<AIAnimator>&) {}

    engine::Ref<npckit::CharacterAnimator> m_Animator;

    ~AIAnimator() override;
    void Start() override;

private:
    engine::Ref<survival::EntityEventHandler> hub_;
    engine::Connection listener_;
};

}  // namespace castaway
