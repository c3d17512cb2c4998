#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/engine/Routine.h"

namespace ads {

// Routines waiting to run on the game's main thread. Any thread may push; the main thread
// takes them all, in the order they were pushed, once a frame.
class DispatchQueue {
public:
    // Makes the routine when it is its turn, on the main thread.
    using Task = std::function<engine::Routine()>;

    void Push(Task task);
    std::vector<Task> TakeAll();
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

}  // namespace ads
