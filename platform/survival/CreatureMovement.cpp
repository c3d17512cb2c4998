/*
 * Passes movement orders to the creature's NavAgent and mirrors the result in its animation.
 * MoveTo and Stop set the path and the running flag; Update combines that flag with the agent's
 * real velocity to choose between walking, running and standing. Without an agent, orders do
 * nothing and MoveTo returns false.
 */
#include "platform/survival/CreatureMovement.h"

#include <array>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Value.h"

namespace survival {

void CreatureMovement::Reflect(engine::TypeBuilder<CreatureMovement>& t) {
    t.Field("m_WalkSpeed", &CreatureMovement::m_WalkSpeed)
        .Field("m_RunSpeed", &CreatureMovement::m_RunSpeed)
        .Op("Stop", &CreatureMovement::Stop)
        .Op("ReachedDestination", &CreatureMovement::ReachedDestination);
}

void CreatureMovement::Awake() { agent_ = object().Get<navigation::NavAgent>(); }

bool CreatureMovement::MoveTo(engine::Vec3 position, bool run) {
    navigation::NavAgent* a = agent_.get();
    // A refused destination returns before gait and speed are touched, so callers can try another
    // point, as FleeAction does.
    if (!a || !a->SetDestination(position)) return false;
    running_ = run;
    a->speed = run ? m_RunSpeed : m_WalkSpeed;
    a->Resume();
    return true;
}

void CreatureMovement::Stop() {
    if (navigation::NavAgent* a = agent_.get()) a->ResetPath();
    running_ = false;
}

bool CreatureMovement::ReachedDestination() const {
    navigation::NavAgent* a = agent_.get();
    // False without a path, so also after Stop. The 0.05 is slack on the stopping distance: with
    // 1, arrival counts from 1.05.
    return a && a->hasPath() && a->remainingDistance() <= a->stoppingDistance + 0.05f;
}

void CreatureMovement::SetTurningByAgent(bool turning) {
    if (navigation::NavAgent* a = agent_.get()) a->updateRotation = turning;
}

void CreatureMovement::Update() {
    // The animator is the model's; it is reached by name so the framework needs no model code.
    engine::Component* animator = nullptr;
    // Searches the object and all its descendants with an explicit stack until one has the
    // animator. The search runs anew each frame, so a model swapped at run time is picked up.
    std::vector<engine::Object*> open{&object()};
    while (!animator && !open.empty()) {
        engine::Object* o = open.back();
        open.pop_back();
        animator = o->Get("CharacterAnimator");
        for (auto& c : o->children()) open.push_back(c.get());
    }
    navigation::NavAgent* a = agent_.get();
    if (!animator || !a) return;
    const engine::Vec3 v = a->velocity();
    // Compares the squared ground speed, so 0.01 means 0.1 units per second; vertical motion is
    // ignored.
    const bool moving = v.x * v.x + v.z * v.z > 0.01f;
    engine::Value result;
    std::string error;
    // At most one of the two bools is true, and both are false when standing, even if the last
    // order was to run.
    const std::array<engine::Value, 2> walk{engine::Value(std::string("Walk")),
                                            engine::Value(moving && !running_)};
    const std::array<engine::Value, 2> runs{engine::Value(std::string("Run")),
                                            engine::Value(moving && running_)};
    animator->type()->Call(*animator, "SetBool", walk, result, error);
    animator->type()->Call(*animator, "SetBool", runs, result, error);
}

}  // namespace survival
