#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"

namespace engine {

// Work waiting to run on the game's main thread: plain functions and routines to start. Any
// thread may push; the main thread takes everything, in the order it was pushed, once a frame
// (the main-thread dispatcher does).
class DispatchQueue {
public:
    using Work = std::function<void()>;
    // Makes the routine when it is its turn, on the main thread.
    using RoutineWork = std::function<Routine()>;
    // One of the two is set.
    struct Task {
        Work work;
        RoutineWork routine;
    };

    void Push(Work work);
    void PushRoutine(RoutineWork routine);
    std::vector<Task> TakeAll();
    std::size_t size() const;

    // What runs at the start of every round, before the queue is taken (main thread only): a
    // service whose worker thread is driven by the game's clock ticks it here, so the work the
    // tick produces runs in the same round.
    Signal<> roundStarted;

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

}  // namespace engine
