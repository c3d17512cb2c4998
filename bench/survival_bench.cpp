#include <benchmark/benchmark.h>

#include <memory>

#include "app/Game.h"
#include "inventory/PlayerEventHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/survival/FirstPersonItems.h"
#include "platform/survival/InventoryControllerBase.h"
#include "platform/survival/LookController.h"
#include "platform/survival/MineableObject.h"

namespace {

// The survival test scene with the player facing the rock, a pickaxe in hand that never wears
// out and swings without waiting, and a rock that never falls.
struct Swinging {
    std::unique_ptr<engine::PrefStore> store = engine::PrefStore::InMemory();
    castaway::Game game{castaway::DefaultContentDir(), *store};
    survival::FirstPersonItems* hands = nullptr;
    survival::MineableObject* rock = nullptr;

    Swinging() {
        engine::Engine& e = game.engine();
        if (!e.scenes().LoadSceneNow("survival-test")) return;
        e.Step();
        auto* hub = castaway::PlayerEventHandler::Find(e);
        rock = e.FindByPath("/Rock")->Get<survival::MineableObject>();
        rock->m_MaxHealth = 1e9f;
        rock->Regrow();
        rock->m_HitLootAmount = 0;  // the backpack would fill up
        auto* body = hub->owner();
        body->Get<survival::LookController>()->SetLook(0, -45);
        body->SetPosition({4, 0.05f, 1.6f});
        int added = 0;
        survival::InventoryControllerBase::Find(e)->AddItemToCollection("Pickaxe", 1, "Hotbar", added);
        hands = body->Get<survival::FirstPersonItems>();
        hands->m_UseInterval = 0;
        hands->SelectSlot(0);
        e.Step();
    }
    void Swing() {
        hands->Equipped()->SetPropertyValue("Durability", 80);
        hands->UsePrimary();
    }
};

// One frame of the test scene (trees, rock, box, campfire, bag, water, HUD) with a swing in it.
void BM_FrameWithASwing(benchmark::State& state) {
    Swinging w;
    if (!w.hands || !w.hands->Equipped()) return state.SkipWithError("the scene or the pickaxe is missing");
    engine::Engine& e = w.game.engine();
    for (auto _ : state) {
        w.Swing();
        e.Step();
    }
    if (!w.hands->LastHitObject()) state.SkipWithError("the swing met nothing");
}
BENCHMARK(BM_FrameWithASwing)->Unit(benchmark::kMicrosecond);

// One use on its own: the centre ray, the hit on the rock and the wear of the tool.
void BM_OneUse(benchmark::State& state) {
    Swinging w;
    if (!w.hands || !w.hands->Equipped()) return state.SkipWithError("the scene or the pickaxe is missing");
    for (auto _ : state) w.Swing();
    if (w.hands->LastHitObject() != w.rock->owner()) state.SkipWithError("the swing did not meet the rock");
}
BENCHMARK(BM_OneUse)->Unit(benchmark::kMicrosecond);

}  // namespace
