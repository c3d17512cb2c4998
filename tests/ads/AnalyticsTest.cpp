/*
 * Checks the analytics log from both sides: what an event leaves in memory and on disk, and what
 * reading a file back gives. The tests cover a round trip, a file with broken lines, and how the
 * kind of preference store decides whether there is a file at all. Files are written under
 * temporary folders.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/ads/AdsRuntime.h"
#include "platform/ads/Analytics.h"
#include "platform/engine/Engine.h"
#include "tests/support/TempFolder.h"

namespace {

// Reads the file unformatted, so spaces and newlines survive for an exact comparison; a file that
// cannot be opened gives an empty string.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Analytics, eventsGoToMemoryAndOneJsonLineEachToTheFile) {
    testsupport::TempFolder dir;
    ads::Analytics a;
    // Nothing in this test creates "data", so the folder has to come into being through the log
    // itself.
    a.SetFolder(dir.path() / "data");
    EXPECT_TRUE(a.LogEvent("Splash_Scene", 0.5));
    EXPECT_TRUE(a.LogEvent("Add_Miss_Rewarded", 12.25));
    EXPECT_EQ(a.Count("Splash_Scene"), 1);
    // Both times are exact in binary (0.5 and 12.25), so the expected text does not depend on
    // rounding.
    EXPECT_EQ(
        Slurp(a.file()),
        "{\"event\":\"Splash_Scene\",\"time\":0.5}\n{\"event\":\"Add_Miss_Rewarded\",\"time\":12.25}\n");

    auto back = ads::Analytics::ReadFile(a.file());
    ASSERT_TRUE(back.found);
    ASSERT_EQ(back.events.size(), 2u);
    EXPECT_EQ(back.events[1].name, "Add_Miss_Rewarded");
    EXPECT_DOUBLE_EQ(back.events[1].time, 12.25);
}

TEST(Analytics, damagedLinesAreReportedAndTheRestKept) {
    testsupport::TempFolder dir;
    dir.Write("events.jsonl",
              "{\"event\":\"A\",\"time\":1}\n{\"event\":\"B\",\"ti\n[1,2]\n\n{\"event\":\"C\"}\n");
    auto back = ads::Analytics::ReadFile(dir.path() / "events.jsonl");
    ASSERT_EQ(back.events.size(), 2u);
    EXPECT_EQ(back.events[0].name, "A");
    EXPECT_EQ(back.events[1].name, "C");
    EXPECT_EQ(back.problems, (std::vector<std::string>{"events.jsonl:2: not an event, skipped",
                                                       "events.jsonl:3: not an event, skipped"}));
}

TEST(Analytics, theFileSitsBesideAStoreFileAndAStoreInMemoryKeepsNone) {
    testsupport::TempFolder dir;
    engine::Log log;
    auto store = engine::PrefStore::OpenFile(dir.path() / "prefs.db", log);
    ASSERT_NE(store, nullptr);
    {
        engine::Engine e(engine::EngineOptions{.contentDir = {}, .prefs = store.get()});
        EXPECT_EQ(ads::AdsRuntime::Of(e).analytics().file(), dir.path() / "events.jsonl");
    }
    // Built without options, this engine has no store file to sit beside, yet logging still
    // succeeds and counts.
    engine::Engine memory;
    EXPECT_TRUE(ads::AdsRuntime::Of(memory).analytics().file().empty());
    EXPECT_TRUE(ads::AdsRuntime::Of(memory).analytics().LogEvent("Splash_Scene", 0));
    EXPECT_EQ(ads::AdsRuntime::Of(memory).analytics().Count("Splash_Scene"), 1);
}

}  // namespace
