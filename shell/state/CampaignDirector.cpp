/*
 * Hands the lookup to InstanceCache's FindInScenes for the given engine and keeps no pointer
 * itself.
 */
#include "shell/state/CampaignDirector.h"

#include "platform/engine/InstanceCache.h"

namespace castaway {

CampaignDirector* CampaignDirector::Find(engine::Engine& engine) {
    return engine::InstanceCache<CampaignDirector>::FindInScenes(engine);
}

}  // namespace castaway
