/*
 * Keeps a list of NPCs and steers them through their hideFromPlayer and huntPlayer flags. The
 * SpawnEnemy routine, begun in Start, sets a random one hunting after each random wait.
 * HideFromPlayer reverses that and restarts the NPC, and a delayed step clears only the hiding, so
 * hunting resumes when the NPC is picked again.
 */
#include "characters/WaveController.h"

#include "characters/AI.h"
#include "characters/Player.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InstanceCache.h"
#include "platform/npckit/KitRandom.h"

namespace castaway {

void WaveController::Reflect(engine::TypeBuilder<WaveController>& t) {
    t.Field("enemy", &WaveController::enemy)
        .Field("player", &WaveController::player)
        .Field("timeInterval", &WaveController::timeInterval)
        .Op("HideFromPlayer", &WaveController::HideAll)
        .Op("EnemyCount", &WaveController::EnemyCount);
}

void WaveController::Awake() { engine::InstanceCache<WaveController>::Hold(*this); }

void WaveController::OnDestroy() { engine::InstanceCache<WaveController>::Release(*this); }

void WaveController::Start() {
    if (!player)
        if (engine::Object* p = engine().FindTagged("Player")) player = p->Get<Player>();
    StartRoutine(SpawnEnemy(), "SpawnEnemy");
}

WaveController* WaveController::Find(engine::Engine& engine) {
    return engine::InstanceCache<WaveController>::Find(engine);
}

engine::Routine WaveController::SpawnEnemy() {
    for (;;) {
        auto& random = npckit::KitRandom::Of(engine());
        co_await engine::Wait{random.Range(timeInterval.x, timeInterval.y)};
        // Dead references go first, so the random index falls among NPCs that still exist. An
        // empty list ends the routine, and only Start begins it again.
        std::erase_if(enemy, [](const engine::Ref<AI>& r) { return !r; });
        if (enemy.empty()) co_return;
        AI* picked = enemy[static_cast<std::size_t>(random.Index(static_cast<int>(enemy.size())))].get();
        // An invisible player costs the wave its turn, and the next wait begins; with no player
        // set, the hunt is still ordered.
        if (!(player && player->invisible) && picked) {
            picked->hideFromPlayer = false;
            picked->huntPlayer = true;
        }
        if (enemy.empty()) co_return;
    }
}

void WaveController::HideFromPlayer(AI& ai) {
    ai.hideFromPlayer = true;
    ai.huntPlayer = false;
    ai.attackFinished = true;
    // The restart would forget the hit that sent it here; the widened sight of the 6 s after a
    // hit and the end of the blind spot behind it rest on that time.
    const float hitAt = ai.attackedTime;
    ai.Activate();
    ai.attackedTime = hitAt;
    ai.SpawnNPC();
    if (WaveController* wave = Find(ai.engine())) {
        wave->UnHideEnemy(ai);
    } else {
        // A scene without a wave controller: the NPC's own delayed call ends the hiding.
        ai.CallLater("UnHide", 5);
    }
}

void WaveController::HideFromPlayerAll(engine::Engine& engine) {
    WaveController* wave = Find(engine);
    if (!wave) return;
    // Works on a copy, so a change to enemy while the NPCs restart, as Remove makes, cannot upset
    // the loop.
    std::vector<engine::Ref<AI>> list = wave->enemy;
    for (auto& ref : list)
        if (AI* ai = ref.get(); ai && ai->owner()->isOnInTree()) HideFromPlayer(*ai);
}

void WaveController::UnHideEnemy(AI& ai) { StartRoutine(UnHideEnemyFromPlayer(&ai)); }

// Holds a reference rather than a pointer, because the NPC may be destroyed within the 5 seconds.
engine::Routine WaveController::UnHideEnemyFromPlayer(engine::Ref<AI> ai) {
    co_await engine::Wait{5};
    if (AI* a = ai.get()) a->hideFromPlayer = false;
}

void WaveController::Remove(const AI& ai) {
    std::erase_if(enemy, [&ai](const engine::Ref<AI>& r) { return !r || r.get() == &ai; });
}

}  // namespace castaway
