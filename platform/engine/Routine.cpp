#include "platform/engine/Routine.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Value.h"

namespace engine {

namespace {

// Freed routine frames of this thread, by size in steps of 64 bytes. Under AddressSanitizer
// every frame is its own allocation, so that a frame used after its routine has ended is
// caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
#else
constexpr bool kPoolFrames = true;
#endif

class FramePool {
public:
    static constexpr std::size_t kStep = 64;
    static constexpr std::size_t kClasses = 32;  // frames up to 2 KB

    ~FramePool() {
        gone_ = true;
        for (auto& list : free_)
            for (void* p : list) ::operator delete(p);
    }
    // Frames freed while the thread ends, after the pool: straight back to the heap.
    static bool Gone() { return gone_; }
    static std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep; }
    void* Take(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (!kPoolFrames || c >= kClasses) return ::operator new(size);
        auto& list = free_[c];
        if (list.empty()) return ::operator new(c* kStep);
        void* p = list.back();
        list.pop_back();
        return p;
    }
    void Give(void* p, std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (!kPoolFrames || c >= kClasses) return ::operator delete(p);
        free_[c].push_back(p);
    }

private:
    static thread_local bool gone_;
    std::vector<void*> free_[kClasses];
};

thread_local bool FramePool::gone_ = false;
thread_local FramePool g_frames;

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    if (FramePool::Gone()) return ::operator new(size);
    return g_frames.Take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (FramePool::Gone()) return ::operator delete(frame);
    g_frames.Give(frame, size);
}

void Wait::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait->until = p.scheduler->Now() + seconds;
    p.wait->kind = RoutineWait::Kind::Seconds;
}

void WaitUnscaled::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait->until = p.scheduler->RealNow() + seconds;
    p.wait->kind = RoutineWait::Kind::RealSeconds;
}

bool WaitForRoutine::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    if (!p.scheduler->IsRunning(other)) return false;
    p.routine = other.id;
    p.wait->kind = RoutineWait::Kind::Routine;
    return true;
}

Scheduler::~Scheduler() {
    for (auto& e : hot_)
        if (e.coroutine) e.coroutine.destroy();
}

void Scheduler::PointWaits(std::size_t from) {
    for (std::size_t i = from; i < hot_.size(); ++i)
        if (hot_[i].coroutine) hot_[i].coroutine.promise().wait = &hot_[i].wait;
}

std::size_t Scheduler::Add(Component* owner, std::string_view name, Routine::Handle coroutine) {
    std::uint32_t slot;
    if (freeSlots_.empty()) {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    const Hot* before = hot_.data();
    Hot hot;
    hot.coroutine = coroutine;
    hot_.push_back(hot);
    Cold& cold = cold_.emplace_back();
    cold.id = (std::uint64_t{slots_[slot].generation} << 32) | slot;
    cold.owner = owner;
    cold.name.assign(name);
    slots_[slot].index = static_cast<std::uint32_t>(hot_.size() - 1);
    ++liveCount_;
    // The list moved: every routine writes its waits to the new place.
    PointWaits(hot_.data() == before ? hot_.size() - 1 : 0);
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
    hot_[index].wait.until = Now() + std::max(0.0, delay);
    cold_[index].repeat = repeat;
    cold_[index].call = std::move(call);
    return {cold_[index].id};
}

RoutineHandle Scheduler::ScheduleOperation(Component& owner, std::string_view operation, double delay,
                                           double repeat) {
    const std::size_t index = Add(&owner, operation, {});
    hot_[index].wait.until = Now() + std::max(0.0, delay);
    cold_[index].repeat = repeat;
    cold_[index].target = &owner;
    return {cold_[index].id};
}

void Scheduler::Kill(std::size_t index) {
    Hot& e = hot_[index];
    if (e.wait.dead) return;
    Cold& c = cold_[index];
    e.wait.dead = true;
    // The slot is free for another entry, a generation on: handles to this one read as ended.
    const auto slot = static_cast<std::uint32_t>(c.id & 0xffffffffu);
    slots_[slot].generation++;
    freeSlots_.push_back(slot);
    --liveCount_;
    if (c.owner) c.owner->routineCount_--;
    // A routine cannot free its own frame while it (or a routine it started) is running;
    // Resume or Compact does it afterwards.
    if (e.coroutine && !e.wait.running) {
        e.coroutine.destroy();
        e.coroutine = {};
    }
    c.call = nullptr;
    c.target.reset();
    needsCompact_ = true;
}

void Scheduler::Stop(RoutineHandle h) {
    if (!IsRunning(h)) return;
    Kill(slots_[h.id & 0xffffffffu].index);
}

void Scheduler::StopByName(const Component* owner, std::string_view name) {
    if (owner && owner->routineCount_ == 0) return;
    for (std::size_t i = 0; i < hot_.size(); ++i)
        if (!hot_[i].wait.dead && cold_[i].owner == owner && hot_[i].coroutine && cold_[i].name == name)
            Kill(i);
}

void Scheduler::StopAllRoutines(const Component* owner) {
    if (owner && owner->routineCount_ == 0) return;
    for (std::size_t i = 0; i < hot_.size(); ++i)
        if (!hot_[i].wait.dead && cold_[i].owner == owner && hot_[i].coroutine) Kill(i);
}

void Scheduler::CancelCalls(const Component* owner, std::string_view name) {
    if (owner && owner->routineCount_ == 0) return;
    for (std::size_t i = 0; i < hot_.size(); ++i)
        if (!hot_[i].wait.dead && cold_[i].owner == owner && !hot_[i].coroutine &&
            (name.empty() || cold_[i].name == name))
            Kill(i);
}

void Scheduler::StopEverythingOf(const Component* owner) {
    if (owner && owner->routineCount_ == 0) return;
    for (std::size_t i = 0; i < hot_.size(); ++i)
        if (!hot_[i].wait.dead && cold_[i].owner == owner) Kill(i);
}

bool Scheduler::HasCall(const Component* owner, std::string_view name) const {
    for (std::size_t i = 0; i < hot_.size(); ++i)
        if (!hot_[i].wait.dead && cold_[i].owner == owner && !hot_[i].coroutine && cold_[i].name == name)
            return true;
    return false;
}

[[gnu::noinline]] bool Scheduler::Ready(std::size_t index, double now, double realNow) {
    const Hot& e = hot_[index];
    switch (e.wait.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::Seconds:
            return now >= e.wait.until;
        case RoutineWait::Kind::RealSeconds:
            return realNow >= e.wait.until;
        case RoutineWait::Kind::Until:
            return ConditionHolds(index);
        case RoutineWait::Kind::Routine:
            return !IsRunning({e.coroutine.promise().routine});
    }
    return true;
}

bool Scheduler::ConditionHolds(std::size_t index) {
    auto& p = hot_[index].coroutine.promise();
    if (!p.condition) return true;
    try {
        return p.condition(p.conditionBytes);
    } catch (...) {
        // A wait condition that fails ends its routine, as an error inside the routine would.
        if (onError) onError("Routine '" + cold_[index].name + "' stopped: its wait condition failed");
        Kill(index);
        return false;
    }
}

[[gnu::always_inline]] inline void Scheduler::Resume(std::size_t index, long frame) {
    Hot* e = &hot_[index];
    auto h = e->coroutine;
    e->frame = frame;
    e->wait.running = true;
    h.resume();
    // The list may have grown while the routine ran; look the entry up again.
    e = &hot_[index];
    e->wait.running = false;
    if (h.done() || e->wait.dead) Finished(index);
}

[[gnu::noinline]] void Scheduler::Finished(std::size_t index) {
    Hot& e = hot_[index];
    auto h = e.coroutine;
    auto& p = h.promise();
    if (p.exception && onError) {
        const std::string& name = cold_[index].name;
        try {
            std::rethrow_exception(p.exception);
        } catch (const std::exception& ex) {
            onError("Routine '" + name + "' stopped by an error: " + ex.what());
        } catch (...) {
            onError("Routine '" + name + "' stopped by an unknown error");
        }
    }
    if (!e.wait.dead) Kill(index);
    if (e.coroutine) {
        e.coroutine.destroy();
        e.coroutine = {};
    }
}

void Scheduler::Tick() {
    ++tickDepth_;
    const std::size_t n = hot_.size();
    // Nothing a routine does moves the clock within one routine phase. Without a frame count
    // every phase is a new frame.
    const long frame = frame_ ? *frame_ : 0;
    const long lastFrame = frame_ ? frame - 1 : frame;
    const double now = Now(), realNow = RealNow();
    for (std::size_t i = 0; i < n; ++i) {
        const Hot& e = hot_[i];
        if (e.wait.dead) continue;
        if (e.coroutine) {
            // A wait begun in this frame (in an Update, say) ends in a later frame's routine phase.
            if (e.frame > lastFrame && e.wait.kind != RoutineWait::Kind::Routine) continue;
            // Most routines wait a frame or some seconds: tested before the rest.
            if (e.wait.kind == RoutineWait::Kind::NextFrame ||
                (e.wait.kind == RoutineWait::Kind::Seconds ? now >= e.wait.until : Ready(i, now, realNow)))
                Resume(i, frame);
        } else if (now >= e.wait.until) {
            RunCall(i);
        }
    }
    --tickDepth_;
    if (tickDepth_ == 0 && needsCompact_) Compact();
}

[[gnu::noinline]] void Scheduler::RunCall(std::size_t i) {
    // It runs out of its entry (the call may schedule more and grow the lists) and a
    // repeating one goes back afterwards; moving it never allocates.
    auto call = std::move(cold_[i].call);
    Component* target = cold_[i].target.get();
    // An operation is called by the name its type keeps, which stays put while the lists move.
    const std::string* operation = nullptr;
    if (target && target->type())
        for (const OpInfo& op : target->type()->operations)
            if (op.name == cold_[i].name) {
                operation = &op.name;
                break;
            }
    const bool repeats = cold_[i].repeat > 0;
    if (repeats) {
        hot_[i].wait.until += cold_[i].repeat;
    } else {
        Kill(i);
    }
    try {
        if (call) {
            call();
        } else if (target) {
            Value result;
            std::string error;
            if (!operation) {
                error = std::string(target->TypeName()) + " has no operation '" + cold_[i].name + "'";
            } else if (target->type()->Call(*target, *operation, {}, result, error)) {
                error.clear();
            }
            if (!error.empty() && onError) onError(error);
        }
    } catch (const std::exception& ex) {
        if (onError) onError("Delayed call '" + cold_[i].name + "' stopped by an error: " + ex.what());
    } catch (...) {
        if (onError) onError("Delayed call '" + cold_[i].name + "' stopped by an unknown error");
    }
    // Cancelled from inside the call: it stays gone.
    if (repeats && !hot_[i].wait.dead && call) cold_[i].call = std::move(call);
}

void Scheduler::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < hot_.size(); ++i) {
        if (hot_[i].wait.dead) {
            if (hot_[i].coroutine) hot_[i].coroutine.destroy();
            continue;
        }
        if (kept != i) {
            hot_[kept] = hot_[i];
            cold_[kept] = std::move(cold_[i]);
            slots_[cold_[kept].id & 0xffffffffu].index = static_cast<std::uint32_t>(kept);
            if (hot_[kept].coroutine) hot_[kept].coroutine.promise().wait = &hot_[kept].wait;
        }
        ++kept;
    }
    hot_.resize(kept);
    cold_.resize(kept);
    needsCompact_ = false;
}

}  // namespace engine
