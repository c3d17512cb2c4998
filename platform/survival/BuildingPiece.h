#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/survival/BuildingRaycast.h"

namespace survival {

class BuildingGroup;

// One part of a building: a template the builder copies, the preview the builder moves about, or a
// placed piece that belongs to a building group. The name of its object is its type name
// ("Floor_Wood(Clone)"), which is what saved buildings are keyed by.
class BuildingPiece : public engine::Component {
public:
    static constexpr std::string_view TypeName = "BuildingPiece";
    static void Reflect(engine::TypeBuilder<BuildingPiece>& t);

    std::string m_Name;  // what the wheel and the console call it
    // The piece's box, in its own space: the preview's shape and where the support probe starts.
    // Rays and bodies meet the piece's colliders, not this box.
    engine::Vec3 m_BoundsCenter;
    engine::Vec3 m_BoundsSize{1, 1, 1};
    float m_SupportDistance = 0.2f;  // how far below its box something must be to hold it up
    // When set, the piece goes only where its box's middle lies in a trigger volume of an object
    // with this tag (a raft on the shore).
    std::string m_ZoneTag;

    BuildingPiece() = default;
    // A copy is a new piece: it belongs to no group and rests on nothing yet.
    BuildingPiece(const BuildingPiece& other);

    BuildingGroup* Building() const;
    void SetBuilding(BuildingGroup* group);
    // The piece this one rests on, or null (the ground, or nothing).
    BuildingPiece* AttachedTo() const { return m_AttachedTo.get(); }
    void SetAttachedTo(BuildingPiece* piece) { m_AttachedTo = piece == this ? nullptr : piece; }

    // The builder's preview: never saved, never hit by building rays.
    bool IsPreview() const { return m_IsPreview; }
    void SetPreview(bool preview) { m_IsPreview = preview; }
    // A live piece that rays and support probes can meet.
    bool IsSolid() const;

    // Whether something other than the piece itself holds it up; `supports` gets what does,
    // nearest first. A support component on the piece's object decides when there is one;
    // otherwise one probe goes straight down from the bottom of the box.
    bool HasSupport(std::vector<BuildingHit>& supports) const;
    bool HasSupport() const;

    // True when `object` is the piece's own object or lies below it.
    bool Owns(const engine::Object* object) const;
    // Rotation about the vertical axis in degrees, 0 to 360 (360 reads 0).
    float Heading() const;
    // World position of the middle of the bottom face of the box.
    engine::Vec3 BottomCenter() const;

private:
    engine::Ref<BuildingGroup> m_Building;
    engine::Ref<BuildingPiece> m_AttachedTo;
    bool m_IsPreview = false;
};

// Heading in degrees folded into 0 to 360, with rounding noise near whole degrees removed, so
// that a piece turned to 450 reads 90.
float NormalizeHeading(float degrees);

}  // namespace survival
