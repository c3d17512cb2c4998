#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Signal.h"

namespace survival {

// Something the player does for a while (running, sleeping, choosing a buildable). Starting
// or stopping goes through only when every deciding function of that direction agrees; they
// are asked in the order they were added and the first refusal ends the asking. Starting a
// running activity or stopping one that is not running is refused without asking anyone.
// A copy starts inactive, without deciders or listeners.
class PlayerActivity {
public:
    using Decider = std::function<bool()>;

    PlayerActivity() = default;
    PlayerActivity(const PlayerActivity&) {}
    PlayerActivity& operator=(const PlayerActivity&) { return *this; }

    bool Active() const { return active_; }

    bool TryStart();
    bool TryStop();
    // Switches without asking (a scripted sequence); the listeners still run.
    void ForceStart();
    void ForceStop();

    int AddStartDecider(Decider decider);
    int AddStopDecider(Decider decider);
    // Removes a decider of either kind by the id it was added with.
    void Remove(int id);

    engine::Signal<> started;  // after every start
    engine::Signal<> stopped;  // after every stop

private:
    static bool AllAgree(const std::vector<std::pair<int, Decider>>& deciders);

    bool active_ = false;
    std::vector<std::pair<int, Decider>> startDeciders_, stopDeciders_;
    int nextId_ = 1;
};

}  // namespace survival
