#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace castaway {

// Keeps the object facing `target`; without a target it switches itself off.
class LookAt : public engine::Component {
public:
    static constexpr std::string_view TypeName = "LookAt";
    static void Reflect(engine::TypeBuilder<LookAt>& t) { t.Field("target", &LookAt::target); }

    engine::Ref<engine::Object> target;

    void Update() override;
};

}  // namespace castaway
