#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace castaway {

// The confirmation popup before the more-games page opens (its address is the ad manager's).
class _MoreGames : public engine::Component {  // NOLINT(bugprone-reserved-identifier): scenes bind this name
public:
    static constexpr std::string_view TypeName = "_MoreGames";
    static void Reflect(engine::TypeBuilder<_MoreGames>& t);

    void btnYes();
    void btnNo();
};

}  // namespace castaway
