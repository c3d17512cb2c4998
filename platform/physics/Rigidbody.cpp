/*
 * Routes motion calls to one of two places: the physics world while slot_.world is set, or the
 * component's own velocity_, angularVelocity_ and sleeping_ while it is not. OnEnable joins the
 * engine's world, and OnDisable or the destructor leaves it. The setters write the local value
 * first and then pass it on, while the getters ask the world whenever there is one.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace physics {

using engine::Vec3;

void Rigidbody::Reflect(engine::TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotation", &Rigidbody::freezeRotation)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
        .Op("IsSleeping", &Rigidbody::IsSleeping)
        .Op("Sleep", &Rigidbody::Sleep)
        .Op("WakeUp", &Rigidbody::WakeUp);
}

// slot_ and the motion fields are left out on purpose, so a copy of a body in a world does not
// claim to be in it. A new setting must be added to this list by hand.
Rigidbody::Rigidbody(const Rigidbody& other)
    : engine::Component(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      freezeRotation(other.freezeRotation),
      maxAngularVelocity(other.maxAngularVelocity) {}

// A body destroyed while still in a world must leave it here, or the world would keep a pointer to
// a dead object.
Rigidbody::~Rigidbody() {
    if (slot_.world) slot_.world->Remove(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(engine()).Add(*this); }

void Rigidbody::OnDisable() {
    if (slot_.world) slot_.world->Remove(*this);
}

Vec3 Rigidbody::velocity() const { return slot_.world ? slot_.world->BodyVelocity(*this) : velocity_; }

void Rigidbody::SetVelocity(Vec3 v) {
    velocity_ = v;
    if (slot_.world) slot_.world->SetBodyVelocity(*this, v);
}

Vec3 Rigidbody::angularVelocity() const {
    return slot_.world ? slot_.world->BodyAngularVelocity(*this) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    float length = w.Length();
    // Scales the vector down and keeps its axis: (0, 14, 0) with a maximum of 7 becomes (0, 7, 0).
    // A negative maximum turns the clamp off.
    if (maxAngularVelocity >= 0 && length > maxAngularVelocity) w = w * (maxAngularVelocity / length);
    angularVelocity_ = w;
    if (slot_.world) slot_.world->SetBodyAngularVelocity(*this, w);
}

// Outside a world there is no step to act over, so Force and Acceleration are dropped. An Impulse
// of 10 on a mass of 2 adds 5 to the stored velocity.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (slot_.world) {
        slot_.world->AddBodyForce(*this, force, false, static_cast<int>(mode));
    } else if (mode == ForceMode::VelocityChange) {
        velocity_ += force;
    } else if (mode == ForceMode::Impulse && mass > 0) {
        velocity_ += force / mass;
    }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (slot_.world) {
        slot_.world->AddBodyForce(*this, torque, true, static_cast<int>(mode));
    } else if (mode == ForceMode::VelocityChange) {
        // Goes through the setter so that the sum is clamped too.
        SetAngularVelocity(angularVelocity_ + torque);
    }
}

bool Rigidbody::IsSleeping() const { return slot_.world ? slot_.world->BodySleeping(*this) : sleeping_; }

void Rigidbody::Sleep() {
    sleeping_ = true;
    if (slot_.world) slot_.world->SetBodySleeping(*this, true);
}

void Rigidbody::WakeUp() {
    sleeping_ = false;
    if (slot_.world) slot_.world->SetBodySleeping(*this, false);
}

void Rigidbody::MovePosition(Vec3 position) {
    if (slot_.world) {
        slot_.world->MoveBody(*this, &position, nullptr);
    } else if (owner()) {
        owner()->SetPosition(position);
    }
}

void Rigidbody::MoveRotation(engine::Quat rotation) {
    if (slot_.world) {
        slot_.world->MoveBody(*this, nullptr, &rotation);
    } else if (owner()) {
        owner()->SetRotation(rotation);
    }
}

}  // namespace physics
