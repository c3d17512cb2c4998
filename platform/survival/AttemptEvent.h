#pragma once

#include <functional>
#include <utility>

#include "platform/engine/Signal.h"

namespace survival {

// A request that one owner decides. Trying runs the deciding function; when it agrees, the
// listeners hear of the success and the try answers true; when it refuses, nothing else
// happens. Without a deciding function a request with arguments is refused and one without
// arguments goes through. A copy starts without decider and listeners. `succeeded` (when set,
// by the hub that owns the request) hears every successful try without arguments too.
template <class... Args>
class AttemptEvent {
public:
    using Decider = std::function<bool(const Args&...)>;
    using Listener = std::function<void(const Args&...)>;
    using Succeeded = engine::Signal<>;

    AttemptEvent() = default;
    AttemptEvent(const AttemptEvent&) {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): assigning keeps its own, as a copy starts empty
    AttemptEvent& operator=(const AttemptEvent&) { return *this; }
    ~AttemptEvent() = default;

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
        listeners_.Raise(args...);
        if constexpr (sizeof...(Args) == 0)
            if (succeeded_) succeeded_->Raise();
        return true;
    }

    // Called after every successful try.
    engine::Connection Connect(Listener listener) { return listeners_.Connect(std::move(listener)); }
    std::size_t ListenerCount() const { return listeners_.size(); }
    // Where successes are announced beside the listeners (the framework's hook point); the
    // signal must outlive the request or be reset first.
    void AnnounceTo(Succeeded* succeeded) { succeeded_ = succeeded; }

private:
    Decider decider_;
    engine::Signal<const Args&...> listeners_;
    Succeeded* succeeded_ = nullptr;
};

}  // namespace survival
