#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A plain multicast callback list. Subscribe returns an id for Unsubscribe; handlers added
// or removed while the event is being raised take effect from the next raise.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler h) {
        int id = nextId_++;
        handlers_.push_back({id, std::move(h)});
        return id;
    }
    void Unsubscribe(int id) {
        std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
    }
    void Clear() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }

    void Raise(Args... args) {
        auto snapshot = handlers_;
        for (auto& [id, h] : snapshot) h(args...);
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

}  // namespace engine
