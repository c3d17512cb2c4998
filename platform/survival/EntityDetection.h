#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace survival {

// What a creature sees: the objects tagged with one of `m_TargetTags` within `m_ViewRadius`
// and `m_ViewAngle` of its facing, with a clear line from its eyes. It looks every
// `m_UpdateInterval` seconds and tells its brain "Player in sight". A human detector
// (`isHuman`) does not count a player who wears every item of `m_DisguiseItems` (each
// "Collection/Item", the item in the collection's first slot): such a player passes as one of
// its own.
class EntityDetection : public engine::Component {
public:
    static constexpr std::string_view TypeName = "EntityDetection";
    static void Reflect(engine::TypeBuilder<EntityDetection>& t);

    float m_ViewRadius = 20;
    float m_ViewAngle = 120;
    float m_EyeHeight = 1;
    float m_UpdateInterval = 0.2f;
    int m_SightMask = ~(1 << 2);
    std::vector<std::string> m_TargetTags{"Player"};
    bool isHuman = false;
    std::vector<std::string> m_DisguiseItems;

    void Update() override;

    // Looks now.
    void Detect();
    bool HasTarget() const { return !visible_.empty(); }
    const std::vector<engine::Ref<engine::Object>>& VisibleTargets() const { return visible_; }
    // One of the visible targets at random (the same sequence every run), null without one.
    engine::Object* RandomTarget();
    engine::Ref<engine::Object> m_LastChasedTarget;
    int VisibleCount() const { return static_cast<int>(visible_.size()); }
    // The last look counted `target` among the visible targets.
    bool Counts(const engine::Object& target) const;

private:
    bool Sees(engine::Object& target) const;
    bool Disguised() const;

    std::vector<engine::Ref<engine::Object>> visible_;
    double nextLook_ = 0;
    unsigned seed_ = 0x2545F491u;
};

}  // namespace survival
