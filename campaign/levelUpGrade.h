#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace castaway {

// A one-shot step zone of the second island: the player's first entry writes the step its
// scene data names and shows that step's popup and objective.
class levelUpGrade : public engine::Component {
public:
    static constexpr std::string_view TypeName = "levelUpGrade";
    static void Reflect(engine::TypeBuilder<levelUpGrade>& t);

    std::string ItemName;  // its key
    std::string Message;
    int timeDelay = 0;
    int Typeindex = 0;
    int levelToUpdate = 0;
    int iconIndex = 0;
    std::string heading;
    int totalComplete = 0;
    std::string objective_1;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace castaway
