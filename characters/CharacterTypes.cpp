/*
 * Puts the character component types into the engine's type registry through one function. Each
 * Add call names one class, and the NPC kit's types come in through the kit's own registration
 * function, called partway down the list. The component classes registered here follow a pattern
 * seen in Chase or AIGroup: a static TypeName and a static Reflect that lists fields and
 * operations. A new component in this folder needs both its include above and its own Add call
 * below.
 */
#include "characters/CharacterTypes.h"

#include "characters/AI.h"
#include "characters/AIAnimator.h"
#include "characters/AIDistanceManager.h"
#include "characters/AIGroup.h"
#include "characters/CannibalResetter.h"
#include "characters/Chase.h"
#include "characters/ContinueOffer.h"
#include "characters/DemagePlayer.h"
#include "characters/DisableAtStart.h"
#include "characters/EnableObject.h"
#include "characters/FPSRigidBodyWalkerS.h"
#include "characters/FlyingPlayerController.h"
#include "characters/HatchetSpawnFinder.h"
#include "characters/HealthOfYeti.h"
#include "characters/LocationDamage.h"
#include "characters/LookAt.h"
#include "characters/LookAtCamera.h"
#include "characters/Player.h"
#include "characters/PlayerController.h"
#include "characters/PlayerDeathHandler.h"
#include "characters/PlayerMouseLook.h"
#include "characters/RespawnManager.h"
#include "characters/Test.h"
#include "characters/WASD.h"
#include "characters/WaveController.h"
#include "characters/waterDemage.h"
#include "platform/engine/Registry.h"
#include "platform/npckit/NpcKitTypes.h"

namespace castaway {

void RegisterCharacterTypes(engine::TypeRegistry& registry) {
    registry.Add<Player>();
    registry.Add<FPSRigidBodyWalkerS>();
    registry.Add<PlayerController>();
    registry.Add<FlyingPlayerController>();
    registry.Add<PlayerMouseLook>();
    registry.Add<WASD>();
    registry.Add<LookAt>();
    registry.Add<LookAtCamera>();
    registry.Add<EnableObject>();
    registry.Add<DisableAtStart>();
    registry.Add<Test>();
    registry.Add<PlayerDeathHandler>();
    registry.Add<RespawnManager>();
    registry.Add<RespawnObject>();
    registry.Add<HatchetSpawnFinder>();
    registry.Add<waterDemage>();
    // The kit brings a whole set of types with one call, so they are not listed singly here.
    npckit::RegisterNpcKitTypes(registry);
    registry.Add<AI>();
    registry.Add<WaveController>();
    registry.Add<LocationDamage>();
    registry.Add<DemagePlayer>();
    registry.Add<HealthOfYeti>();
    registry.Add<ContinueOffer>();
    registry.Add<Chase>();
    registry.Add<AIAnimator>();
    registry.Add<AIGroup>();
    registry.Add<AIDistanceManager>();
    // This class is declared in AIDistanceManager.h, beside the type added just before it.
    registry.Add<AITriggerManager>();
    registry.Add<CannibalResetter>();
}

}  // namespace castaway
