#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Ref.h"

namespace engine {

class Component;
class Scheduler;

// Identifies a started routine; stays valid (and reads as ended) after the routine is gone.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// What a suspended routine waits for before it resumes. It lives in the scheduler's list, next
// to the routine's handle, so that a frame's walk reads no routine's own memory until it resumes
// one; a wait writes it through the promise's pointer. Plain data: setting a wait never
// allocates.
struct RoutineWait {
    enum class Kind : std::uint8_t { NextFrame, Seconds, RealSeconds, Until, Routine };
    double until = 0;  // Seconds / RealSeconds: the time to resume at; a delayed call's time
    Kind kind = Kind::NextFrame;
    // The scheduler's own marks, in the same word: a wait sets only the two fields above.
    bool dead = false;
    bool running = false;  // being resumed (it cannot be freed now)
};

// A timed sequence written as a C++20 coroutine. It runs at once when started, up to its
// first wait, and then resumes in the routine phase of later frames.
class Routine {
public:
    // Room in each routine for the condition of a WaitUntil (its captures), so a wait
    // needs no heap.
    static constexpr std::size_t kConditionBytes = 48;

    struct promise_type {
        RoutineWait* wait = nullptr;  // the routine's entry in its scheduler
        Scheduler* scheduler = nullptr;
        bool (*condition)(void*) = nullptr;  // Until: tests the condition kept below
        std::uint64_t routine = 0;           // Routine: resume when that routine has ended
        std::exception_ptr exception;
        alignas(std::max_align_t) unsigned char conditionBytes[kConditionBytes];

        // Frames come from a per-thread pool by size, so starting a routine allocates nothing
        // once a frame of its size has been freed before.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    explicit operator bool() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

// --- things a routine can co_await ---

// Waits this many seconds of scaled game time (at least until the next frame).
struct Wait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits this many seconds of unscaled time; unaffected by a time scale of 0.
struct WaitUnscaled {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().wait->kind = RoutineWait::Kind::NextFrame; }
    void await_resume() const noexcept {}
};

// Resumes in the first routine phase (from the next frame on) in which the condition holds.
// The condition is copied into the routine itself, so waiting allocates nothing. It must be
// trivially copyable and destructible (capture by reference or pointer; keep other state in
// the routine): g++ 12 may destroy the awaiter of a co_await more than once, which only a
// trivially destructible awaiter survives.
template <class F>
struct WaitUntil {
    static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                  "WaitUntil: capture by reference or pointer only; keep other state in the routine");
    static_assert(sizeof(F) <= Routine::kConditionBytes && alignof(F) <= alignof(std::max_align_t),
                  "WaitUntil: the condition captures too much; keep the state in the routine");

    F condition;
    explicit WaitUntil(F f) : condition(f) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        ::new (static_cast<void*>(p.conditionBytes)) F(condition);
        p.condition = &Test;
        p.wait->kind = RoutineWait::Kind::Until;
    }
    void await_resume() const noexcept {}

private:
    static bool Test(void* kept) { return (*std::launder(static_cast<F*>(kept)))(); }
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

// Resumes once another routine has ended (finished or been stopped).
struct WaitForRoutine {
    RoutineHandle other;
    bool await_ready() const noexcept { return !other; }
    bool await_suspend(Routine::Handle h) const;  // false when the other one has already ended
    void await_resume() const noexcept {}
};
inline WaitForRoutine operator co_await(RoutineHandle h) { return WaitForRoutine{h}; }

// Every wait is trivially destructible: see WaitUntil.
static_assert(std::is_trivially_destructible_v<Wait> && std::is_trivially_destructible_v<WaitUnscaled> &&
              std::is_trivially_destructible_v<NextFrame> &&
              std::is_trivially_destructible_v<WaitForRoutine> &&
              std::is_trivially_destructible_v<RoutineWait>);

// Runs routines and delayed calls. One per engine; time comes from the engine's clock.
class Scheduler {
public:
    // `frame` (the engine's frame count) lets a wait end no earlier than the next frame; without
    // it every Tick counts as a new frame.
    explicit Scheduler(const double* scaledTime, const double* realTime, const long* frame = nullptr)
        : time_(scaledTime), realTime_(realTime), frame_(frame) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts `routine` owned by `owner` (may be null for engine-owned routines) and runs it
    // to its first wait. Returns a handle even when it finished at once.
    RoutineHandle Start(Component* owner, Routine routine, std::string_view name);
    // Calls `call` after `delay` seconds of scaled time, then every `repeat` seconds when
    // repeat > 0. `name` lets CancelCalls find it.
    RoutineHandle ScheduleCall(Component* owner, std::string_view name, double delay, double repeat,
                               std::function<void()> call);
    // Calls the owner's registered operation `operation` (no arguments) the same way, for as
    // long as the owner lives; nothing is allocated for it beyond a long name.
    RoutineHandle ScheduleOperation(Component& owner, std::string_view operation, double delay,
                                    double repeat);

    void Stop(RoutineHandle h);
    void StopByName(const Component* owner, std::string_view name);
    void StopAllRoutines(const Component* owner);                          // routines only, not delayed calls
    void CancelCalls(const Component* owner, std::string_view name = {});  // empty name: all
    void StopEverythingOf(const Component* owner);                         // routines and delayed calls
    bool HasCall(const Component* owner, std::string_view name) const;
    bool IsRunning(RoutineHandle h) const {
        const std::uint64_t slot = h.id & 0xffffffffu;
        return h.id != 0 && slot < slots_.size() && slots_[slot].generation == (h.id >> 32);
    }
    std::size_t Count() const { return liveCount_; }

    // The routine phase of one frame: resumes every routine whose wait is over and runs due
    // calls. Things started during the phase wait for the next one.
    void Tick();

    // Where errors of routines and calls go.
    std::function<void(const std::string&)> onError;

    double Now() const { return *time_; }
    double RealNow() const { return *realTime_; }

private:
    // What the routine phase reads for every entry, kept apart from the rest so a frame's
    // walk over thousands of routines touches as few cache lines as it can: two to a line.
    struct Hot {
        Routine::Handle coroutine;  // a routine, or a delayed call (null)
        long frame = 0;             // routine: the frame of its last step
        RoutineWait wait;           // routine: what it waits for; delayed call: `until` is when
    };
    static_assert(sizeof(Hot) <= 32);
    // The rest of an entry, at the same index.
    struct Cold {
        std::uint64_t id = 0;
        double repeat = 0;
        Component* owner = nullptr;
        std::function<void()> call;  // a delayed call
        Ref<Component> target;       // a delayed operation: whose
        std::string name;
    };
    // A handle's id is its slot and the slot's generation: a slot is taken again once its
    // entry has gone, a generation later, so an old handle reads as ended without a lookup.
    struct Slot {
        std::uint32_t generation = 1;
        std::uint32_t index = 0;  // the entry, while it is live
    };

    // Whether a routine's wait is over (past the common kinds); `now` and `realNow` are this phase's.
    bool Ready(std::size_t index, double now, double realNow);
    std::size_t Add(Component* owner, std::string_view name, Routine::Handle coroutine);
    void PointWaits(std::size_t from);           // each routine's promise at its entry again
    bool ConditionHolds(std::size_t index);      // a WaitUntil; a failing condition kills the routine
    void Resume(std::size_t index, long frame);  // runs a routine one step; marks it dead when it ends
    void Finished(std::size_t index);
    void RunCall(std::size_t index);
    void Kill(std::size_t index);
    void Compact();

    const double* time_;
    const double* realTime_;
    const long* frame_;
    std::vector<Hot> hot_;
    std::vector<Cold> cold_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t liveCount_ = 0;
    bool needsCompact_ = false;
    int tickDepth_ = 0;
};

}  // namespace engine
