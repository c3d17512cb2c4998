#pragma once

#include <memory>

namespace engine {

// Base of everything a Ref can point at. Each tracked thing owns a small cell that holds
// its address until it dies; Refs share the cell, so a Ref to a destroyed object reads as
// null instead of dangling.
class Trackable {
public:
    Trackable() : cell_(std::make_shared<Trackable*>(this)) {}
    Trackable(const Trackable&) : cell_(std::make_shared<Trackable*>(this)) {}
    // Assignment copies what derived classes hold; each keeps its own cell.
    Trackable& operator=(const Trackable&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
    virtual ~Trackable() { *cell_ = nullptr; }

    const std::shared_ptr<Trackable*>& TrackingCell() const { return cell_; }

private:
    std::shared_ptr<Trackable*> cell_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : cell_(p ? p->TrackingCell() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return cell_ && *cell_ ? static_cast<T*>(*cell_) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { cell_.reset(); }

private:
    std::shared_ptr<Trackable*> cell_;
};

}  // namespace engine
