#pragma once

#include <string_view>

#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/survival/BuildingPlacer.h"

namespace castaway {

class PlayerEventHandler;

// Puts the builder on its object at the player's command: it previews the player's selected
// buildable, and the player's place and rotate requests go to it.
class BuildingHubLink : public engine::Component {
public:
    static constexpr std::string_view TypeName = "BuildingHubLink";
    static void Reflect(engine::TypeBuilder<BuildingHubLink>& t);

    // The player's building controls: open the wheel (start choosing a buildable), place the
    // chosen piece, turn it. Each goes through the player's hub, so its listeners hear of it.
    bool StartSelectBuildable();
    bool Place();
    bool Rotate(float degrees);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<PlayerEventHandler> m_Hub;
    engine::Ref<survival::BuildingPlacer> m_Builder;
};

}  // namespace castaway
