#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "tests/engine/StaticsOtherFile.h"

namespace enginetest {
namespace {

// Named as the private state type of StaticsOtherFile.cpp, and laid out differently.
struct Cache {
    std::string name = "this file";
    int uses = 0;
};

TEST(EngineStatics, privateTypesOfTwoFilesWithOneNameKeepTheirOwnState) {
    engine::Engine e;
    Cache& mine = e.Statics<Cache>();
    mine.uses = 5;
    OtherFileCacheTouch(e, 7);
    OtherFileCacheTouch(e, 1);
    EXPECT_EQ(OtherFileCacheSum(e), 8);
    EXPECT_EQ(mine.name, "this file");
    EXPECT_EQ(mine.uses, 5);
    EXPECT_NE(static_cast<void*>(&mine), OtherFileCacheAddress(e));
    // The same type reached twice is one state, per engine.
    EXPECT_EQ(&e.Statics<Cache>(), &mine);
    engine::Engine other;
    EXPECT_EQ(other.Statics<Cache>().uses, 0);
    EXPECT_EQ(OtherFileCacheSum(other), 0);
}

}  // namespace
}  // namespace enginetest
