#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/ui/Text.h"

namespace castaway {

// A fixed typed text in a staged scene (the boat's), without answers.
class BoatTypeWrite : public engine::Component {
public:
    static constexpr std::string_view TypeName = "BoatTypeWrite";
    static void Reflect(engine::TypeBuilder<BoatTypeWrite>& t);

    engine::Ref<engine::Text> txt;
    std::vector<std::string> story;
    float textTimer = 0.05f;

    void Awake() override;
};

}  // namespace castaway
