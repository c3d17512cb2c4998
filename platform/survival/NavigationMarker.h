#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace survival {

// A target the navigation overlay points at while the marker's object is on.
class NavigationMarker : public engine::Component {
public:
    static constexpr std::string_view TypeName = "NavigationMarker";
    static void Reflect(engine::TypeBuilder<NavigationMarker>& t) {
        t.Field("m_Label", &NavigationMarker::m_Label).Field("m_Icon", &NavigationMarker::m_Icon);
    }

    std::string m_Label;  // shown beside the arrow
    int m_Icon = 0;       // picture index
};

}  // namespace survival
