#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace castaway {

// Lets an NPC's object strike the player for 20 points (bound to a strike moment of its model).
class DemagePlayer : public engine::Component {
public:
    static constexpr std::string_view TypeName = "DemagePlayer";
    static void Reflect(engine::TypeBuilder<DemagePlayer>& t) { t.Op("HitPlayer", &DemagePlayer::HitPlayer); }

    void HitPlayer();
};

}  // namespace castaway
