#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace survival {

// A broadcast: sending calls every listener with the arguments (none or one in practice).
// Listeners added or removed while sending take effect from the next send. A copy starts
// without listeners.
template <class... Args>
class EventMessage {
public:
    using Listener = std::function<void(const Args&...)>;

    EventMessage() = default;
    EventMessage(const EventMessage&) {}
    EventMessage& operator=(const EventMessage&) { return *this; }

    int AddListener(Listener listener) {
        int id = nextId_++;
        listeners_.emplace_back(id, std::move(listener));
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& e) { return e.first == id; });
    }
    std::size_t ListenerCount() const { return listeners_.size(); }

    void Send(const Args&... args) {
        auto snapshot = listeners_;
        for (auto& [id, listener] : snapshot) listener(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace survival
