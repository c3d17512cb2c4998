#include "campaign/BoatSailing.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/survival/LookRotation.h"

namespace castaway {

using engine::Quat;
using engine::Vec3;

void BoatSailing::Reflect(engine::TypeBuilder<BoatSailing>& t) {
    t.Field("boat", &BoatSailing::boat)
        .Field("route", &BoatSailing::route)
        .Field("goAboard", &BoatSailing::goAboard)
        .Field("riders", &BoatSailing::riders)
        .Field("followCamera", &BoatSailing::followCamera)
        .Field("speed", &BoatSailing::speed)
        .Field("acceleration", &BoatSailing::acceleration)
        .Field("turnSpeed", &BoatSailing::turnSpeed)
        .Field("castOffDelay", &BoatSailing::castOffDelay)
        .Field("cameraLag", &BoatSailing::cameraLag);
}

void BoatSailing::OnEnable() {
    if (!boat) {
        engine().log.Warning("BoatSailing on '" + object().Path() + "': there is no boat to sail");
        return;
    }
    if (!arrived_) StartRoutine(Sail(), "Sail");
}

engine::Routine BoatSailing::Sail() {
    if (!underWay_) {
        if (castOffDelay > 0) co_await engine::Wait{castOffDelay};
        if (!boat) co_return;  // gone while it waited
        for (auto& o : goAboard)
            if (o) o->SwitchOn(false);
        CastOff();
    } else {
        CastOff();  // switched on again mid-voyage: the riders and the camera take their places anew
    }
    while (boat && next_ < static_cast<int>(route.size())) {
        co_await engine::NextFrame{};
        if (!boat) break;
        Advance(engine().time.deltaTime);
        Carry();
    }
    currentSpeed_ = 0;
    arrived_ = true;
}

void BoatSailing::CastOff() {
    underWay_ = true;
    seats_.clear();
    const Quat back = boat->Rotation().Inverse();
    for (auto& r : riders)
        if (r) seats_.push_back({r, boat->InverseTransformPoint(r->Position()), back * r->Rotation()});
    if (followCamera) cameraOffset_ = followCamera->Position() - boat->Position();
}

void BoatSailing::Advance(float dt) {
    // Scene data below zero means a boat that does not move or turn, never one that backs up.
    currentSpeed_ =
        std::clamp(currentSpeed_ + std::max(0.0f, acceleration) * dt, 0.0f, std::max(0.0f, speed));
    float step = currentSpeed_ * dt;
    if (step <= 0) return;  // a boat that makes no way does not answer the helm either
    Vec3 at = boat->Position();
    // A point already under the bow counts as passed; the rest of the step goes on to the next.
    while (next_ < static_cast<int>(route.size())) {
        if (!route[next_]) {
            ++next_;
            continue;
        }
        const Vec3 to = route[next_]->Position() - at;
        const float distance = to.Length();
        if (distance <= step) {
            at = route[next_]->Position();
            step -= distance;
            ++next_;
            continue;
        }
        at += to * (step / distance);
        // The bow turns towards where the boat is heading, never faster than the helm allows.
        const float want = survival::YawOf(Vec3{to.x, 0, to.z});
        const float have = boat->EulerAngles().y;
        float turn = std::remainder(want - have, 360.0f);
        const float most = std::max(0.0f, turnSpeed) * dt;
        turn = std::clamp(turn, -most, most);
        boat->SetRotation(Quat::Euler(0, have + turn, 0));
        break;
    }
    boat->SetPosition(at);
}

void BoatSailing::Carry() {
    const Quat turn = boat->Rotation();
    for (auto& s : seats_) {
        engine::Object* rider = s.rider.get();
        if (!rider) continue;
        rider->SetPosition(boat->TransformPoint(s.place));
        rider->SetRotation(turn * s.turn);
    }
    if (engine::Object* camera = followCamera.get()) {
        const Vec3 wanted = boat->Position() + cameraOffset_;
        const float dt = engine().time.deltaTime;
        const float share = cameraLag > 0 ? 1 - std::exp(-cameraLag * dt) : 1.0f;
        camera->SetPosition(camera->Position() + (wanted - camera->Position()) * share);
        survival::LookAtPoint(*camera, boat->Position());
    }
}

}  // namespace castaway
