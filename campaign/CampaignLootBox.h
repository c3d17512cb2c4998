#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Renderer.h"

namespace castaway {

// The first island's flags on a loot container: a box whose highlight goes for good once it
// has been opened, and the box whose closing unlocks the healing plant.
class CampaignLootBox : public engine::Component {
public:
    static constexpr std::string_view TypeName = "CampaignLootBox";
    static void Reflect(engine::TypeBuilder<CampaignLootBox>& t);

    bool isDisableHighLight = false;
    bool enableHealingTree = false;
    engine::Ref<engine::Renderer> highLight;  // the glow drawn round the box

    // The highlight off and the box's third child switched off.
    void DisableHighLight();

    void Awake() override;
};

}  // namespace castaway
