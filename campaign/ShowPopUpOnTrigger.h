#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace castaway {

// An indicator zone round something the player should find: a one-shot message on entry,
// keyed by `itemName`, and the next step when the thing it marks is taken away.
class ShowPopUpOnTrigger : public engine::Component {
public:
    static constexpr std::string_view TypeName = "ShowPopUpOnTrigger";
    static void Reflect(engine::TypeBuilder<ShowPopUpOnTrigger>& t);

    std::string itemName;
    std::string message;
    int timeDelay = 0;
    int popUpImageindex = 0;
    bool isEnableNextObject = false;
    std::vector<engine::Ref<engine::Object>> objectToEnable;
    bool islevelUpDate = false;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;
};

}  // namespace castaway
