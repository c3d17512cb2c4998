/*
 * Joins the player's building requests to the placer on the same object. Awake finds both ends and
 * installs callbacks: the placer asks the hub for the selected piece, and the hub asks the placer
 * to decide place and rotate attempts. The public operations therefore never call the placer
 * directly. OnDestroy takes the callbacks out again.
 */
#include "inventory/BuildingHubLink.h"

#include "inventory/PlayerEventHandler.h"
#include "platform/engine/Engine.h"
#include "platform/survival/BuildingPiece.h"

namespace castaway {

void BuildingHubLink::Reflect(engine::TypeBuilder<BuildingHubLink>& t) {
    t.Op("StartSelectBuildable", &BuildingHubLink::StartSelectBuildable)
        .Op("Place", &BuildingHubLink::Place)
        .Op("Rotate", &BuildingHubLink::Rotate);
}

bool BuildingHubLink::StartSelectBuildable() {
    PlayerEventHandler* hub = m_Hub.get();
    return hub && hub->SelectBuildable.TryStart();
}

bool BuildingHubLink::Place() {
    PlayerEventHandler* hub = m_Hub.get();
    return hub && hub->PlaceObject.Try();
}

bool BuildingHubLink::Rotate(float degrees) {
    PlayerEventHandler* hub = m_Hub.get();
    return hub && hub->RotateObject.Try(degrees);
}

void BuildingHubLink::Awake() {
    auto* builder = object().Get<survival::BuildingPlacer>();
    PlayerEventHandler* hub = object().GetAbove<PlayerEventHandler>();
    if (!hub) hub = PlayerEventHandler::Find(engine());
    if (!builder || !hub) {
        engine().log.Error("BuildingHubLink on '" + object().Path() +
                           "' needs a BuildingPlacer beside it and a player");
        return;
    }
    // Both references are set only once both ends are found, so after a failed Awake the
    // operations simply return false.
    m_Builder = builder;
    m_Hub = hub;
    // The callbacks hold Refs and test them, since either end may go before the other.
    engine::Ref<PlayerEventHandler> player(hub);
    builder->SetSelectionSource([player]() -> survival::BuildingPiece* {
        return player ? player->SelectedBuildable.Get() : nullptr;
    });
    engine::Ref<survival::BuildingPlacer> b(builder);
    hub->PlaceObject.SetDecider([b] { return b && b->PlaceObject(); });
    hub->RotateObject.SetDecider([b](const float& degrees) {
        if (!b) return false;
        b->RotateObject(degrees);
        // A turn counts as done whenever the placer still exists.
        return true;
    });
}

void BuildingHubLink::OnDestroy() {
    if (PlayerEventHandler* hub = m_Hub.get()) {
        hub->PlaceObject.ClearDecider();
        hub->RotateObject.ClearDecider();
    }
    if (survival::BuildingPlacer* builder = m_Builder.get()) builder->SetSelectionSource(nullptr);
}

}  // namespace castaway
