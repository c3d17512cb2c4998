#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace castaway {

// Switches objects off when the scene starts, after every object has woken with them on.
class DisableAtStart : public engine::Component {
public:
    static constexpr std::string_view TypeName = "DisableAtStart";
    static void Reflect(engine::TypeBuilder<DisableAtStart>& t) {
        t.Field("m_Objects", &DisableAtStart::m_Objects);
    }

    std::vector<engine::Ref<engine::Object>> m_Objects;

    void Start() override {
        for (auto& o : m_Objects)
            if (o) o->SwitchOn(false);
    }
};

}  // namespace castaway
