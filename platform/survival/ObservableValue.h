#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace survival {

// A value others watch. Setting it runs the optional filter, stores the result and calls the
// change listeners only when the stored value really changed. A copy (an instantiated player)
// takes the value, never the listeners or the filter of the original: those belong to the
// components of the original.
template <class T>
class ObservableValue {
public:
    using Filter = std::function<T(const T& current, const T& requested)>;
    using Listener = std::function<void(const T&)>;

    ObservableValue() : value_{}, last_{} {}
    explicit ObservableValue(T initial) : value_(initial), last_(std::move(initial)) {}
    ObservableValue(const ObservableValue& o) : value_(o.value_), last_(o.last_) {}
    ObservableValue& operator=(const ObservableValue& o) {
        value_ = o.value_;
        last_ = o.last_;
        return *this;
    }

    const T& Get() const { return value_; }
    // The value before the last change.
    const T& GetLastValue() const { return last_; }
    bool Is(const T& other) const { return value_ == other; }

    void Set(T requested) {
        T next = filter_ ? filter_(value_, requested) : std::move(requested);
        if (next == value_) return;
        last_ = std::exchange(value_, std::move(next));
        auto snapshot = listeners_;
        for (auto& [id, listener] : snapshot) listener(value_);
    }

    // Replaces the filter; an empty one removes it.
    void SetFilter(Filter filter) { filter_ = std::move(filter); }

    int AddChangeListener(Listener listener) {
        int id = nextId_++;
        listeners_.emplace_back(id, std::move(listener));
        return id;
    }
    int AddChangeListener(std::function<void()> listener) {
        return AddChangeListener([l = std::move(listener)](const T&) { l(); });
    }
    void RemoveChangeListener(int id) {
        std::erase_if(listeners_, [id](const auto& e) { return e.first == id; });
    }
    std::size_t ListenerCount() const { return listeners_.size(); }

private:
    T value_;
    T last_;
    Filter filter_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace survival
