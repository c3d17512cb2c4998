#pragma once

#include <string_view>

#include "characters/AI.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Routine.h"

namespace castaway {

// Where the player catches up with the fleeing mechanic: he stops and the talk is staged.
class CatchMachanic : public engine::Component {
public:
    static constexpr std::string_view TypeName = "CatchMachanic";
    static void Reflect(engine::TypeBuilder<CatchMachanic>& t);

    engine::Ref<AI> machanicAI;
    engine::Ref<engine::Object> CutScene_2;

    void OnTriggerEnter(engine::Collider& other) override;
    engine::Routine StartCutScene();

private:
    bool started_ = false;  // one staging, however often the player steps in during the fade
};

}  // namespace castaway
