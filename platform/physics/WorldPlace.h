#pragma once

namespace physics {

class PhysicsWorld;

// Where a collider or body sits in a physics world. A copied component starts outside any
// world, so copying never shares the original's entry.
struct WorldPlace {
    PhysicsWorld* world = nullptr;
    void* entry = nullptr;

    WorldPlace() = default;
    WorldPlace(const WorldPlace&) {}
    WorldPlace& operator=(const WorldPlace&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
};

}  // namespace physics
