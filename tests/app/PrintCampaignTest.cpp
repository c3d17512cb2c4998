/*
 * Checks that `print campaign` reports the progress of the island whose scene is loaded and not
 * the other's. Both progress values are stored with different numbers, 8 and 6, so a mix-up shows
 * in the text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "platform/engine/PrefStore.h"
#include "tests/support/TempFolder.h"

namespace {

// `print campaign` on a saved game with both islands' steps stored: what it says of the scene.
std::string PrintCampaignOn(const std::string& scene) {
    testsupport::TempFolder folder{"castaway-print-campaign"};
    // The values are set before the load, so the scene finds them when it starts, and the wait
    // lets a second of play pass before the print.
    folder.Write("test.scn", "prefs set CurrentLevel int 8\nprefs set CurrentLevelIsland_2 int 6\nload " +
                                 scene + "\nwait 1\nprint campaign\n");
    auto store = engine::PrefStore::InMemory();
    castaway::Game game(castaway::DefaultContentDir(), *store);
    std::ostringstream out;
    castaway::ScenarioRunner runner(game.engine(), out);
    runner.RunFile(folder.path() / "test.scn");
    return out.str();
}

TEST(PrintCampaign, eachIslandReportsItsOwnStepAndObjective) {
    std::string second = PrintCampaignOn("island-2");
    EXPECT_NE(second.find("island 2 step 6\n"), std::string::npos) << second;
    // Step 8 belongs to the first island and must not show here; the second half checks the
    // reverse.
    EXPECT_EQ(second.find("step 8"), std::string::npos) << second;
    EXPECT_NE(second.find("objective: \"Find Machanic\""), std::string::npos) << second;

    std::string first = PrintCampaignOn("island-1");
    EXPECT_NE(first.find("step 8, tutorial level"), std::string::npos) << first;
    EXPECT_EQ(first.find("island 2 step"), std::string::npos) << first;
}

}  // namespace
