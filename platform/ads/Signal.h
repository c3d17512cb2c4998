#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace ads {

// A callback list that any thread may subscribe to, clear or raise. Handlers run on the
// raising thread, outside the lock, so a handler may subscribe or clear.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(Handler h) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(h));
    }
    Signal& operator+=(Handler h) {
        Subscribe(std::move(h));
        return *this;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    bool Empty() const {
        std::lock_guard lock(mutex_);
        return handlers_.empty();
    }
    void Raise(Args... args) const {
        std::vector<Handler> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = handlers_;
        }
        for (auto& h : snapshot) h(args...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

}  // namespace ads
