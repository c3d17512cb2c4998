#pragma once

#include <string_view>

#include "characters/AI.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace castaway {

// A point on the fleeing mechanic's route: 0 stops him there, 1 is his way off the island
// (the run fails).
class MachnicnAITrigger : public engine::Component {
public:
    static constexpr std::string_view TypeName = "MachnicnAITrigger";
    static void Reflect(engine::TypeBuilder<MachnicnAITrigger>& t);

    int triggerType = 0;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<AI> machanicAI;
};

}  // namespace castaway
