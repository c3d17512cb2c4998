/*
 * Chase runs a creature after a target taken from its detection component. CanActivate chooses the
 * target and stores it in m_Target, which Activate, OnUpdate and IsDone then read. OnUpdate renews
 * the destination on each call and switches between running and turning on the spot by the agent's
 * speed. StillValid restores the animation and turning state when detection has no target left.
 */
#include "characters/Chase.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/npckit/CharacterAnimator.h"
#include "platform/npckit/KitRandom.h"
#include "platform/npckit/VoiceSource.h"
#include "platform/survival/CreatureMovement.h"
#include "platform/survival/EntityDetection.h"

namespace castaway {

void Chase::Reflect(engine::TypeBuilder<Chase>& t) {
    t.Base<survival::AIAction>();
    t.Field("m_InitialScreamAudio", &Chase::m_InitialScreamAudio)
        .Field("m_ScreamingAudio", &Chase::m_ScreamingAudio)
        .Field("m_ScreamInterval", &Chase::m_ScreamInterval);
}

void Chase::OnStart() {
    m_Interruptable = false;
    m_RepeatType = 0;
    m_Priority = 1;
    m_Preconditions = {"Player in sight=true"};
    m_Effects = {"Can Attack Player=true"};
    ResetValues();
}

// This is more than a query: a successful call may replace the current target, and it records the
// choice in the detection component.
bool Chase::CanActivate(survival::AIBrain& brain) {
    survival::EntityDetection* d = brain.Detection();
    if (!d || !d->HasTarget()) return false;
    m_Target = d->RandomTarget();
    d->m_LastChasedTarget = m_Target.get();
    return m_Target != nullptr;
}

void Chase::Scream(const std::vector<std::string>& clips) {
    auto* voice = object().Get<npckit::VoiceSource>();
    if (!voice || clips.empty()) return;
    auto& random = npckit::KitRandom::Of(engine());
    std::string pick = clips[static_cast<std::size_t>(random.Index(static_cast<int>(clips.size())))];
    // Never the clip played last, when there is another.
    if (clips.size() > 1 && pick == lastScream_)
        for (const std::string& c : clips)
            if (c != lastScream_) {
                pick = c;
                break;
            }
    lastScream_ = pick;
    voice->PlayOneShot({pick, 0}, 1);
}

void Chase::SetRun(bool run) {
    if (auto* animator = object().GetBelow<npckit::CharacterAnimator>()) animator->SetBool("Run", run);
}

void Chase::Activate(survival::AIBrain& brain) {
    engine::Object* t = m_Target.get();
    if (!t) return;
    if (auto* m = brain.Movement()) m->MoveTo(t->Position(), true);
    if (engine::Vec3::Distance(object().Position(), t->Position()) > 3.5f) Scream(m_InitialScreamAudio);
}

void Chase::OnUpdate(survival::AIBrain& brain) {
    engine::Object* t = m_Target.get();
    survival::CreatureMovement* m = brain.Movement();
    if (!t || !m) return;
    m->MoveTo(t->Position(), true);
    navigation::NavAgent* agent = m->Agent();
    const engine::Vec3 v = agent ? agent->velocity() : engine::Vec3{};
    // The squared speed is compared, so the limit is a speed of 0.1. A missing agent counts as
    // standing still.
    if (engine::Vec3::Dot(v, v) < 0.01f) {
        SetRun(false);
        // The agent's own turning is off while RotateTowards sets the rotation, and on again once
        // the creature moves.
        m->SetTurningByAgent(false);
        RotateTowards(object(), *t, 5);
    } else {
        m->SetTurningByAgent(true);
        SetRun(true);
        const float now = static_cast<float>(engine().time.time);
        if (now > m_NextScreamTime) {
            Scream(m_ScreamingAudio);
            m_NextScreamTime =
                now + npckit::KitRandom::Of(engine()).Range(m_ScreamInterval.x, m_ScreamInterval.y);
        }
    }
}

void Chase::RotateTowards(engine::Object& transform, const engine::Object& target, float rotationSpeed) {
    engine::Vec3 d = target.Position() - transform.Position();
    if (d.Length() <= 1e-5f) return;
    d.y = 0;
    // A target straight above or below gives no heading to turn to.
    if (d.x == 0 && d.z == 0) return;
    constexpr float kDegrees = 57.29577951308232f;
    const engine::Vec3 f = transform.Forward();
    const float current = std::atan2(f.x, f.z) * kDegrees;
    const float goal = std::atan2(d.x, d.z) * kDegrees;
    const float t = std::clamp(engine().time.deltaTime * rotationSpeed, 0.0f, 1.0f);
    // The remainder picks the shorter way round: from 170 to -170 the difference of -340 becomes
    // 20. With a frame of 0.02 and speed 5, t is 0.1, so this step turns 2 degrees, to 172.
    transform.SetRotation(engine::Quat::Euler(0, current + std::remainder(goal - current, 360.0f) * t, 0));
}

bool Chase::StillValid(survival::AIBrain& brain) {
    survival::EntityDetection* d = brain.Detection();
    // Any detected target keeps the action valid, not just the one in m_Target.
    if (d && d->HasTarget()) return true;
    SetRun(false);
    if (auto* m = brain.Movement()) m->SetTurningByAgent(true);
    return false;
}

bool Chase::IsDone(survival::AIBrain& brain) {
    survival::CreatureMovement* m = brain.Movement();
    engine::Object* t = m_Target.get();
    if (!m || !t || !m->Agent()) return false;
    const float stop = m->Agent()->stoppingDistance;
    const engine::Vec3 d = t->Position() - object().Position();
    // Distances are compared squared: with a stopping distance of 2, a target 1.5 away gives 2.25
    // < 4.
    return m->ReachedDestination() && engine::Vec3::Dot(d, d) < stop * stop;
}

}  // namespace castaway
