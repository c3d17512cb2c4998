#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/survival/FrameworkHooks.h"

namespace survival {

// A request that one owner decides. Trying runs the deciding function; when it agrees, the
// listeners hear of the success and the try answers true; when it refuses, nothing else
// happens. Without a deciding function a request with arguments is refused and one without
// arguments goes through. A copy starts without decider and listeners.
template <class... Args>
class AttemptEvent {
public:
    using Decider = std::function<bool(const Args&...)>;
    using Listener = std::function<void(const Args&...)>;

    AttemptEvent() = default;
    AttemptEvent(const AttemptEvent&) {}
    AttemptEvent& operator=(const AttemptEvent&) { return *this; }

    // Installs the one deciding function, replacing any earlier one; empty removes it.
    void SetDecider(Decider decider) { decider_ = std::move(decider); }
    void ClearDecider() { decider_ = nullptr; }
    bool HasDecider() const { return static_cast<bool>(decider_); }

    bool Try(const Args&... args) {
        bool agreed;
        if (decider_)
            agreed = decider_(args...);
        else
            agreed = sizeof...(Args) == 0;
        if (!agreed) return false;
        auto snapshot = listeners_;
        for (auto& [id, listener] : snapshot) listener(args...);
        if constexpr (sizeof...(Args) == 0)
            if (engine::Engine::TryCurrent()) FrameworkHooks::Current().attemptSucceeded.Call();
        return true;
    }

    // Called after every successful try.
    int AddListener(Listener listener) {
        int id = nextId_++;
        listeners_.emplace_back(id, std::move(listener));
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& e) { return e.first == id; });
    }
    std::size_t ListenerCount() const { return listeners_.size(); }

private:
    Decider decider_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace survival
