#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/survival/TimeOfDay.h"

namespace castaway {

// A hut spot: the hut placed on it, then the sleeping bag, start the evening with the monster
// roaming; the next morning moves the chain on to the raft.
class HutBuildingTrigger : public engine::Component {
public:
    static constexpr std::string_view TypeName = "HutBuildingTrigger";
    static void Reflect(engine::TypeBuilder<HutBuildingTrigger>& t);

    engine::Ref<engine::Object> OtherPlace;
    engine::Ref<survival::TimeOfDay> timeOfDay;
    int typeIndex = 0;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Update() override;

private:
    // A hut is one placement however many of its walls reach into the spot.
    engine::Ref<engine::Object> placedHut_;
};

}  // namespace castaway
