#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "campaign/DialogeStory.h"
#include "characters/AI.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Text.h"

namespace castaway {

// The talk with the caught mechanic: one answer set, and he runs off, is killed (the run
// fails) or follows the player to the dock.
class MechanicTypeWrite : public engine::Component {
public:
    static constexpr std::string_view TypeName = "MechanicTypeWrite";
    static void Reflect(engine::TypeBuilder<MechanicTypeWrite>& t);

    engine::Ref<engine::Text> txt;
    std::vector<MechanicDialogeStory> storyStrings;  // pages 0 to 2
    std::vector<engine::Ref<engine::Object>> choiceToEnable;
    engine::Ref<engine::Object> TextPrinterObj;
    engine::Ref<engine::Object> ParentObjToDisable;
    float textTimer = 0.05f;
    engine::Ref<AI> machanicAI;
    engine::Ref<engine::Object> MachanicPlayerFollow;
    engine::Ref<engine::Object> machanicBoatIndicator;
    bool isAwake = false;
    bool isRunMachanic = false;
    bool isMachanicFollowPlayer = false;

    void OnEnable() override;
    void SelectChoice(std::string ChoiceType);
    engine::Routine PrintText(std::vector<std::string> storyText, engine::Ref<engine::Object> Option);
    engine::Routine AfterStory(engine::Ref<engine::Object> option);

private:
    void Type(int page);
};

}  // namespace castaway
