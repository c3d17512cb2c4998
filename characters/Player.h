#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace castaway {

// What NPCs read about the player: while `invisible` is set they neither see nor hunt them.
class Player : public engine::Component {
public:
    static constexpr std::string_view TypeName = "Player";
    static void Reflect(engine::TypeBuilder<Player>& t) { t.Field("invisible", &Player::invisible); }

    bool invisible = false;
};

}  // namespace castaway
