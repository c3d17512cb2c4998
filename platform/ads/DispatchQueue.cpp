/*
 * Passes tasks between threads through one vector under a mutex; TakeAll swaps it out whole, so
 * the taker runs tasks unlocked.
 */
#include "platform/ads/DispatchQueue.h"

namespace ads {

void DispatchQueue::Push(Task task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

std::vector<DispatchQueue::Task> DispatchQueue::TakeAll() {
    std::vector<Task> out;
    std::lock_guard lock(mutex_);
    out.swap(tasks_);
    return out;
}

std::size_t DispatchQueue::size() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace ads
