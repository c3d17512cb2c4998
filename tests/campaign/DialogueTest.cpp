/*
 * Plays the two conversations of the second island, with the master and with the mechanic, by
 * entering their trigger zones and clicking answer buttons, then checks where each choice leads.
 * An outcome is read from the failure text, the saved CurrentLevelIsland_2 and which objects are
 * on. The master's talk runs over numbered answer pages, so a button can be pressed only after the
 * typing before it has ended; the mechanic's is settled by a single answer. Cases build a world of
 * their own, so no flag or saved step passes from one to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "campaign/ManagerIsland2.h"
#include "campaign/MechanicTypeWrite.h"
#include "campaign/TriggerHandler.h"
#include "campaign/TyperWriter.h"
#include "inventory/ControllEnableDisable.h"
#include "platform/engine/Collider.h"
#include "platform/engine/ui/Button.h"
#include "tests/campaign/IslandTwoWorld.h"

namespace {

using islandtest::IslandTwo;
using islandtest::Seed;

// The second island with the moves a conversation needs. Both helpers wait for objects to come on
// instead of for fixed times, so the length of the typed text can change without breaking them.
struct Talk : IslandTwo {
    explicit Talk(const Seed& seed) : IslandTwo(seed) {}
    // Waits up to 40 seconds for the button to be active, as it appears only once its page is
    // typed, and returns false without clicking if it never does.
    bool Press(const std::string& path) {
        if (!Until([&] { return Active(path); }, 40)) return false;
        At(path)->Get<engine::Button>()->Click();
        return true;
    }
    // Hands the player's body straight to the trigger, so nobody has to walk there. ASSERT_TRUE
    // needs a void function, and its failure leaves only this helper, not the calling test.
    void MeetTheMaster() {
        At("/Levels/Step4/MasterMeet")->Get<castaway::TriggerHandler>()->OnTriggerEnter(PlayerBody());
        ASSERT_TRUE(Until([&] { return Active("/MasterScene/Dialogue/Printer"); }, 5));
    }
};

// Has no slash at its end, since the page number is joined on directly: with "0/ABTN" it gives
// /MasterScene/Dialogue/Answers0/ABTN.
const char* kAnswers = "/MasterScene/Dialogue/Answers";

TEST(MasterDialogue, typesLetterByLetterAndOffersTheFirstAnswersAfterPageZero) {
    Talk w({{"CurrentLevelIsland_2", 4}});
    w.MeetTheMaster();
    auto& master = *w.At("/MasterScene/Dialogue")->Get<castaway::TyperWriter>();
    const std::string line = master.storyStrings[0].story[0];
    ASSERT_TRUE(w.Until([&] { return master.txt->text.size() > 3; }, 2));
    // The typed text begins with a space, so at size 4 it must equal that space and the first
    // three letters of the line.
    EXPECT_EQ(master.txt->text, (" " + line).substr(0, master.txt->text.size()));
    EXPECT_FALSE(w.Active(std::string(kAnswers) + "0"));
    ASSERT_TRUE(w.Until([&] { return w.Active(std::string(kAnswers) + "0"); }, 20));
    EXPECT_FALSE(w.Active("/MasterScene/Dialogue/Printer"));
    // Only the last line of the page is left in the text, so a new line replaces the one before
    // it.
    EXPECT_EQ(master.txt->text, " " + master.storyStrings[0].story.back());
}

TEST(MasterDialogue, everyBranchCodeLeadsToItsOutcome) {
    struct Case {
        std::vector<std::string> presses;  // answer buttons, in order
        const char* outcome;               // "arrest", "sent away" or "map"
    };
    // Page 2 is reached both from 0/BBTN and through page 1 by 1/ABBTN, and 2/ABABTN gives the map
    // either way.
    const Case cases[] = {
        {{"0/ABTN", "1/AABTN"}, "arrest"}, {{"0/ABTN", "1/ABBTN", "2/ABABTN"}, "map"},
        {{"0/BBTN", "2/ABABTN"}, "map"},   {{"0/BBTN", "2/ABBBTN"}, "sent away"},
        {{"0/CBTN"}, "sent away"},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (auto& p : c.presses) trace += p + " ";
        SCOPED_TRACE(trace);
        Talk w({{"CurrentLevelIsland_2", 4}});
        w.MeetTheMaster();
        for (auto& p : c.presses) ASSERT_TRUE(w.Press(kAnswers + p)) << p;
        const std::string outcome = c.outcome;
        if (outcome == "arrest") {
            ASSERT_TRUE(w.Until([&] { return w.Failure() != "(no failure)"; }, 30));
            EXPECT_EQ(w.Failure(), "Master arrest you");
            EXPECT_FALSE(w.At("/MasterScene")->isOn());
            EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 4);
        } else if (outcome == "map") {
            // The map is shown while the saved step is still 4; the step becomes 5 and the scene
            // closes only later, so the two waits must stay in this order.
            ASSERT_TRUE(w.Until([&] { return w.Active("/MasterScene/Map"); }, 60));
            EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 4);
            ASSERT_TRUE(w.Until([&] { return w.Pref("CurrentLevelIsland_2") == 5; }, 40));
            EXPECT_FALSE(w.At("/MasterScene")->isOn());
            EXPECT_TRUE(w.d().PLayerCamera->enabled());
            EXPECT_TRUE(w.Active("/Indicators/BoatBase"));
            EXPECT_EQ(w.d().ObjectiveHeading->text, "Find Boat Base");
            EXPECT_EQ(w.Failure(), "(no failure)");
        } else {
            // Being sent away is no failure: the step stays at 4 and the meeting's collider and
            // ring are on again, so the player can come back.
            ASSERT_TRUE(w.Until([&] { return !w.At("/MasterScene")->isOn(); }, 30));
            EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 4);
            EXPECT_TRUE(w.Active("/Indicators/MasterBase"));
            EXPECT_TRUE(w.At("/Levels/Step4/MasterMeet")->Get<engine::Collider>()->enabled());
            EXPECT_TRUE(w.Active("/Levels/Step4/MasterMeet/Ring"));
            // A second visit starts from the first page with every flag clear.
            auto& master = *w.At("/MasterScene/Dialogue")->Get<castaway::TyperWriter>();
            EXPECT_FALSE(master.isNutral || master.isLevelFailed || master.isgettingMap || master.isComplete);
            w.MeetTheMaster();
            ASSERT_TRUE(w.Until([&] { return w.Active(std::string(kAnswers) + "0"); }, 30));
        }
    }
}

TEST(MasterDialogue, theMapComesNoSoonerThanTheMastersWalk) {
    Talk w({{"CurrentLevelIsland_2", 4}});
    w.MeetTheMaster();
    ASSERT_TRUE(w.Press(std::string(kAnswers) + "0/BBTN"));
    ASSERT_TRUE(w.Press(std::string(kAnswers) + "2/ABABTN"));
    auto* figure = w.At("/MasterScene/MasterFigure")->Get<engine::Animator>();
    ASSERT_TRUE(w.Until([&] { return figure->CurrentStateName() == "Walking"; }, 30));
    // The map has to appear between 22.9 and 23.1 seconds after the walk is first seen, and by
    // then the figure stands idle.
    w.Seconds(22.9);
    EXPECT_FALSE(w.Active("/MasterScene/Map"));
    w.Seconds(0.2);
    EXPECT_TRUE(w.Active("/MasterScene/Map"));
    EXPECT_EQ(figure->CurrentStateName(), "StandIdle");
}

TEST(MechanicDialogue, eachAnswerLeadsToItsOutcome) {
    struct Case {
        const char* answer;
        const char* outcome;
    };
    const Case cases[] = {{"ABTN", "runs"}, {"BBTN", "follows"}, {"DBTN", "follows"}, {"CBTN", "killed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Talk w({{"CurrentLevelIsland_2", 6}});
        // Caught and run off, he carries his talk zones to where he stops.
        w.At("/AIGroup/Mechanic Colony/Mechanic/Talk")->SwitchOn(true);
        engine::Object* talk = w.At("/AIGroup/Mechanic Colony/Mechanic/Talk/First Talk");
        talk->Get<castaway::TriggerHandler>()->OnTriggerEnter(w.PlayerBody());
        ASSERT_TRUE(w.Press(std::string("/MechanicDialogue/Dialogue/Answers/") + c.answer));
        auto* mechanic = w.At("/AIGroup/Mechanic Colony/Mechanic");
        const std::string outcome = c.outcome;
        // Checked with no wait after the click, so the failure and the closing of the dialogue
        // must both happen within the click itself. The other answers close it only after a while.
        if (outcome == "killed") {
            EXPECT_EQ(w.Failure(), "You kill the Mechanic");
            EXPECT_FALSE(w.At("/MechanicDialogue")->isOn());
            EXPECT_FALSE(w.Active("/MechanicDialogue/Dialogue/Printer"));
            continue;
        }
        ASSERT_TRUE(w.Until([&] { return !w.At("/MechanicDialogue")->isOn(); }, 40));
        EXPECT_EQ(w.Failure(), "(no failure)");
        if (outcome == "runs") {
            EXPECT_TRUE(mechanic->Get<castaway::AI>()->walkOnPatrol);
            EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 6);
            EXPECT_TRUE(w.Active("/AIGroup/Mechanic Colony/Mechanic/Talk/Talk Again"))
                << "caught again, he gives in at once";
        } else {
            // The mechanic himself goes off and a separate follower object comes on in his place,
            // while the step moves from 6 to 7.
            EXPECT_FALSE(mechanic->isOn());
            EXPECT_TRUE(w.Active("/AIGroup/Mechanic Follower"));
            EXPECT_TRUE(w.Active("/Indicators/Dock"));
            EXPECT_EQ(w.Pref("CurrentLevelIsland_2"), 7);
        }
    }
}

}  // namespace
