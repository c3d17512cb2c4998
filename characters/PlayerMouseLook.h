#pragma once

#include <string_view>

#include "characters/Vector2.h"
#include "platform/engine/Component.h"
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

    Vector2 clampInDegrees{360, 180};
    Vector2 sensitivity{2, 2};
    Vector2 smoothing{3, 3};
    Vector2 targetDirection;
    Vector2 targetCharacterDirection;
    engine::Ref<engine::Object> characterBody;

    void Start() override;
    void Update() override;

private:
    Vector2 _mouseAbsolute;
    Vector2 _smoothMouse;
};

}  // namespace castaway
