#include "app/CommandSets.h"
#include "app/CommandWords.h"
#include "app/ScenarioRunner.h"
#include "app/SessionRecorder.h"
#include "platform/engine/Engine.h"

namespace castaway {

namespace {

// As many frames as `frames` takes: an hour at 60 a second.
constexpr int kMostSteps = ScenarioRunner::kMaxWaitSeconds * 60;
static_assert(kMostSteps == SessionRecorder::kMostFramesPerStep,
              "a recording writes only steps it can replay");

// Frames of a recorded session, each as long as the real frame was.
bool Step(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 2, 3, "step SECONDS [COUNT]", error)) return false;
    float seconds = 0;
    int count = 1;
    if (!NeedFloat(w[1], seconds, error)) return false;
    if (w.size() > 2 && !NeedInt(w[2], count, error)) return false;
    if (seconds <= 0 || seconds > 1) return error = "a frame lasts more than 0 and at most 1 second", false;
    if (count < 1 || count > kMostSteps)
        return error = "step runs 1 to " + std::to_string(kMostSteps) + " frames, not " + w[2], false;
    r.engine().RunFrames(count, seconds);
    return true;
}

}  // namespace

void RegisterReplayCommands(ScenarioRunner& runner) {
    runner.BeginSection("The scenario language");
    runner.AddCommand(
        "step",
        {{R"(`step SECONDS [COUNT]`)",
          R"(run COUNT frames (default 1, at most 216000) of SECONDS each, as a recorded session's real frames were)"}},
        Step);
}

}  // namespace castaway
