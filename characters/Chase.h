#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/survival/AIBrain.h"

namespace castaway {

// An action of the creature brain: runs the creature at a detected target, screaming, and
// turns it to face the target where it cannot get closer.
class Chase : public survival::AIAction {
public:
    static constexpr std::string_view TypeName = "Chase";
    static void Reflect(engine::TypeBuilder<Chase>& t);

    std::vector<std::string> m_InitialScreamAudio;
    std::vector<std::string> m_ScreamingAudio;
    engine::Vec2 m_ScreamInterval{0.7f, 1.2f};

    void OnStart() override;
    bool CanActivate(survival::AIBrain& brain) override;
    void Activate(survival::AIBrain& brain) override;
    void OnUpdate(survival::AIBrain& brain) override;
    bool StillValid(survival::AIBrain& brain) override;
    bool IsDone(survival::AIBrain& brain) override;
    void ResetValues() override { m_Target = nullptr; }
    void RotateTowards(engine::Object& transform, const engine::Object& target, float rotationSpeed);

    engine::Object* target() const { return m_Target.get(); }

private:
    void Scream(const std::vector<std::string>& clips);
    void SetRun(bool run);

    engine::Ref<engine::Object> m_Target;
    float m_NextScreamTime = 0;
    std::string lastScream_;
};

}  // namespace castaway
