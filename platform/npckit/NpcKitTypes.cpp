/*
 * Adds the kit's components to the given registry one type at a time, so a new component needs its
 * own Add line here besides its TypeName and Reflect.
 */
#include "platform/npckit/NpcKitTypes.h"

#include "platform/engine/Registry.h"
#include "platform/npckit/CharacterAnimator.h"
#include "platform/npckit/CharacterDamage.h"
#include "platform/npckit/NPCAttack.h"
#include "platform/npckit/NPCSpawner.h"
#include "platform/npckit/VoiceSource.h"
#include "platform/npckit/WaypointGroup.h"

namespace npckit {

void RegisterNpcKitTypes(engine::TypeRegistry& registry) {
    registry.Add<CharacterAnimator>();
    registry.Add<VoiceSource>();
    registry.Add<CharacterDamage>();
    registry.Add<NPCAttack>();
    registry.Add<NPCSpawner>();
    registry.Add<WaypointGroup>();
}

}  // namespace npckit
