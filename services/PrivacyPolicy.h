#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace castaway {

// The confirmation popup before the privacy-policy page opens (its address is the ad manager's).
class PrivacyPolicy : public engine::Component {
public:
    static constexpr std::string_view TypeName = "PrivacyPolicy";
    static void Reflect(engine::TypeBuilder<PrivacyPolicy>& t);

    void btnYes();
    void btnNo();
};

}  // namespace castaway
