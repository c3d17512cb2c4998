#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "characters/AI.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Text.h"

namespace castaway {

// The mechanic's typed lines in a staged scene: after them he either runs off along his route
// (scene 1, the chase) or follows the player to the dock (scene 2).
class TalkWithMachanic : public engine::Component {
public:
    static constexpr std::string_view TypeName = "TalkWithMachanic";
    static void Reflect(engine::TypeBuilder<TalkWithMachanic>& t);

    engine::Ref<engine::Text> txt;
    std::vector<std::string> story;
    float textTimer = 0.05f;
    engine::Ref<AI> machanicAI;
    engine::Ref<engine::Object> MachanicPlayerFollow;
    engine::Ref<engine::Object> ParentObj;
    int cutSceneId = 1;

    void OnEnable() override;
    engine::Routine PlayTextMaster();
    engine::Routine RunMachanic();
    engine::Routine MachanicFollowPlayer();
};

}  // namespace castaway
