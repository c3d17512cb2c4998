#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace castaway {

// Smoothed mouse look for the keyboard-and-mouse builds: pitch on this object, heading on the
// body it sits on (its parent), or on itself when it has none.
class PlayerMouseLook : public engine::Component {
public:
    static constexpr std::string_view TypeName = "PlayerMouseLook";
    static void Reflect(engine::TypeBuilder<PlayerMouseLook>& t);

    engine::Vec2 clampInDegrees{360, 180};
    engine::Vec2 sensitivity{2, 2};
    engine::Vec2 smoothing{3, 3};
    engine::Vec2 targetDirection;
    engine::Vec2 targetCharacterDirection;
    engine::Ref<engine::Object> characterBody;

    void Start() override;
    void Update() override;

private:
    engine::Vec2 _mouseAbsolute;
    engine::Vec2 _smoothMouse;
};

}  // namespace castaway
