/*
 * Checks that capture keeps the lines between StartCapture and StopCapture with level and text,
 * that the enabled flag silences capture and sinks together, and that an engine's own errors go
 * through the same flag.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace enginetest {
namespace {

using engine::Log;
using engine::LogLevel;

TEST(LogTest, captureKeepsEveryLineWithItsLevelAndTextUnchanged) {
    Log log;
    log.Info("before capture");
    log.StartCapture();
    log.Info("<color=yellow>Loading</color> island-1");
    log.Warning("low food");
    log.Error("Scene 'x' couldn't be loaded");
    log.StopCapture();
    log.Info("after capture");

    // Five lines were logged, but the first came before the capture and the last after it, which
    // leaves three.
    ASSERT_EQ(log.Captured().size(), 3u);
    EXPECT_EQ(log.Captured()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Captured()[0].text, "<color=yellow>Loading</color> island-1");
    EXPECT_EQ(log.Captured()[1].level, LogLevel::Warning);
    EXPECT_EQ(log.Captured()[2].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains("couldn't be loaded"));
    EXPECT_FALSE(log.Contains("after capture"));
    log.ClearCaptured();
    EXPECT_TRUE(log.Captured().empty());
}

TEST(LogTest, aSwitchedOffLogRecordsNothingAnywhere) {
    Log log;
    std::vector<std::string> seen;
    engine::Connection sink = log.AddSink([&](const engine::LogLine& l) { seen.push_back(l.text); });
    log.StartCapture();

    log.enabled = false;
    log.Info("quiet");
    log.Error("also quiet");
    // Capture is already running, so an empty list can only be due to the flag.
    EXPECT_TRUE(log.Captured().empty());
    EXPECT_TRUE(seen.empty());

    log.enabled = true;
    log.Warning("heard");
    EXPECT_EQ(seen, std::vector<std::string>{"heard"});
    EXPECT_EQ(log.Captured().size(), 1u);

    // Cutting off the sink leaves the capture running: the next line raises only the second count.
    sink.Disconnect();
    log.Info("only captured");
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(log.Captured().size(), 2u);
}

TEST(LogTest, theEnginesOwnErrorsObeyTheSwitch) {
    ContentFolder content;
    engine::Engine e(engine::EngineOptions{.contentDir = content.path()});
    e.log.StartCapture();
    e.log.enabled = false;
    // The load still reports its failure through the result; only the log line is held back.
    EXPECT_FALSE(e.scenes().LoadSceneNow("nowhere"));
    EXPECT_TRUE(e.log.Captured().empty());
    e.log.enabled = true;
    EXPECT_FALSE(e.scenes().LoadSceneNow("nowhere"));
    EXPECT_TRUE(e.log.Contains("Scene 'nowhere' couldn't be loaded"));
}

}  // namespace
}  // namespace enginetest
