/*
 * Starts the raft animation through the game manager when an object tagged Raft enters the zone;
 * other objects are ignored.
 */
#include "campaign/RaftTrigger.h"

#include "campaign/GameManager.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Object.h"

namespace castaway {

void RaftTrigger::OnTriggerEnter(engine::Collider& other) {
    if (other.object().tag != "Raft") return;
    if (GameManager* gm = GameManager::Instance(engine())) gm->StartRaftAnim();
}

}  // namespace castaway
