#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/engine/Signal.h"

namespace {

using engine::Connection;
using engine::Signal;

// Containers of connections move them on growth; a copy would leave the listener unheard.
static_assert(std::is_nothrow_move_constructible_v<Connection>);

TEST(Signal, listenersHearEveryRaiseInTheOrderTheyConnected) {
    Signal<int, const std::string&> s;
    std::vector<std::string> heard;
    Connection a =
        s.Connect([&](int n, const std::string& t) { heard.push_back("a" + std::to_string(n) + t); });
    Connection b =
        s.Connect([&](int n, const std::string& t) { heard.push_back("b" + std::to_string(n) + t); });
    s.Raise(1, "x");
    s.Raise(2, "y");
    EXPECT_EQ(heard, (std::vector<std::string>{"a1x", "b1x", "a2y", "b2y"}));
    EXPECT_EQ(s.size(), 2u);
}

TEST(Signal, aConnectionThatGoesLeavesTheSignal) {
    Signal<> s;
    int heard = 0;
    {
        Connection c = s.Connect([&] { ++heard; });
        s.Raise();
        EXPECT_TRUE(c.connected());
    }
    s.Raise();
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(s.empty());
}

TEST(Signal, aDiscardedConnectionHearsNothing) {
    Signal<> s;
    int heard = 0;
    static_cast<void>(s.Connect([&] { ++heard; }));
    s.Raise();
    EXPECT_EQ(heard, 0);
}

TEST(Signal, disconnectingTwiceOrAfterTheSignalWentDoesNoHarm) {
    Connection c;
    int heard = 0;
    {
        auto s = std::make_unique<Signal<>>();
        c = s->Connect([&] { ++heard; });
        s->Raise();
    }
    EXPECT_FALSE(c.connected()) << "its signal is gone";
    c.Disconnect();
    c.Disconnect();
    EXPECT_EQ(heard, 1);
}

TEST(Signal, aMovedConnectionKeepsTheListenerAndAssigningOverOneLeaves) {
    Signal<> s;
    std::vector<std::string> heard;
    Connection first = s.Connect([&] { heard.push_back("first"); });
    Connection moved = std::move(first);
    EXPECT_FALSE(first.connected());  // NOLINT(bugprone-use-after-move): a moved-from one holds nothing
    s.Raise();
    moved = s.Connect([&] { heard.push_back("second"); });
    s.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
}

TEST(Signal, copiesStartWithoutListeners) {
    // Copied objects (a cloned component, an item value) start afresh: the listeners belong to
    // whoever connected them to the original, and so do their connections.
    Signal<> original;
    int heard = 0;
    Connection c = original.Connect([&] { ++heard; });
    Signal<> copy(original);
    Signal<> assigned;
    Connection kept = assigned.Connect([&] { heard += 10; });
    assigned = original;
    copy.Raise();
    assigned.Raise();
    EXPECT_EQ(heard, 10) << "assigning keeps the signal's own listeners";
    const std::vector<Connection> copies(1, c);  // as a cloned component copies its own
    EXPECT_FALSE(copies.front().connected());
    original.Raise();
    EXPECT_EQ(heard, 11);
}

TEST(Signal, changesDuringARaiseTakeEffectFromTheNextOne) {
    Signal<> s;
    std::vector<std::string> heard;
    std::optional<Connection> late;
    Connection second;
    Connection first = s.Connect([&] {
        heard.push_back("first");
        if (!late) late = s.Connect([&] { heard.push_back("late"); });
        second.Disconnect();
    });
    second = s.Connect([&] { heard.push_back("second"); });
    s.Raise();
    s.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "first", "late"}));
}

TEST(Signal, disconnectAllEmptiesItAndLeavesTheConnectionsHoldingNothing) {
    Signal<int> s;
    int heard = 0;
    Connection a = s.Connect([&](int n) { heard += n; });
    Connection b = s.Connect([&](int n) { heard += n; });
    s.DisconnectAll();
    s.Raise(5);
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(a.connected());
    EXPECT_FALSE(b.connected());
    Connection c = s.Connect([&](int n) { heard += n; });
    s.Raise(5);
    EXPECT_EQ(heard, 5);
}

// The ad network raises its ads' signals on its worker while the main thread connects and
// disconnects. Every raise runs one whole list: the steady listener hears each raise once,
// and listeners coming and going never tear it. (A raise already under way may still call one
// that just left, so listeners crossing threads hold what they use by value.)
TEST(SignalThreads, raisingOnOneThreadWhileAnotherConnectsAndDisconnects) {
    Signal<int> s;
    std::atomic<int> steadyHeard{0};
    std::atomic<bool> stop{false};
    Connection steady = s.Connect([&](int n) { steadyHeard += n; });
    int raised = 0;
    std::thread raiser([&] {
        while (!stop) {
            s.Raise(1);
            ++raised;
        }
    });
    auto comers = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < 2000; ++i) {
        Connection c = s.Connect([comers](int n) { *comers += n; });
        if (i % 2) c.Disconnect();
    }
    stop = true;
    raiser.join();
    EXPECT_EQ(steadyHeard.load(), raised);
    EXPECT_EQ(s.size(), 1u);
}

}  // namespace
