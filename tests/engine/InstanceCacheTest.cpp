#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/InstanceCache.h"

namespace enginetest {
namespace {

using Cache = engine::InstanceCache<Recorder>;

Recorder* Make(engine::Engine& e, const char* name, bool on = true) {
    Object* o = e.CreateObject(name);
    auto* r = o->Add<Recorder>();
    o->SwitchOn(on);
    return r;
}

TEST_F(EngineTest, anInstanceFoundOnFirstUseStaysUntilItsObjectGoes) {
    EXPECT_EQ(Cache::FindInScenes(engine), nullptr);
    Recorder* off = Make(engine, "Off", false);
    EXPECT_EQ(Cache::FindInScenes(engine), nullptr);  // switched off: only asked for with includeOff
    EXPECT_EQ(Cache::FindInScenes(engine, true), off);
    Recorder* first = Make(engine, "First");
    EXPECT_EQ(Cache::FindInScenes(engine), off);  // held, so no new look
    engine.Destroy(off->owner());
    EXPECT_EQ(Cache::FindInScenes(engine), first);  // on its way out: looked for again
    engine.Step();
    Make(engine, "Second");
    EXPECT_EQ(Cache::Find(engine), first);
    engine.Destroy(first->owner());
    engine.Step();
    EXPECT_EQ(Cache::Find(engine), nullptr);  // gone with its object
    EXPECT_EQ(Cache::FindInScenes(engine)->owner()->name, "Second");
}

TEST_F(EngineTest, anInstanceHeldClaimedAndReleasedByItsComponents) {
    Recorder* a = Make(engine, "A");
    Recorder* b = Make(engine, "B");
    // Claim: the first one stays.
    EXPECT_TRUE(Cache::Claim(*a));
    EXPECT_TRUE(Cache::Claim(*a));
    EXPECT_FALSE(Cache::Claim(*b));
    EXPECT_EQ(Cache::Find(engine), a);
    // Hold: the last one wins.
    Cache::Hold(*b);
    EXPECT_EQ(Cache::Find(engine), b);
    // Only the holder lets go.
    EXPECT_FALSE(Cache::Release(*a));
    EXPECT_EQ(Cache::Find(engine), b);
    EXPECT_TRUE(Cache::Release(*b));
    EXPECT_EQ(Cache::Find(engine), nullptr);
    // Two engines never share one.
    engine::Engine other;
    Cache::Hold(*a);
    EXPECT_EQ(Cache::Find(other), nullptr);
}

}  // namespace
}  // namespace enginetest
