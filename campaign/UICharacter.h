#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace castaway {

// Shows a character model exactly while the panel it belongs to is visible.
class UICharacter : public engine::Component {
public:
    static constexpr std::string_view TypeName = "UICharacter";
    static void Reflect(engine::TypeBuilder<UICharacter>& t) {
        t.Field("character", &UICharacter::character);
    }

    engine::Ref<engine::Object> character;

    void Update() override;
};

}  // namespace castaway
