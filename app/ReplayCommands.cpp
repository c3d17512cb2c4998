/*
 * Adds the `step` command, which runs a number of engine frames of a chosen length, so that a
 * script can repeat the uneven frame times of a recording.
 */
#include "app/CommandSets.h"
#include "app/CommandWords.h"
#include "app/ScenarioRunner.h"
#include "platform/engine/Engine.h"

namespace castaway {

namespace {

// Frames of a recorded session, each as long as the real frame was.
bool Step(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 2, 3, "step SECONDS [COUNT]", error)) return false;
    float seconds = 0;
    int count = 1;
    if (!NeedFloat(w[1], seconds, error)) return false;
    if (w.size() > 2 && !NeedInt(w[2], count, error)) return false;
    // Both limits are checked before a frame runs: `step 0.02 3` runs three frames of 0.02
    // seconds, while `step 0 3` fails and runs none.
    if (seconds <= 0 || seconds > 1) return error = "a frame lasts more than 0 and at most 1 second", false;
    if (count < 1) return error = "step runs at least one frame", false;
    r.engine().RunFrames(count, seconds);
    return true;
}

}  // namespace

void RegisterReplayCommands(ScenarioRunner& runner) {
    // BeginSection reuses a section with the same title, so this row joins that table.
    runner.BeginSection("The scenario language");
    runner.AddCommand(
        "step",
        {{R"(`step SECONDS [COUNT]`)",
          R"(run COUNT frames (default 1) of SECONDS each, as a recorded session's real frames were)"}},
        Step);
}

}  // namespace castaway
