#pragma once

#include <string>
#include <string_view>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace castaway {

// The click of a button: bound first in a button's actions, it plays `clip` on `source`
// unless the player switched clicks off ("ClickSound" 1).
class ButtonClickSound : public engine::Component {
public:
    static constexpr std::string_view TypeName = "ButtonClickSound";
    static void Reflect(engine::TypeBuilder<ButtonClickSound>& t);

    engine::Ref<engine::AudioSource> source;
    std::string clip = "click";

    void Play();
};

}  // namespace castaway
