#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/npckit/CharacterDamage.h"
#include "platform/npckit/NPCAttack.h"
#include "platform/npckit/NPCSpawner.h"

namespace survival {
class EntityEventHandler;
struct HealthEventData;
}  // namespace survival

namespace castaway {

class AI;

// The NPC kit's side of one AI: what its damage component, its weapon and the spawner that
// made it ask of the character, and the hits its hub lets through to the damage component.
// Only AI makes one; it hooks it into the kit and everything it answers goes to that AI.
class AIKitAdapter final : public npckit::DamageListener,
                           public npckit::AttackAim,
                           public npckit::SpawnedCharacter {
public:
    ~AIKitAdapter() override;

private:
    friend class AI;

    AIKitAdapter() = default;
    // A copy (a cloned NPC's) answers for no one until its own AI hooks it up.
    AIKitAdapter(const AIKitAdapter&) : AIKitAdapter() {}
    AIKitAdapter& operator=(const AIKitAdapter&) = delete;

    // The spawner that makes the object tells the AI, whether or not the AI is on by then.
    void HookSpawner(AI& ai);
    // The AI's damage component, weapon and hub ask it from now on.
    void Hook(AI& ai);
    // The damage component and the weapon stop asking (the hub keeps its decider).
    void Unhook();
    // The hub's decider: a hit the hub is asked to take goes to the damage component, through
    // the body-part zone it struck.
    bool TakeHit(const survival::HealthEventData& data);

    void BeforeDamage(npckit::CharacterDamage& damage, const npckit::DamageHit& hit) override;
    void AfterDamage(npckit::CharacterDamage& damage, const npckit::DamageHit& hit) override;
    void BeforeDeath(npckit::CharacterDamage& damage) override;
    void AfterDeath(npckit::CharacterDamage& damage) override;
    bool TargetValid() const override;
    engine::Vec3 EyePoint() const override;
    engine::Vec3 AimPoint() const override;
    int ShotMask() const override;
    void ShotLanded(int layer, engine::Object& hit) override;
    void OnSpawned(npckit::NPCSpawner& spawner) override;

    AI* ai_ = nullptr;
    engine::Ref<npckit::CharacterDamage> damage_, spawnHook_;
    engine::Ref<npckit::NPCAttack> weapon_;
    engine::Ref<survival::EntityEventHandler> hub_;
};

}  // namespace castaway
