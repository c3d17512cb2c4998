/*
 * Holds the parts of a transfer that do not depend on how the bytes are fetched. Start launches
 * Run on a worker thread, which ends by calling Finish; the owner polls the atomics meanwhile and
 * takes the body after success.
 */
#include "platform/system/Download.h"

#include <algorithm>

namespace castaway_system {

std::unique_ptr<Download> Download::Start(std::string url, DownloadLimits limits) {
    std::unique_ptr<Download> d(new Download(std::move(url), limits));
    d->worker_ = std::thread([raw = d.get()] { raw->Run(); });
    return d;
}

Download::Download(std::string url, DownloadLimits limits) : url_(std::move(url)), limits_(limits) {}

Download::~Download() {
    // Cancel must be set before joining, or the join would wait for the whole transfer to run its
    // course.
    cancel_.store(true, std::memory_order_relaxed);
    if (worker_.joinable()) worker_.join();
}

float Download::progress() const {
    std::int64_t total = total_.load(std::memory_order_relaxed);
    if (state() == State::Succeeded) return 1;
    if (total <= 0) return 0;
    return std::clamp(
        static_cast<float>(received_.load(std::memory_order_relaxed)) / static_cast<float>(total), 0.0f,
        1.0f);
}

std::string Download::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

std::string Download::TakeBody() {
    // The body belongs to the worker until it has finished.
    if (state() != State::Succeeded) return {};
    std::lock_guard lock(mutex_);
    return std::move(body_);
}

void Download::Finish(State state, std::string error) {
    {
        std::lock_guard lock(mutex_);
        error_ = std::move(error);
        if (state != State::Succeeded) body_.clear();
    }
    // Stored last, with release order: whoever sees the finished state through state() also sees
    // the body and error.
    state_.store(state, std::memory_order_release);
}

}  // namespace castaway_system
