#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// What a connection talks to: the list of the signal it was made by. It outlives the signal
// while a connection holds it, so a connection whose signal went with its object or its
// engine lets go of nothing and does no harm.
class SignalCore {
public:
    virtual ~SignalCore() = default;
    virtual void Remove(std::uint64_t id) = 0;
    virtual bool Holds(std::uint64_t id) const = 0;
};
}  // namespace detail

// One listener's place on a signal. It leaves the signal when it goes (or is disconnected),
// so whoever keeps it decides how long the listener hears; a default one is connected to
// nothing. It reaches only the signal that made it, never a thread's current engine. A copy
// is connected to nothing, so a copied component connects its own listeners.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    ~Connection() { Disconnect(); }
    Connection(const Connection&) {}
    Connection& operator=(const Connection& o) {
        if (this != &o) Disconnect();
        return *this;
    }
    Connection(Connection&& o) noexcept : core_(std::move(o.core_)), id_(std::exchange(o.id_, 0)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            core_ = std::move(o.core_);
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }

    void Disconnect() {
        if (auto core = core_.lock()) core->Remove(id_);
        core_.reset();
        id_ = 0;
    }
    // Still on a signal that still exists.
    bool connected() const {
        auto core = core_.lock();
        return core && core->Holds(id_);
    }
    explicit operator bool() const { return connected(); }

private:
    template <class... Args>
    friend class Signal;
    Connection(std::weak_ptr<detail::SignalCore> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}

    std::weak_ptr<detail::SignalCore> core_;
    std::uint64_t id_ = 0;
};

// The one list of listeners of the engine and everything built on it: hub messages, widget
// events, the framework's hook points, ad events. Raising calls the listeners in the order they
// connected, on the raising thread, outside the lock, so a listener may connect or disconnect
// others; those changes take effect from the next raise. Any thread may connect, disconnect or
// raise (the ad network raises from its worker). A copy starts without listeners: they belong
// to whoever connected them to the original.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() : core_(std::make_shared<Core>()) {}
    Signal(const Signal&) : Signal() {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): assigning keeps its own listeners
    Signal& operator=(const Signal&) { return *this; }
    ~Signal() = default;

    Connection Connect(Handler handler) {
        std::uint64_t id = core_->Add(std::move(handler));
        return Connection(core_, id);
    }
    void Raise(Args... args) const {
        if (auto snapshot = core_->Snapshot())
            for (const auto& [id, handler] : *snapshot) handler(args...);
    }
    // Drops every listener (their connections then hold nothing).
    void DisconnectAll() { core_->Clear(); }
    bool empty() const { return size() == 0; }
    std::size_t size() const {
        auto snapshot = core_->Snapshot();
        return snapshot ? snapshot->size() : 0;
    }

private:
    using List = std::vector<std::pair<std::uint64_t, Handler>>;

    // Copy on write: a raise takes the current list under the lock and runs it outside.
    class Core : public detail::SignalCore {
    public:
        std::uint64_t Add(Handler handler) {
            std::lock_guard lock(mutex_);
            auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
            next->emplace_back(++lastId_, std::move(handler));
            list_ = std::move(next);
            return lastId_;
        }
        void Remove(std::uint64_t id) override {
            std::lock_guard lock(mutex_);
            if (!Find(id)) return;
            auto next = std::make_shared<List>(*list_);
            std::erase_if(*next, [id](const auto& e) { return e.first == id; });
            list_ = std::move(next);
        }
        bool Holds(std::uint64_t id) const override {
            std::lock_guard lock(mutex_);
            return Find(id);
        }
        void Clear() {
            std::lock_guard lock(mutex_);
            list_.reset();
        }
        std::shared_ptr<const List> Snapshot() const {
            std::lock_guard lock(mutex_);
            return list_;
        }

    private:
        bool Find(std::uint64_t id) const {
            if (!list_) return false;
            for (const auto& e : *list_)
                if (e.first == id) return true;
            return false;
        }
        mutable std::mutex mutex_;
        std::shared_ptr<const List> list_;  // null while nobody ever listened
        std::uint64_t lastId_ = 0;
    };

    std::shared_ptr<Core> core_;
};

}  // namespace engine
