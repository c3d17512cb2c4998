/*
 * Collects work from several threads under one mutex and hands it over as a batch in push order.
 */
#include "platform/engine/DispatchQueue.h"

#include <algorithm>

namespace engine {

void DispatchQueue::Push(Work work) {
    std::lock_guard lock(mutex_);
    tasks_.push_back({std::move(work), nullptr});
}

void DispatchQueue::PushRoutine(RoutineWork routine) {
    std::lock_guard lock(mutex_);
    tasks_.push_back({nullptr, std::move(routine)});
}

std::vector<DispatchQueue::Task> DispatchQueue::TakeAll() {
    std::vector<Task> out;
    std::lock_guard lock(mutex_);
    // The swap empties the queue, so the caller runs the batch without holding the lock.
    out.swap(tasks_);
    return out;
}

std::size_t DispatchQueue::size() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace engine
