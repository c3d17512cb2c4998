#pragma once

#include <string_view>

#include "platform/engine/Registry.h"
#include "platform/physics/PhysicsCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace physics {

// What a move touched.
struct CollisionFlags {
    bool sides = false;  // a wall or a slope too steep to walk
    bool above = false;  // a ceiling while moving up
    bool below = false;  // walkable ground
    bool none() const { return !sides && !above && !below; }
};

// An upright capsule moved by its owner: it slides along walls, climbs steps up to
// `stepOffset`, walks slopes up to `slopeLimit` degrees and keeps `skinWidth` away from what
// it touches. It does not fall by itself: its owner adds gravity to the motion. It is a
// collider too (rays hit it, it sets off triggers) and follows its transform when teleported.
class CharacterController : public PhysicsCollider {
public:
    static constexpr std::string_view TypeName = "CharacterController";
    static void Reflect(engine::TypeBuilder<CharacterController>& t);

    float height = 2.0f;
    float radius = 0.5f;
    engine::Vec3 center;
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;

    // Moves by `motion` (world units) at once and returns what it touched on the way.
    CollisionFlags Move(engine::Vec3 motion);

    bool isGrounded() const { return flags_.below; }
    CollisionFlags collisionFlags() const { return flags_; }
    // Displacement of the last move over the frame time it was made in.
    engine::Vec3 velocity() const { return velocity_; }

    // Capsule in world terms (scale applied): centre, radius, end-to-end height.
    engine::Vec3 WorldCenter() const;
    float WorldRadius() const;
    float WorldHeight() const;

    void OnEnable() override;

    std::unique_ptr<btCollisionShape> BuildShape(engine::Vec3 worldScale) const override;
    void ShapeKey(std::vector<float>& out) const override;
    void ShapePose(engine::Vec3 worldScale, engine::Vec3& position, engine::Quat& rotation) const override;
    void AppendTriangles(TriangleSoup& out) const override;
    bool CanJoinBody() const override { return false; }
    bool IsMover() const override { return true; }

private:
    // A move without sideways motion that ended where it began (standing on the ground) is kept
    // with what surrounded it: the next one from the same place with the same motion and
    // settings, among the same surroundings, ends alike without sweeping again.
    struct Rest {
        bool kept = false;
        std::array<std::uint32_t, 13> inputs{};  // start, motion, grounded, size and settings
        Surroundings around;
        CollisionFlags flags;
        engine::Vec3 displacement;  // nothing, or nothing but signs of zero
    };
    std::array<std::uint32_t, 13> RestInputs(engine::Vec3 start, engine::Vec3 motion, float radius,
                                             float height) const;
    void RestBox(engine::Vec3 start, engine::Vec3 motion, float radius, float height, engine::Vec3& lo,
                 engine::Vec3& hi) const;

    CollisionFlags flags_;
    engine::Vec3 velocity_;
    bool warnedInactive_ = false;
    Rest rest_;
    Surroundings survey_;  // scratch, kept for its room
};

}  // namespace physics
