/*
 * Fills the objective panel, shows message popups and rebuilds the navigation mesh when the player
 * builds. WatchBuilder connects to the building placer; from then on a placed piece leads to
 * ReplanAroundBuildings and a refused one to MessagePopUp, until StopWatchingBuilder ends both
 * connections. MessagePopUp only starts the ShowMessagePop routine, which does the waiting and
 * showing.
 */
#include "campaign/IslandDirector.h"

#include "campaign/DirectorParts.h"
#include "campaign/PopUpHandler.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsCollider.h"
#include "platform/physics/StaticGeometry.h"
#include "platform/survival/PlayerVitals.h"

namespace castaway {

// CheckGameProgress and CameraAnimationDisable are pure virtual here, so these entries reach
// whatever the island's own director overrides them with.
void IslandDirector::Reflect(engine::TypeBuilder<IslandDirector>& t) {
    t.Field("Player", &IslandDirector::Player)
        .Field("Levels", &IslandDirector::Levels)
        .Field("HUDNavigation", &IslandDirector::HUDNavigation)
        .Field("mainCanvas", &IslandDirector::mainCanvas)
        .Field("PopUpMessage", &IslandDirector::PopUpMessage)
        .Field("PLayerCamera", &IslandDirector::PLayerCamera)
        .Field("WeaponCamera", &IslandDirector::WeaponCamera)
        .Field("StartCameraAnimation", &IslandDirector::StartCameraAnimation)
        .Field("AIGroup", &IslandDirector::AIGroup)
        .Field("screenFader", &IslandDirector::screenFader)
        .Field("ObjectiveHeading", &IslandDirector::ObjectiveHeading)
        .Field("objectiveCurrentIcon", &IslandDirector::objectiveCurrentIcon)
        .Field("objectiveTxt", &IslandDirector::objectiveTxt)
        .Field("objectiveImage", &IslandDirector::objectiveImage)
        .Field("ObjectiveCompleted", &IslandDirector::ObjectiveCompleted)
        .Field("ObjectiveRemaining", &IslandDirector::ObjectiveRemaining)
        .Op("CheckGameProgress", &IslandDirector::CheckGameProgress)
        .Op("UpdateObjective", &IslandDirector::UpdateObjective)
        .Op("MessagePopUp", &IslandDirector::MessagePopUp)
        .Op("ShowMessagePop", &IslandDirector::ShowMessagePop)
        .Op("CameraAnimationDisable", &IslandDirector::CameraAnimationDisable);
}

void IslandDirector::UpdateObjective(int iconIndex, const std::string& heading, int totalComplete,
                                     const std::string& objective_1, const std::string& objective_2,
                                     const std::string& objective_3) {
    if (ObjectiveHeading) ObjectiveHeading->text = heading;
    // An index outside objectiveImage leaves the previous icon in place.
    if (objectiveCurrentIcon && iconIndex >= 0 && static_cast<std::size_t>(iconIndex) < objectiveImage.size())
        objectiveCurrentIcon->sprite = objectiveImage[static_cast<std::size_t>(iconIndex)];
    const std::string* lines[] = {&objective_1, &objective_2, &objective_3};
    // An empty string is written like any other, so a line the step doesn't use is cleared of its
    // old text.
    for (std::size_t i = 0; i < 3 && i < objectiveTxt.size(); ++i)
        if (objectiveTxt[i]) objectiveTxt[i]->text = *lines[i];
    // The two loops differ by one on purpose of the current step: with totalComplete 4, done
    // markers 0 to 3 come on and to-do markers 0 to 4 go off, so entry 4 shows neither.
    for (int i = 0; i < totalComplete; ++i) director::Switch(director::At(ObjectiveCompleted, i), true);
    for (int j = 0; j <= totalComplete; ++j) director::Switch(director::At(ObjectiveRemaining, j), false);
}

// Holds aren't counted: after two calls with true, a single call with false enables the vitals
// again.
void IslandDirector::HoldVitals(bool hold) {
    if (engine::Object* player = Player.get())
        if (auto* vitals = player->GetBelow<survival::PlayerVitals>(true)) vitals->SetEnabled(!hold);
}

// Both listeners capture this director, so the connections must be ended before it is destroyed.
// Without a placer in the scene nothing is connected.
void IslandDirector::WatchBuilder() {
    auto* builder = engine().FindOfType<survival::BuildingPlacer>(true);
    if (!builder) return;
    placed_ = builder->Placed.Connect([this](survival::BuildingPiece&) { ReplanAroundBuildings(); });
    refused_ = builder->Refused.Connect([this](survival::BuildingPiece&, survival::PlacementRefusal why) {
        if (why == survival::PlacementRefusal::OutsideItsZone)
            MessagePopUp(0, 7, "The raft can only be placed in the water, where the arrow points", false);
        else
            MessagePopUp(0, 4, "You cannot build where you stand. Step away from the spot first.", false);
    });
}

void IslandDirector::StopWatchingBuilder() {
    refused_.Disconnect();
    placed_.Disconnect();
}

// Builds the mesh anew from the full geometry on each call: the static scenery first, then the
// solid shapes of the placed pieces added to the same triangle soup.
void IslandDirector::ReplanAroundBuildings() {
    engine::Scene& scene = engine().scenes().activeScene();
    auto settings = navigation::NavMeshSettings::FromSceneSettings(scene.settings, engine().log);
    // The scenery's mesh leaves out what bodies carry, and a placed piece has one for the zones
    // it sets off; its walls still stand for good.
    physics::TriangleSoup soup = physics::CollectStaticGeometry(engine(), settings.layerMask);
    for (survival::BuildingPiece* piece : engine().FindAllOfType<survival::BuildingPiece>()) {
        // The mask has one bit per layer: for a piece on layer 3 with mask 8, 8 >> 3 is 1 and the
        // piece counts; with mask 4 the result is 0 and it is skipped. Previews are left out
        // because they aren't placed yet.
        if (piece->IsPreview() || ((settings.layerMask >> piece->object().layer) & 1) == 0) continue;
        std::vector<physics::PhysicsCollider*> shapes;
        piece->object().GetAllBelow<physics::PhysicsCollider>(shapes, false);
        for (physics::PhysicsCollider* shape : shapes)
            if (shape->enabled() && !shape->isTrigger) shape->AppendTriangles(soup);
    }
    navigation::NavigationWorld::Of(engine()).BuildFrom(soup, settings);
}

// Returns without waiting for the popup. Calls aren't queued or cancelled here, so each message
// runs in its own routine with its own delay.
void IslandDirector::MessagePopUp(int delay, int index, const std::string& message, bool showAd) {
    StartRoutine(ShowMessagePop(delay, index, message, showAd));
}

// The message is taken by value because the routine goes on after the caller's string may be gone;
// a reference could dangle across the wait.
engine::Routine IslandDirector::ShowMessagePop(int delay, int index, std::string message, bool showAd) {
    co_await engine::Wait{static_cast<double>(delay)};
    director::Switch(PopUpMessage.get(), true);
    // Runs after the panel is on and before its text is set; GameManager uses it to hide the HUD.
    PopUpShown();
    if (PopUpMessage)
        if (auto* handler = PopUpMessage->Get<PopUpHandler>()) handler->ShowMessage(index, message, showAd);
}

}  // namespace castaway
