/*
 * Turns the underwater state on when the player enters the trigger and back off on leaving, with
 * damage applied on the physics steps in between. Entering stores the player's gravity and the
 * scene's fog in the cache members, and leaving writes them back, so an exit relies on the enter
 * before it. Colliders not tagged as the player are ignored throughout.
 */
#include "characters/waterDemage.h"

#include <cmath>

#include "characters/PlayerDeathHandler.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/survival/EntityEventHandler.h"
#include "platform/survival/FirstPersonController.h"
#include "platform/survival/Random.h"

namespace castaway {

namespace {
bool IsPlayer(const engine::Collider& c) { return c.object().tag == "Player"; }
}  // namespace

void waterDemage::Reflect(engine::TypeBuilder<waterDemage>& t) {
    t.Field("m_DamagePerSecond", &waterDemage::m_DamagePerSecond)
        .Field("bubbleEffact", &waterDemage::bubbleEffact)
        .Field("GroundTerrain", &waterDemage::GroundTerrain)
        .Field("Water", &waterDemage::Water)
        .Field("gurgur", &waterDemage::gurgur)
        .Field("underwaterFogColor", &waterDemage::underwaterFogColor)
        .Field("PlayerInside", &waterDemage::inside_);
}

void waterDemage::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    inside_ = true;
    // Set only while the player is inside; OnTriggerExit clears it.
    if (auto* death = other.object().GetAbove<PlayerDeathHandler>()) death->OnDeathWithWater = true;
    if (bubbleEffact) bubbleEffact->object().SwitchOn(true);
    if (gurgur) gurgur->SetEnabled(true);
    if (Water) Water->SetEnabled(true);
    if (GroundTerrain) GroundTerrain->SwitchOn(true);
    if (auto* body = other.object().GetAbove<survival::FirstPersonController>()) {
        // The old gravity must be saved before it is overwritten, since the exit has no other
        // source for it.
        GravityCache = body->m_Gravity;
        body->m_Gravity = 1;
    }
    // The fog is shared by the scene, so each setting changed below is cached first, including
    // whether fog was on at all.
    engine::Fog& fog = engine::Fog::Of(engine());
    FogColorCache = fog.color;
    FogModeCache = fog.mode;
    FogStartDistanceCache = fog.startDistance;
    FogEndDistanceCache = fog.endDistance;
    fogEnabledCache_ = fog.enabled;
    fog.enabled = true;
    fog.color = underwaterFogColor;
    fog.mode = engine::FogMode::Linear;
    // Linear fog from 0 to 15 thickens evenly with distance: something 7.5 units away is half
    // hidden, and beyond 15 only the fog colour is left.
    fog.startDistance = 0;
    fog.endDistance = 15;
}

void waterDemage::OnTriggerStay(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    // Halves go to the even neighbour (the default rounding mode).
    if (bubbleEffact) bubbleEffact->Emit(static_cast<int>(std::nearbyint(bubbleEffact->emissionRate)));
    // The health handler is looked for with Get on the collider's own object, unlike the death
    // handler and the controller, which are found with GetAbove.
    if (auto* hub = other.object().Get<survival::EntityEventHandler>()) {
        // A new rate is drawn each step and scaled to the step's length. With the default 3 to 5
        // and a step of 0.02 s, one step costs 0.06 to 0.1 health, about 4 a second on average.
        float perSecond = survival::Random::Of(engine()).Range(m_DamagePerSecond.x, m_DamagePerSecond.y);
        hub->TryChangeHealth(-perSecond * engine().time.fixedDeltaTime);
    }
}

void waterDemage::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    inside_ = false;
    if (auto* death = other.object().GetAbove<PlayerDeathHandler>()) death->OnDeathWithWater = false;
    if (bubbleEffact) bubbleEffact->object().SwitchOn(false);
    if (gurgur) gurgur->SetEnabled(false);
    if (Water) Water->SetEnabled(false);
    // The ground comes on when leaving as on entering.
    if (GroundTerrain) GroundTerrain->SwitchOn(true);
    // Gives back the gravity stored on entering, whatever it was, rather than a fixed normal
    // value.
    if (auto* body = other.object().GetAbove<survival::FirstPersonController>())
        body->m_Gravity = GravityCache;
    engine::Fog& fog = engine::Fog::Of(engine());
    fog.color = FogColorCache;
    fog.mode = FogModeCache;
    fog.startDistance = FogStartDistanceCache;
    fog.endDistance = FogEndDistanceCache;
    // Fog that was off before the dive goes off again.
    fog.enabled = fogEnabledCache_;
}

}  // namespace castaway
