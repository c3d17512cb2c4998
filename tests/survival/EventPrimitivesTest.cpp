/*
 * Exercises AttemptEvent, ObservableValue, PlayerActivity and EventMessage by themselves, without
 * an engine or a scene. Each test connects listeners that count calls or collect values in local
 * variables, triggers the type, and then compares what was heard with what the call answered. The
 * Connection that Connect returns is kept in a local for as long as the test listens. The tables
 * of cases run in a loop with a fresh object for each row, so no state passes from one row to the
 * next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/survival/AttemptEvent.h"
#include "platform/survival/EventMessage.h"
#include "platform/survival/ObservableValue.h"
#include "platform/survival/PlayerActivity.h"

namespace {

using survival::AttemptEvent;
using survival::EventMessage;
using survival::ObservableValue;
using survival::PlayerActivity;

TEST(AttemptEvent, answersAndNotifiesAsItsDeciderSays) {
    enum class Decider { None, Agrees, Refuses };
    struct Case {
        const char* name;
        bool withArgument;
        Decider decider;
        bool answer;
    };
    // The two forms differ only when no decider is set: Try() then succeeds, while Try(7) fails.
    // Once there is a decider, its answer is the result in both forms.
    const std::vector<Case> cases = {
        {"no arguments, no decider", false, Decider::None, true},
        {"no arguments, decider agrees", false, Decider::Agrees, true},
        {"no arguments, decider refuses", false, Decider::Refuses, false},
        {"an argument, no decider", true, Decider::None, false},
        {"an argument, decider agrees", true, Decider::Agrees, true},
        {"an argument, decider refuses", true, Decider::Refuses, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int heard = 0;
        int seen = 0;
        bool answer;
        if (c.withArgument) {
            AttemptEvent<int> attempt;
            // The decider stores its argument in seen before it answers, so the check below shows
            // that Try(7) hands over the 7 even when the decider refuses.
            if (c.decider != Decider::None)
                attempt.SetDecider([&](const int& v) { return seen = v, c.decider == Decider::Agrees; });
            // Adding the argument instead of counting calls lets one total prove two things: 7
            // means one call with the right value, 14 would mean two calls, and 0 means none.
            const engine::Connection listening = attempt.Connect([&](const int& v) { heard += v; });
            answer = attempt.Try(7);
            if (c.decider != Decider::None) {
                EXPECT_EQ(seen, 7);
            }
        } else {
            AttemptEvent<> attempt;
            if (c.decider != Decider::None) attempt.SetDecider([&] { return c.decider == Decider::Agrees; });
            // There is no argument to add here, so a fixed 7 keeps the total comparable with the
            // other branch and one check serves both.
            const engine::Connection listening = attempt.Connect([&] { heard += 7; });
            answer = attempt.Try();
        }
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(heard, c.answer ? 7 : 0) << "listeners run exactly when the try succeeds";
    }
}

TEST(AttemptEvent, passesBothArgumentsAndKeepsOneDecider) {
    AttemptEvent<std::string, bool> attempt;
    attempt.SetDecider([](const std::string&, const bool&) { return false; });
    // Setting a decider again replaces the earlier one. The first refuses everything, so
    // Try("Axe", true) could not succeed if it were still asked.
    attempt.SetDecider([](const std::string& s, const bool& b) { return b && !s.empty(); });
    std::vector<std::string> heard;
    const engine::Connection listening1 =
        attempt.Connect([&](const std::string& s, const bool&) { heard.push_back(s); });
    EXPECT_TRUE(attempt.Try("Axe", true));
    EXPECT_FALSE(attempt.Try("Axe", false));
    EXPECT_EQ(heard, std::vector<std::string>{"Axe"});
}

TEST(ObservableValue, callsListenersOnlyOnARealChange) {
    struct Case {
        const char* name;
        std::vector<float> sets;
        std::vector<float> heard;
    };
    // Each row starts at 100. {50, 50} is heard once because the second Set finds 50 already
    // there; {50, 100} is heard twice because the comparison is with the current value, not the
    // initial one.
    const std::vector<Case> cases = {
        {"same value as the initial one", {100}, {}},
        {"a new value", {50}, {50}},
        {"the same new value twice", {50, 50}, {50}},
        {"there and back", {50, 100}, {50, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ObservableValue<float> health{100.0f};
        std::vector<float> heard;
        const engine::Connection listening2 = health.Connect([&](const float& v) { heard.push_back(v); });
        for (float v : c.sets) health.Set(v);
        EXPECT_EQ(heard, c.heard);
    }
}

TEST(ObservableValue, filtersBeforeComparingAndAnswersEquality) {
    ObservableValue<float> stamina{100.0f};
    // The value the filter returns is the one that is compared and stored. 150 becomes 100, which
    // equals the current 100, so no listener runs; comparing before filtering would have counted
    // 150 as a change.
    stamina.SetFilter(
        [](const float&, const float& requested) { return requested > 100 ? 100.0f : requested; });
    int calls = 0;
    const engine::Connection listening3 = stamina.Connect([&] { ++calls; });
    stamina.Set(150);  // filtered to 100: no change
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(stamina.Is(100));
    stamina.Set(40);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(stamina.Is(100));
    // The last value is the one held before the latest change: 100, now that 40 is current.
    EXPECT_EQ(stamina.GetLastValue(), 100);
}

TEST(PlayerActivity, startsAndStopsOnlyWhenEveryDeciderAgrees) {
    struct Case {
        const char* name;
        std::vector<bool> startVotes;
        std::vector<bool> stopVotes;
        bool started;
        bool stopped;
    };
    // An empty list of deciders counts as agreement. In the third row the stop decider agrees and
    // TryStop still fails, since an activity that never started has nothing to stop.
    const std::vector<Case> cases = {
        {"nobody to ask", {}, {}, true, true},
        {"all agree", {true, true}, {true}, true, true},
        {"one refuses to start", {true, false}, {true}, false, false},
        {"one refuses to stop", {true}, {true, false}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerActivity sleep;
        // v is captured by value because the loop variable is gone by the time TryStart asks the
        // decider.
        for (bool v : c.startVotes) sleep.AddStartDecider([v] { return v; });
        for (bool v : c.stopVotes) sleep.AddStopDecider([v] { return v; });
        int starts = 0, stops = 0;
        const engine::Connection listening4 = sleep.started.Connect([&] { ++starts; });
        const engine::Connection listening5 = sleep.stopped.Connect([&] { ++stops; });
        EXPECT_EQ(sleep.TryStart(), c.started);
        EXPECT_EQ(sleep.Active(), c.started);
        EXPECT_EQ(sleep.TryStop(), c.stopped);
        EXPECT_EQ(sleep.Active(), c.started && !c.stopped);
        EXPECT_EQ(starts, c.started ? 1 : 0);
        EXPECT_EQ(stops, c.stopped ? 1 : 0);
    }
}

TEST(PlayerActivity, aRunningActivityDoesNotStartAgain) {
    PlayerActivity run;
    int asked = 0;
    run.AddStartDecider([&] { return ++asked, true; });
    EXPECT_TRUE(run.TryStart());
    EXPECT_FALSE(run.TryStart());
    // The count stays at 1 because the second TryStart is turned down before it asks the decider.
    EXPECT_EQ(asked, 1);
}

TEST(EventMessage, reachesEveryListenerAndACopyStartsWithoutThem) {
    EventMessage<float> land;
    std::vector<float> heard;
    const engine::Connection listening6 = land.Connect([&](const float& v) { heard.push_back(v); });
    // This listener stores the negated value, so the list tells the two apart: 3 and -3 for the
    // first Send, then 4 alone once this one is disconnected.
    engine::Connection second = land.Connect([&](const float& v) { heard.push_back(-v); });
    land.Send(3);
    second.Disconnect();
    land.Send(4);
    EXPECT_EQ(heard, (std::vector<float>{3, -3, 4}));

    EventMessage<float> copy(land);
    copy.Send(5);
    EXPECT_EQ(heard.size(), 3u) << "a copied hub must not call the original's listeners";
}

}  // namespace
