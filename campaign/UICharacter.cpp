/*
 * Polls the CanvasGroup on its own object in Update and switches the model only when the two
 * disagree.
 */
#include "campaign/UICharacter.h"

#include "platform/engine/Object.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace castaway {

void UICharacter::Update() {
    auto* group = object().Get<engine::CanvasGroup>();
    if (!group || !character) return;
    const bool visible = group->alpha != 0;
    if (character->isOn() != visible) character->SwitchOn(visible);
}

}  // namespace castaway
