/*
 * Takes the glow off a loot box on waking when the box is flagged for it and the isLootBoxUsed
 * preference already reads 1.
 */
#include "campaign/CampaignLootBox.h"

#include "platform/engine/Object.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

void CampaignLootBox::Reflect(engine::TypeBuilder<CampaignLootBox>& t) {
    t.Field("isDisableHighLight", &CampaignLootBox::isDisableHighLight)
        .Field("enableHealingTree", &CampaignLootBox::enableHealingTree)
        .Field("highLight", &CampaignLootBox::highLight)
        .Op("DisableHighLight", &CampaignLootBox::DisableHighLight);
}

void CampaignLootBox::DisableHighLight() {
    if (highLight) highLight->SetEnabled(false);
    // Children count from 0, so index 2 is the third; a null result is skipped.
    if (engine::Object* third = object().GetChild(2)) third->SwitchOn(false);
}

void CampaignLootBox::Awake() {
    if (isDisableHighLight && PrefsManager::GetValueFromPref(Constants::Key::isLootBoxUsed) == 1)
        DisableHighLight();
}

}  // namespace castaway
