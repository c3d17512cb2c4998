/*
 * Carries a behaviour's requests to the engine that runs it: switching it on or off, running
 * routines and timing delayed calls. Each request goes through the owning object to the engine,
 * whose scheduler files routines and calls under this component. The enableCalled_ flag is shared
 * with the engine's activation code, so OnEnable and OnDisable alternate whichever side causes the
 * change.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"

namespace engine {

Component::~Component() = default;

Engine& Component::engine() const { return object_->engine(); }

std::string_view Component::TypeName() const {
    return type_ ? std::string_view(type_->name) : std::string_view{};
}

bool Component::isOnAndEnabled() const { return enabled_ && object_ && object_->isOnInTree(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Off the tree or before Awake only the flag changes; the engine reads it on activation and
    // calls OnEnable then.
    if (!object_ || !object_->isOnInTree() || !awoken_ || destroyed_) return;
    Engine& e = engine();
    if (enabled && !enableCalled_) {
        // Set before the hook runs, so a hook that calls SetEnabled itself meets the new state and
        // OnEnable is not entered twice.
        enableCalled_ = true;
        e.Guard(*this, "OnEnable", [&] { OnEnable(); });
        e.QueueStart(*this);
    } else if (!enabled && enableCalled_) {
        enableCalled_ = false;
        e.Guard(*this, "OnDisable", [&] { OnDisable(); });
    }
}

RoutineHandle Component::StartRoutine(Routine routine, std::string_view name) {
    if (!object_ || !object_->isOnInTree() || destroyed_) {
        // Same rule as a deactivated owner: the routine would never resume, so it never starts.
        engine().log.Error("Routine '" + std::string(name) + "' couldn't be started because the object '" +
                           (object_ ? object_->name : std::string("?")) + "' is inactive");
        return {};
    }
    return engine().scheduler.Start(this, std::move(routine), name);
}

void Component::StopRoutine(RoutineHandle handle) { engine().scheduler.Stop(handle); }
void Component::StopRoutine(std::string_view name) { engine().scheduler.StopByName(this, name); }
void Component::StopAllRoutines() { engine().scheduler.StopAllRoutines(this); }

void Component::CallLater(std::string_view operation, float seconds) { CallEvery(operation, seconds, 0); }

void Component::CallEvery(std::string_view operation, float seconds, float repeatRate) {
    Engine& e = engine();
    // Checked when the call is requested, so an unregistered name is reported at once and nothing
    // is scheduled.
    if (!type_ || !type_->HasOperation(operation)) {
        e.log.Error("Delayed call failed: " + std::string(TypeName()) + "." + std::string(operation) +
                    " couldn't be called.");
        return;
    }
    e.scheduler.ScheduleOperation(*this, operation, seconds, repeatRate);
}

void Component::CancelCalls() { engine().scheduler.CancelCalls(this); }
void Component::CancelCalls(std::string_view operation) {
    // An empty name cancels nothing; cancelling everything is left to the overload without a name.
    if (operation.empty()) return;
    engine().scheduler.CancelCalls(this, operation);
}
bool Component::IsCallPending(std::string_view operation) const {
    return engine().scheduler.HasCall(this, operation);
}

}  // namespace engine
