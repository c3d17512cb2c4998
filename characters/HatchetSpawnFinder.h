#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace castaway {

// On a pickup that must come back: when the pickup goes (the player took it), the island's
// respawn manager is asked for a fresh copy.
class HatchetSpawnFinder : public engine::Component {
public:
    static constexpr std::string_view TypeName = "HatchetSpawnFinder";
    static void Reflect(engine::TypeBuilder<HatchetSpawnFinder>& t);

    std::string ItemName;

    void OnDestroy() override;
};

}  // namespace castaway
