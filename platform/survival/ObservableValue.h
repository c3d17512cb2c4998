#pragma once

#include <functional>
#include <utility>

#include "platform/engine/Signal.h"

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
        changed_.Raise(value_);
    }

    // Replaces the filter; an empty one removes it.
    void SetFilter(Filter filter) { filter_ = std::move(filter); }

    // Heard after every real change, with the new value (or without it).
    engine::Connection Connect(Listener listener) { return changed_.Connect(std::move(listener)); }
    engine::Connection Connect(std::function<void()> listener) {
        return changed_.Connect([l = std::move(listener)](const T&) { l(); });
    }
    std::size_t ListenerCount() const { return changed_.size(); }

private:
    T value_;
    T last_;
    Filter filter_;
    engine::Signal<const T&> changed_;
};

}  // namespace survival
