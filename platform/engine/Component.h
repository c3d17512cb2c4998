#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace engine {

class Engine;
class Object;
class TypeInfo;
class Collider;

// Base of every behaviour attached to an object. The engine calls the hooks below; a
// component never calls them on itself. Copying a component (for Clone) copies its
// fields and its enabled flag, never its routines or its place in a scene.
class Component : public Trackable {
public:
    Component() = default;
    Component(const Component& other) : Trackable(other), enabled_(other.enabled_), type_(other.type_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    Object& object() const { return *object_; }
    Object* owner() const { return object_; }
    Engine& engine() const;
    const TypeInfo* type() const { return type_; }
    std::string_view TypeName() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isOnAndEnabled() const;

    // --- lifecycle hooks ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    // The app is closing (the engine goes): the last moment to save, while the scene still stands.
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

    // --- routines (stopped when this object is deactivated or this component destroyed) ---
    RoutineHandle StartRoutine(Routine routine, std::string_view name = {});
    void StopRoutine(RoutineHandle handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // --- delayed calls of a registered operation by name (kept across deactivation) ---
    void CallLater(std::string_view operation, float seconds);
    void CallEvery(std::string_view operation, float seconds, float repeatRate);
    void CancelCalls();
    void CancelCalls(std::string_view operation);
    bool IsCallPending(std::string_view operation) const;

private:
    friend class Object;
    friend class Engine;
    friend class Scheduler;
    friend class SceneBuilder;

    Object* object_ = nullptr;
    bool enabled_ = true;
    const TypeInfo* type_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    int routineCount_ = 0;
};

}  // namespace engine
