#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace survival {

// On-screen arrows to every switched-on navigation marker, measured from the player's view.
// They are shown while the overlay's canvas is enabled, its object on and its canvas group
// visible (alpha above 0). Headless the arrows are the list below; a window draws them.
class NavigationOverlay : public engine::Component {
public:
    static constexpr std::string_view TypeName = "NavigationOverlay";
    static void Reflect(engine::TypeBuilder<NavigationOverlay>& t);

    engine::Ref<engine::Object> m_Player;  // measured from; the object tagged "Player" when unset

    struct Arrow {
        std::string target;  // path of the marker's object
        std::string label;
        int icon = 0;
        float distance = 0;  // metres, on the ground plane
        float bearing = 0;   // degrees from the view's heading, -180 to 180, positive to the right
    };

    bool Visible() const;
    // The arrows drawn this frame (empty while hidden).
    const std::vector<Arrow>& Arrows() const { return arrows_; }
    int ArrowCount() const { return static_cast<int>(arrows_.size()); }
    bool PointsAt(const std::string& path) const;

    void Update() override { Refresh(); }
    void Refresh();

private:
    std::vector<Arrow> arrows_;
};

}  // namespace survival
