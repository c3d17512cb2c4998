#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Routine.h"
#include "platform/survival/TimeOfDay.h"

namespace castaway {

// A campfire spot: placing the crafted campfire on it moves the chain to lighting the fire,
// and once the fire burns the night comes; at 23 o'clock the monster scene starts here.
class CompFireTrigger : public engine::Component {
public:
    static constexpr std::string_view TypeName = "CompFireTrigger";
    static void Reflect(engine::TypeBuilder<CompFireTrigger>& t);

    engine::Ref<engine::Object> campFireTrigger;
    engine::Ref<engine::Object> campFireDummy;
    engine::Ref<survival::TimeOfDay> timeOfDay;
    int typeIndex = 0;

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // One pass of the once-a-second check; false once the night scene has started.
    bool CheckOnce();

private:
    engine::Routine Check();
};

}  // namespace castaway
