#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace castaway {

// The confirmation popup before the maker's social page opens.
class facebook : public engine::Component {
public:
    static constexpr std::string_view TypeName = "facebook";
    static void Reflect(engine::TypeBuilder<facebook>& t);

    void btnYes();
    void btnNo();
    void FacebookClick();
    bool checkPackageAppIsPresent(const std::string& package);
};

}  // namespace castaway
