#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "campaign/DialogeStory.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Text.h"

namespace castaway {

// The talk with the tribe master: typed pages with answer sets between them. The answers lead
// to an arrest, to being sent away (the meeting can be had again), or to the map that moves
// the island on to the boat base.
class TyperWriter : public engine::Component {
public:
    static constexpr std::string_view TypeName = "TyperWriter";
    static void Reflect(engine::TypeBuilder<TyperWriter>& t);

    using Objects = std::vector<engine::Ref<engine::Object>>;

    engine::Ref<engine::Text> txt;
    std::vector<DialogeStory> storyStrings;  // pages 0 to 7
    std::vector<engine::Ref<engine::Animator>> masterAnimator;
    engine::Ref<engine::Animator> Player;
    Objects choiceToEnable;  // answer sets 0 to 2
    engine::Ref<engine::Object> TextPrinterObj;
    engine::Ref<engine::Object> PlayerMap;
    engine::Ref<engine::Object> ParentObjToDisable;
    engine::Ref<engine::Object> masterMeetIndicator;
    engine::Ref<engine::Object> masterBaseIndicator;
    float textTimer = 0.05f;
    engine::Ref<engine::Object> master;
    bool isLevelFailed = false;
    bool isgettingMap = false;
    bool isNutral = false;
    bool isComplete = false;

    void OnEnable() override;
    void SelectChoice(std::string ChoiceType);
    engine::Routine PrintText(std::vector<std::string> storyText, engine::Ref<engine::Object> Option);
    engine::Routine AfterStory(engine::Ref<engine::Object> option);

private:
    void Type(int page, int set);
};

}  // namespace castaway
