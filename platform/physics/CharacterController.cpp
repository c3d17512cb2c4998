#include "platform/physics/CharacterController.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SoupBuilder.h"

namespace physics {

using engine::Vec3;

void CharacterController::Reflect(engine::TypeBuilder<CharacterController>& t) {
    t.Field("height", &CharacterController::height)
        .Field("radius", &CharacterController::radius)
        .Field("center", &CharacterController::center)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("minMoveDistance", &CharacterController::minMoveDistance)
        .Op("isGrounded", &CharacterController::isGrounded);
}

Vec3 CharacterController::WorldCenter() const { return owner()->TransformPoint(center); }

float CharacterController::WorldRadius() const {
    Vec3 s = WorldScale(*owner());
    return std::max(std::abs(radius) * std::max(std::abs(s.x), std::abs(s.z)), 1e-3f);
}

float CharacterController::WorldHeight() const {
    Vec3 s = WorldScale(*owner());
    return std::max(std::abs(height) * std::abs(s.y), 2 * WorldRadius());
}

void CharacterController::OnEnable() {
    rest_.kept = false;
    flags_ = {};
    velocity_ = {};
    warnedInactive_ = false;
    PhysicsCollider::OnEnable();
}

std::unique_ptr<btCollisionShape> CharacterController::BuildShape(Vec3) const {
    float r = WorldRadius();
    return std::make_unique<btCapsuleShape>(r, WorldHeight() - 2 * r);
}

void CharacterController::ShapeKey(std::vector<float>& out) const {
    out.insert(out.end(), {center.x, center.y, center.z, radius, height});
}

void CharacterController::ShapePose(Vec3, Vec3& position, engine::Quat& rotation) const {
    position = WorldCenter();
    rotation = engine::Quat::Identity();
}

void CharacterController::AppendTriangles(TriangleSoup& out) const {
    float r = WorldRadius();
    AddRoundSurface(out, WorldCenter(), Vec3{0, 1, 0}, r, WorldHeight() * 0.5f - r, 8, 12);
}

namespace {

constexpr Vec3 kUp{0, 1, 0};
// Gap left between the swept capsule and what stopped it.
constexpr float kContactGap = 1e-3f;

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// One try at a move: up (step and jump), along, then down (fall, undo the step, follow the
// ground). The capsule swept is the controller's grown by its skin.
class Mover {
public:
    Mover(PhysicsWorld& world, CharacterController& cc, float radius, float height)
        : world_(world),
          cc_(cc),
          radius_(radius),
          height_(height),
          castRadius_(radius + std::max(cc.skinWidth, 1e-3f)),
          castHeight_(height + 2 * std::max(cc.skinWidth, 1e-3f)),
          minWalkUp_(std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * 3.14159265f / 180.0f) - 1e-4f) {}

    struct Result {
        Vec3 center;
        CollisionFlags flags;
        bool landed = false;  // the down pass ended on walkable ground
    };

    Result Attempt(Vec3 start, Vec3 motion, float stepUp, bool wasGrounded) {
        Result res{start, {}, false};
        startBottom_ = start.y - castHeight_ * 0.5f;
        Vec3& c = res.center;
        const float vertical = motion.y;

        // Up: the step first, then any upward part of the motion.
        float lift = 0;
        const float rise = std::max(vertical, 0.0f) + stepUp;
        if (rise > 0) {
            ShapeHit hit = Sweep(c, c + kUp * rise);
            float moved = hit.hit ? std::max(0.0f, hit.distance - kContactGap) : rise;
            c += kUp * moved;
            if (hit.hit && vertical > 0) res.flags.above = true;
            lift = std::min(moved, stepUp);
        }

        // Along: slide over walls; walkable slopes are climbed.
        Vec3 remaining{motion.x, 0, motion.z};
        for (int i = 0; i < 4 && remaining.Length() > 1e-5f; ++i) {
            ShapeHit hit = Sweep(c, c + remaining);
            if (!hit.hit) {
                c += remaining;
                break;
            }
            float len = remaining.Length();
            Vec3 dir = remaining / len;
            float advance = std::max(0.0f, hit.distance - kContactGap);
            c += dir * advance;
            Vec3 rest = dir * (len - advance);
            if (Climbable(hit, c)) {
                res.flags.below = true;
                rest = rest - hit.normal * Vec3::Dot(rest, hit.normal);
            } else {
                res.flags.sides = true;
                // Blocked sideways only: a steep face is never climbed by sliding up it.
                Vec3 across = Vec3{hit.normal.x, 0, hit.normal.z}.Normalized();
                if (across.Length() < 0.5f) across = hit.normal;
                rest = rest - across * Vec3::Dot(rest, across);
            }
            remaining = rest;
        }

        Down(res, vertical, lift, wasGrounded);
        if (!res.landed) Probe(res);
        return res;
    }

    // Down: fall, take back the step, and stay on the ground over small drops.
    void Down(Result& res, float vertical, float lift, bool wasGrounded) {
        Vec3& c = res.center;
        const float fall = std::max(-vertical, 0.0f);
        const float committed = lift + fall;
        const float snap =
            wasGrounded && vertical <= 0 ? std::max(cc_.stepOffset, 0.0f) + 2 * kContactGap : 0.0f;
        const float probe = committed + snap;
        if (probe <= 0) return;
        ShapeHit hit = Sweep(c, c - kUp * probe);
        if (!hit.hit) {
            c -= kUp * committed;
            return;
        }
        Vec3 atContact = c - kUp * hit.distance;
        if (Standable(hit, atContact)) {
            c -= kUp * std::max(0.0f, hit.distance - kContactGap);
            res.flags.below = true;
            res.landed = true;
            return;
        }
        if (hit.distance >= committed) {
            // Too steep to follow down: fall only as far as asked.
            c -= kUp * committed;
            return;
        }
        // Slide down a face too steep to stand on.
        c -= kUp * std::max(0.0f, hit.distance - kContactGap);
        res.flags.sides = true;
        Vec3 rest{0, -(committed - hit.distance), 0};
        Vec3 n = hit.normal;
        for (int i = 0; i < 3; ++i) {
            rest = rest - n * Vec3::Dot(rest, n);
            float len = rest.Length();
            if (len < 1e-5f) break;
            ShapeHit next = Sweep(c, c + rest);
            if (!next.hit) {
                c += rest;
                break;
            }
            Vec3 dir = rest / len;
            float advance = std::max(0.0f, next.distance - kContactGap);
            c += dir * advance;
            if (Standable(next, c)) {
                res.flags.below = true;
                res.landed = true;
                break;
            }
            rest = dir * (len - advance);
            n = next.normal;
        }
    }

    // Leaning on an edge can hide the ground from the grown capsule; the controller's own
    // capsule, a skin narrower, still finds it right below.
    void Probe(Result& res) {
        float skin = castRadius_ - radius_;
        Vec3 c = res.center;
        ShapeHit hit = world_.CapsuleCast(radius_, height_, c, c - kUp * (skin + 0.02f), &cc_);
        if (hit.hit && Standable(hit, c - kUp * hit.distance)) {
            res.flags.below = true;
            res.landed = true;
        }
    }

    Vec3 PushOut(Vec3 c) {
        // Out to the skin: a controller at rest keeps a contact gap, so this finds nothing.
        for (int i = 0; i < 4; ++i) {
            Vec3 push = world_.CapsulePushOut(castRadius_, castHeight_, c, &cc_);
            if (push.Length() < 1e-5f) break;
            c += push + push.Normalized() * kContactGap;
        }
        return c;
    }

private:
    ShapeHit Sweep(Vec3 from, Vec3 to) {
        return world_.CapsuleCast(castRadius_, castHeight_, from, to, &cc_);
    }

    // What was touched: how much the contact and the face behind it look up. A contact on an
    // edge or a corner has a tilted normal although the face beyond it may be flat (a stair's
    // tread), so the face under the contact point is looked at too.
    struct Surface {
        float contactUp;
        float faceUp;
        bool edge;  // the contact normal is well off the face's: an edge, not a slope
    };
    Surface Touched(const ShapeHit& hit, Vec3 center) {
        Surface s{hit.normal.y, hit.normal.y, false};
        if (hit.normal.y <= 0.1f) return s;
        Vec3 away = Vec3{hit.point.x - center.x, 0, hit.point.z - center.z}.Normalized();
        Vec3 origin = hit.point + away * 0.005f + kUp * 0.05f;
        for (const RaycastHit& r : world_.RaycastAll(origin, -kUp, 0.1f, kAllLayers, TriggerQuery::Ignore)) {
            engine::Collider* other = r.collider.get();
            if (other == &cc_ || world_.GetIgnoreCollision(cc_, *other)) continue;
            s.faceUp = r.normal.y;
            s.edge = Vec3::Dot(r.normal, hit.normal) < 0.94f;  // more than 20 degrees apart
            break;
        }
        return s;
    }
    // Whether the controller can stand where it touched: on walkable ground, or on the edge
    // of a walkable face no higher than a step above where the move began (else its round
    // bottom would ride up any ledge).
    bool Standable(const ShapeHit& hit, Vec3 center) {
        Surface s = Touched(hit, center);
        if (s.contactUp >= minWalkUp_) return true;
        return s.faceUp >= minWalkUp_ && hit.point.y <= startBottom_ + std::max(cc_.stepOffset, 0.0f) + 0.01f;
    }
    // Whether a contact met while moving along is a slope to walk up (not a wall or an edge,
    // which only a step gets over).
    bool Climbable(const ShapeHit& hit, Vec3 center) {
        Surface s = Touched(hit, center);
        return !s.edge && s.contactUp >= minWalkUp_;
    }

    PhysicsWorld& world_;
    CharacterController& cc_;
    float radius_;
    float height_;
    float castRadius_;
    float castHeight_;
    float minWalkUp_;
    float startBottom_ = 0;
};

}  // namespace

CollisionFlags CharacterController::Move(Vec3 motion) {
    PhysicsWorld* w = world();
    if (!w) {
        if (!warnedInactive_) {
            warnedInactive_ = true;
            engine().log.Warning("CharacterController.Move called on inactive controller '" +
                                 (owner() ? owner()->Path() : std::string("?")) + "'");
        }
        return {};
    }
    if (!Finite(motion)) {
        engine().log.Error("CharacterController on '" + owner()->Path() +
                           "' was asked to move by a non-number");
        return flags_;
    }
    // Too small to move, but the ground under it is looked at all the same: it may have gone.
    if (motion.Length() < minMoveDistance) motion = {};

    const float r = WorldRadius();
    const float h = WorldHeight();
    const Vec3 start = WorldCenter();
    const bool wasGrounded = flags_.below;
    const bool sideways = Vec3{motion.x, 0, motion.z}.Length() > 1e-6f;

    // Standing still: the same move among the same surroundings ends where it began again.
    std::array<std::uint32_t, 13> inputs{};
    Vec3 lo, hi;
    if (!sideways) {
        inputs = RestInputs(start, motion, r, h);
        RestBox(start, motion, r, h, lo, hi);
        if (rest_.kept && rest_.inputs == inputs) {
            w->Survey(lo, hi, this, survey_);
            if (survey_ == rest_.around) {
                owner()->SetPosition(owner()->Position() + rest_.displacement);
                w->SyncCollider(*this);
                flags_ = rest_.flags;
                const float dt = engine().time.deltaTime;
                velocity_ = dt > 0 ? rest_.displacement / dt : Vec3{};
                return flags_;
            }
        }
    }
    rest_.kept = false;

    Mover mover(*w, *this, r, h);
    const Vec3 free = mover.PushOut(start);
    const float stepUp = wasGrounded && motion.y <= 0 && sideways ? std::max(stepOffset, 0.0f) : 0.0f;

    Mover::Result res = mover.Attempt(free, motion, stepUp, wasGrounded);
    // A step that lands nowhere walkable (a steep face, a ledge too high) is not taken.
    if (stepUp > 0 && !res.landed) res = mover.Attempt(free, motion, 0, wasGrounded);

    Vec3 displacement = res.center - start;
    owner()->SetPosition(owner()->Position() + displacement);
    w->SyncCollider(*this);
    flags_ = res.flags;
    float dt = engine().time.deltaTime;
    velocity_ = dt > 0 ? displacement / dt : Vec3{};
    // It stayed where it stood, untouched by any push: kept for the next move.
    if (!sideways && displacement == Vec3{} && free == start && WorldCenter() == start) {
        rest_.inputs = inputs;
        w->Survey(lo, hi, this, rest_.around);
        rest_.flags = flags_;
        rest_.displacement = displacement;
        rest_.kept = true;
    }
    return flags_;
}

std::array<std::uint32_t, 13> CharacterController::RestInputs(Vec3 start, Vec3 motion, float radius,
                                                              float height) const {
    const float values[13] = {start.x,        start.y,    start.z,   motion.x,
                              motion.y,       motion.z,   radius,    height,
                              stepOffset,     slopeLimit, skinWidth, flags_.below ? 1.0f : 0.0f,
                              minMoveDistance};
    std::array<std::uint32_t, 13> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = std::bit_cast<std::uint32_t>(values[i]);
    return out;
}

// Every query of a move without sideways motion stays in this box: the capsule grown by its
// skin, the motion, a step's snap to the ground and the looks at the face below a contact.
void CharacterController::RestBox(Vec3 start, Vec3 motion, float radius, float height, Vec3& lo,
                                  Vec3& hi) const {
    const float skin = std::max(skinWidth, 1e-3f);
    const float reach = motion.Length() + std::abs(stepOffset) + 2 * skin + 0.5f;
    const Vec3 half{radius + reach, height * 0.5f + reach, radius + reach};
    lo = start - half;
    hi = start + half;
}

}  // namespace physics
