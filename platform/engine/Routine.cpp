/*
 * Runs coroutines and delayed calls from two parallel vectors, hot_ and cold_, in which one index
 * names one entry. Start steps a routine to its first wait; each co_await leaves a RoutineWait in
 * the promise, which Tick tests through Ready before it resumes the routine. A delayed call is an
 * entry with a null coroutine and goes through RunCall. Kill only marks an entry dead, so indexes
 * hold during a phase; Compact removes the dead when the outermost Tick ends. live_ holds the ids
 * of the entries not yet dead.
 */
#include "platform/engine/Routine.h"

#include <algorithm>

#include "platform/engine/Component.h"

namespace engine {

void Wait::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    // The end is fixed when the wait begins: 0.5 seconds begun at 10.0 ends in the first later
    // frame whose time is 10.5 or more.
    p.wait = RoutineWait{RoutineWait::Kind::Seconds, p.scheduler->Now() + seconds, nullptr, 0};
}

void WaitUnscaled::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = RoutineWait{RoutineWait::Kind::RealSeconds, p.scheduler->RealNow() + seconds, nullptr, 0};
}

bool WaitForRoutine::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    // Returning false tells the coroutine not to suspend, so it carries on at once instead of
    // waiting for a tick.
    if (!p.scheduler->IsRunning(other)) return false;
    p.wait = RoutineWait{RoutineWait::Kind::Routine, 0, nullptr, other.id};
    return true;
}

Scheduler::~Scheduler() {
    for (auto& e : hot_)
        if (e.coroutine) e.coroutine.destroy();
}

std::size_t Scheduler::Add(Component* owner, std::string_view name, Routine::Handle coroutine) {
    Hot hot;
    hot.coroutine = coroutine;
    Cold cold;
    // Ids start at 1 and are not reused, which leaves 0 to mean no routine and lets an old handle
    // read as ended.
    cold.id = nextId_++;
    cold.owner = owner;
    cold.name = std::string(name);
    hot_.push_back(hot);
    cold_.push_back(std::move(cold));
    live_.insert(cold_.back().id);
    // Counts the owner's live routines and delayed calls alike; the stop functions return early
    // when it is 0.
    if (owner) owner->routineCount_++;
    return hot_.size() - 1;
}

RoutineHandle Scheduler::Start(Component* owner, Routine routine, std::string_view name) {
    // Takes the frame away from the Routine object, whose destructor would otherwise free it; from
    // here on the scheduler destroys it.
    auto h = routine.Release();
    if (!h) return {};
    // Must be set before the first step, since the waits read the clock through it.
    h.promise().scheduler = this;
    const std::size_t index = Add(owner, name, h);
    RoutineHandle handle{cold_[index].id};
    // Its first step counts as this frame's, so its first wait ends in a later frame.
    Resume(index, frame_ ? *frame_ : 0);
    return handle;
}

RoutineHandle Scheduler::ScheduleCall(Component* owner, std::string_view name, double delay, double repeat,
                                      std::function<void()> call) {
    const std::size_t index = Add(owner, name, {});
    // A negative delay counts as 0. Even then the call runs in a later Tick, not in here.
    hot_[index].due = Now() + std::max(0.0, delay);
    cold_[index].repeat = repeat;
    cold_[index].call = std::move(call);
    return {cold_[index].id};
}

void Scheduler::Kill(std::size_t index) {
    Hot& e = hot_[index];
    // A second Kill must not lower the owner's count again.
    if (e.dead) return;
    Cold& c = cold_[index];
    e.dead = true;
    live_.erase(c.id);
    if (c.owner) c.owner->routineCount_--;
    // A routine cannot free its own frame while it (or a routine it started) is running;
    // Resume or Compact does it afterwards.
    if (e.coroutine && !e.running) {
        e.coroutine.destroy();
        e.coroutine = {};
    }
    // Frees the captures now rather than at Compact. A call that cancels itself is not destroyed
    // under its own feet, because RunCall holds it in a local.
    c.call = nullptr;
    needsCompact_ = true;
}

void Scheduler::Stop(RoutineHandle h) {
    if (!live_.contains(h.id)) return;
    for (std::size_t i = 0; i < cold_.size(); ++i)
        if (cold_[i].id == h.id) return Kill(i);
}

void Scheduler::StopByName(const Component* owner, std::string_view name) {
    // A null owner has no count to consult, so the walk goes ahead and matches the entries without
    // an owner.
    if (owner && owner->routineCount_ == 0) return;
    for (std::size_t i = 0; i < hot_.size(); ++i)
        if (!hot_[i].dead && cold_[i].owner == owner && hot_[i].coroutine && cold_[i].name == name) Kill(i);
}

void Scheduler::StopAllRoutines(const Component* owner) {
    if (owner && owner->routineCount_ == 0) return;
    for (std::size_t i = 0; i < hot_.size(); ++i)
        if (!hot_[i].dead && cold_[i].owner == owner && hot_[i].coroutine) Kill(i);
}

void Scheduler::CancelCalls(const Component* owner, std::string_view name) {
    if (owner && owner->routineCount_ == 0) return;
    for (std::size_t i = 0; i < hot_.size(); ++i)
        if (!hot_[i].dead && cold_[i].owner == owner && !hot_[i].coroutine &&
            (name.empty() || cold_[i].name == name))
            Kill(i);
}

void Scheduler::StopEverythingOf(const Component* owner) {
    if (owner && owner->routineCount_ == 0) return;
    for (std::size_t i = 0; i < hot_.size(); ++i)
        if (!hot_[i].dead && cold_[i].owner == owner) Kill(i);
}

// A one-shot call no longer counts once it has begun, as RunCall kills its entry first; a
// repeating one still does.
bool Scheduler::HasCall(const Component* owner, std::string_view name) const {
    for (std::size_t i = 0; i < hot_.size(); ++i)
        if (!hot_[i].dead && cold_[i].owner == owner && !hot_[i].coroutine && cold_[i].name == name)
            return true;
    return false;
}

[[gnu::always_inline]] inline bool Scheduler::Ready(std::size_t index, long frame, double now,
                                                    double realNow) {
    const Hot& e = hot_[index];
    const RoutineWait& w = e.coroutine.promise().wait;
    // A wait begun in this frame (in an Update, say) ends in a later frame's routine phase.
    const bool laterFrame = !frame_ || frame > e.frame;
    // Most routines wait a frame or some seconds: tested before the rest, without a jump table.
    if (w.kind == RoutineWait::Kind::NextFrame) return laterFrame;
    if (w.kind == RoutineWait::Kind::Seconds) return laterFrame && now >= w.until;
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
            // No later-frame test here, so the order of entries decides: a routine at index 5
            // waiting for one at index 2 resumes in the tick that ends it, while one waiting for
            // index 8 resumes a tick later.
            return !live_.contains(w.routine);
    }
    return true;
}

[[gnu::noinline]] bool Scheduler::ConditionHolds(std::size_t index) {
    auto& p = hot_[index].coroutine.promise();
    if (!p.wait.condition) return true;
    try {
        return p.wait.condition(p.condition);
    } catch (...) {
        // A wait condition that fails ends its routine, as an error inside the routine would.
        if (onError) onError("Routine '" + cold_[index].name + "' stopped: its wait condition failed");
        // Kill frees the frame of a suspended routine at once, and the promise with it, so nothing
        // may touch p after this. The false keeps Tick from resuming it.
        Kill(index);
        return false;
    }
}

[[gnu::always_inline]] inline void Scheduler::Resume(std::size_t index, long frame) {
    Hot* e = &hot_[index];
    auto h = e->coroutine;
    e->frame = frame;
    // While this is set, Kill marks the entry dead but leaves the frame alone.
    e->running = true;
    h.resume();
    // The vectors may have grown while the routine ran; look the entry up again.
    e = &hot_[index];
    e->running = false;
    // A routine that stops itself runs on to its next suspension, and its frame is freed only
    // then.
    if (h.done() || e->dead) Finished(index);
}

[[gnu::noinline]] void Scheduler::Finished(std::size_t index) {
    Hot& e = hot_[index];
    auto h = e.coroutine;
    auto& p = h.promise();
    if (p.exception && onError) {
        const std::string& name = cold_[index].name;
        try {
            // Rethrown only to get at the message; the exception was stored by the promise when it
            // left the routine.
            std::rethrow_exception(p.exception);
        } catch (const std::exception& ex) {
            onError("Routine '" + name + "' stopped by an error: " + ex.what());
        } catch (...) {
            onError("Routine '" + name + "' stopped by an unknown error");
        }
    }
    // A routine that ended by itself is still live, and Kill does the bookkeeping and frees it.
    // One killed while running has only its frame left, which the next step destroys.
    if (!e.dead) Kill(index);
    if (e.coroutine) {
        e.coroutine.destroy();
        e.coroutine = {};
    }
}

void Scheduler::Tick() {
    ++tickDepth_;
    // Taken before the walk: entries added during it land at n or beyond and wait for the next
    // Tick.
    const std::size_t n = hot_.size();
    // Nothing a routine does moves the clock within one routine phase.
    const long frame = frame_ ? *frame_ : 0;
    const double now = Now(), realNow = RealNow();
    for (std::size_t i = 0; i < n; ++i) {
        const Hot& e = hot_[i];
        if (e.dead) continue;
        if (e.coroutine) {
            if (Ready(i, frame, now, realNow)) Resume(i, frame);
        } else if (now >= e.due) {
            RunCall(i);
        }
    }
    --tickDepth_;
    // A Tick nested inside a routine or call must not compact, as that would shift entries under
    // the outer walk.
    if (tickDepth_ == 0 && needsCompact_) Compact();
}

[[gnu::noinline]] void Scheduler::RunCall(std::size_t i) {
    // It runs out of its entry (the call may schedule more and grow the vectors) and a
    // repeating one goes back afterwards; moving it never allocates.
    auto call = std::move(cold_[i].call);
    const bool repeats = cold_[i].repeat > 0;
    if (repeats) {
        // Counted from the due time, not from now, so late frames cause no drift: due at 2.0 with
        // a repeat of 0.5 and run at 2.3, it is next due at 2.5. After a long gap it catches up by
        // one call per Tick.
        hot_[i].due += cold_[i].repeat;
    } else {
        // The entry is dead before the call runs, but its name stays readable for the error
        // messages until Compact.
        Kill(i);
    }
    if (call) {
        try {
            call();
        } catch (const std::exception& ex) {
            if (onError) onError("Delayed call '" + cold_[i].name + "' stopped by an error: " + ex.what());
        } catch (...) {
            if (onError) onError("Delayed call '" + cold_[i].name + "' stopped by an unknown error");
        }
    }
    // Cancelled from inside the call: it stays gone.
    if (repeats && !hot_[i].dead) cold_[i].call = std::move(call);
}

void Scheduler::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < hot_.size(); ++i) {
        if (hot_[i].dead) {
            if (hot_[i].coroutine) hot_[i].coroutine.destroy();
            continue;
        }
        // Skips moving an entry onto itself. Survivors keep their order: with index 1 dead, 2
        // moves to 1 and 3 to 2.
        if (kept != i) {
            hot_[kept] = hot_[i];
            cold_[kept] = std::move(cold_[i]);
        }
        ++kept;
    }
    // The cut-off tail may still hold copies of coroutine handles; a handle does not own its
    // frame, so dropping them frees nothing.
    hot_.resize(kept);
    cold_.resize(kept);
    needsCompact_ = false;
}

}  // namespace engine
