#include "platform/engine/Routine.h"

#include <algorithm>

#include "platform/engine/Component.h"

namespace engine {

void Wait::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = RoutineWait{RoutineWait::Kind::Seconds, p.scheduler->Now() + seconds, nullptr, 0};
}

void WaitUnscaled::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = RoutineWait{RoutineWait::Kind::RealSeconds, p.scheduler->RealNow() + seconds, nullptr, 0};
}

bool WaitForRoutine::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    if (!p.scheduler->IsRunning(other)) return false;
    p.wait = RoutineWait{RoutineWait::Kind::Routine, 0, nullptr, other.id};
    return true;
}

Scheduler::~Scheduler() {
    for (auto& e : entries_)
        if (e.coroutine) e.coroutine.destroy();
}

RoutineHandle Scheduler::Start(Component* owner, Routine routine, std::string_view name) {
    auto h = routine.Release();
    if (!h) return {};
    h.promise().scheduler = this;
    Entry e;
    e.id = nextId_++;
    e.owner = owner;
    e.name = std::string(name);
    e.coroutine = h;
    entries_.push_back(std::move(e));
    live_.insert(entries_.back().id);
    if (owner) owner->routineCount_++;
    RoutineHandle handle{entries_.back().id};
    // Its first step counts as this frame's, so its first wait ends in a later frame.
    Resume(entries_.size() - 1);
    return handle;
}

RoutineHandle Scheduler::ScheduleCall(Component* owner, std::string_view name, double delay, double repeat,
                                      std::function<void()> call) {
    Entry e;
    e.id = nextId_++;
    e.owner = owner;
    e.name = std::string(name);
    e.call = std::move(call);
    e.due = Now() + std::max(0.0, delay);
    e.repeat = repeat;
    entries_.push_back(std::move(e));
    live_.insert(entries_.back().id);
    if (owner) owner->routineCount_++;
    return {entries_.back().id};
}

void Scheduler::Kill(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    live_.erase(e.id);
    if (e.owner) e.owner->routineCount_--;
    // A routine cannot free its own frame while it (or a routine it started) is running;
    // Resume or Compact does it afterwards.
    if (e.coroutine && !e.running) {
        e.coroutine.destroy();
        e.coroutine = {};
    }
    e.call = nullptr;
    needsCompact_ = true;
}

void Scheduler::Stop(RoutineHandle h) {
    if (!live_.contains(h.id)) return;
    for (auto& e : entries_)
        if (e.id == h.id) return Kill(e);
}

void Scheduler::StopByName(const Component* owner, std::string_view name) {
    if (owner && owner->routineCount_ == 0) return;
    for (auto& e : entries_)
        if (!e.dead && e.owner == owner && e.coroutine && e.name == name) Kill(e);
}

void Scheduler::StopAllRoutines(const Component* owner) {
    if (owner && owner->routineCount_ == 0) return;
    for (auto& e : entries_)
        if (!e.dead && e.owner == owner && e.coroutine) Kill(e);
}

void Scheduler::CancelCalls(const Component* owner, std::string_view name) {
    if (owner && owner->routineCount_ == 0) return;
    for (auto& e : entries_)
        if (!e.dead && e.owner == owner && !e.coroutine && (name.empty() || e.name == name)) Kill(e);
}

void Scheduler::StopEverythingOf(const Component* owner) {
    if (owner && owner->routineCount_ == 0) return;
    for (auto& e : entries_)
        if (!e.dead && e.owner == owner) Kill(e);
}

bool Scheduler::HasCall(const Component* owner, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.dead && e.owner == owner && !e.coroutine && e.name == name;
    });
}

[[gnu::always_inline]] inline bool Scheduler::Ready(std::size_t index, long frame, double now,
                                                    double realNow) {
    const Entry& e = entries_[index];
    const RoutineWait& w = e.coroutine.promise().wait;
    // A wait begun in this frame (in an Update, say) ends in a later frame's routine phase.
    const bool laterFrame = !frame_ || frame > e.frame;
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame:
            return laterFrame;
        case RoutineWait::Kind::Seconds:
            return laterFrame && now >= w.until;
        case RoutineWait::Kind::RealSeconds:
            return laterFrame && realNow >= w.until;
        case RoutineWait::Kind::Until:
            return laterFrame && ConditionHolds(index);
        case RoutineWait::Kind::Routine:
            return !live_.contains(w.routine);
    }
    return true;
}

[[gnu::noinline]] bool Scheduler::ConditionHolds(std::size_t index) {
    Entry& e = entries_[index];
    auto& p = e.coroutine.promise();
    if (!p.wait.condition) return true;
    try {
        return p.wait.condition(p.condition);
    } catch (...) {
        // A wait condition that fails ends its routine, as an error inside the routine would.
        if (onError) onError("Routine '" + e.name + "' stopped: its wait condition failed");
        Kill(e);
        return false;
    }
}

[[gnu::always_inline]] inline void Scheduler::Resume(std::size_t index) {
    auto h = entries_[index].coroutine;
    entries_[index].frame = frame_ ? *frame_ : 0;
    entries_[index].running = true;
    h.resume();
    // The vector may have grown while the routine ran; look the entry up again.
    Entry& e = entries_[index];
    e.running = false;
    if (h.done() || e.dead) Finished(index);
}

[[gnu::noinline]] void Scheduler::Finished(std::size_t index) {
    Entry& e = entries_[index];
    auto h = e.coroutine;
    auto& p = h.promise();
    if (p.exception && onError) {
        try {
            std::rethrow_exception(p.exception);
        } catch (const std::exception& ex) {
            onError("Routine '" + e.name + "' stopped by an error: " + ex.what());
        } catch (...) {
            onError("Routine '" + e.name + "' stopped by an unknown error");
        }
    }
    if (!e.dead) Kill(e);
    if (e.coroutine) {
        e.coroutine.destroy();
        e.coroutine = {};
    }
}

void Scheduler::Tick() {
    ++tickDepth_;
    const std::size_t n = entries_.size();
    // Nothing a routine does moves the clock within one routine phase.
    const long frame = frame_ ? *frame_ : 0;
    const double now = Now(), realNow = RealNow();
    for (std::size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        if (e.dead) continue;
        if (e.coroutine) {
            if (Ready(i, frame, now, realNow)) Resume(i);
        } else if (now >= e.due) {
            RunCall(i);
        }
    }
    --tickDepth_;
    if (tickDepth_ == 0 && needsCompact_) Compact();
}

[[gnu::noinline]] void Scheduler::RunCall(std::size_t i) {
    // It runs out of its entry (the call may schedule more and grow the vector) and a
    // repeating one goes back afterwards; moving it never allocates.
    auto call = std::move(entries_[i].call);
    const bool repeats = entries_[i].repeat > 0;
    if (repeats) {
        entries_[i].due += entries_[i].repeat;
    } else {
        Kill(entries_[i]);
    }
    if (call) {
        try {
            call();
        } catch (const std::exception& ex) {
            if (onError) onError("Delayed call '" + entries_[i].name + "' stopped by an error: " + ex.what());
        } catch (...) {
            if (onError) onError("Delayed call '" + entries_[i].name + "' stopped by an unknown error");
        }
    }
    // Cancelled from inside the call: it stays gone.
    if (repeats && !entries_[i].dead) entries_[i].call = std::move(call);
}

void Scheduler::Compact() {
    for (auto& e : entries_)
        if (e.dead && e.coroutine) {
            e.coroutine.destroy();
            e.coroutine = {};
        }
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
    needsCompact_ = false;
}

}  // namespace engine
