#pragma once

#include <random>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Registry.h"

namespace castaway {

// The swarm round the bees' nest: it stings a player who stays in it without a torch in
// hand, and the first sting of a run tells the player what to do.
class BeesDamageZone : public engine::Component {
public:
    static constexpr std::string_view TypeName = "BeesDamageZone";
    static void Reflect(engine::TypeBuilder<BeesDamageZone>& t);

    engine::Vec2 damagePerSecond{5, 10};  // least and most

    BeesDamageZone() = default;
    BeesDamageZone(const BeesDamageZone& o) : engine::Component(o), damagePerSecond(o.damagePerSecond) {}

    bool HintShown() const { return hintShown_; }
    void OnTriggerStay(engine::Collider& other) override;

private:
    bool hintShown_ = false;
    std::minstd_rand random_{7};
};

}  // namespace castaway
