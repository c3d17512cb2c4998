/*
 * Turns health losses into hit reactions by listening to the object's event hub; the destructor
 * disconnects because the callback uses this object.
 */
#include "characters/AIAnimator.h"

#include <cmath>

#include "platform/engine/Object.h"
#include "platform/survival/EntityEventHandler.h"

namespace castaway {

AIAnimator::~AIAnimator() { listener_.Disconnect(); }

void AIAnimator::Start() {
    m_Animator = object().GetBelow<npckit::CharacterAnimator>();
    hub_ = object().Get<survival::EntityEventHandler>();
    if (!hub_) return;
    listener_ = hub_->ChangeHealth.Connect([this](const survival::HealthEventData& d) {
        if (d.Delta >= 0 || !m_Animator) return;
        // A loss of 25 gives weight 0.25.
        m_Animator->SetLayerWeight(1, std::abs(d.Delta) / 100.0f);
        m_Animator->SetTrigger("Get Hit");
    });
}

}  // namespace castaway
