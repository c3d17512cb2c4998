/*
 * Rebuilds a list of arrows from the player to the markers that are switched on. Each Refresh
 * empties the list first, so a hidden overlay or a missing player leaves no stale arrows for
 * PointsAt or ArrowCount to report. Distances start at the player's body, while bearings are
 * relative to where the view faces.
 */
#include "platform/survival/NavigationOverlay.h"

#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/KeptAllOfType.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/survival/NavigationMarker.h"

namespace survival {

void NavigationOverlay::Reflect(engine::TypeBuilder<NavigationOverlay>& t) {
    t.Field("m_Player", &NavigationOverlay::m_Player)
        .Op("Visible", &NavigationOverlay::Visible)
        .Op("ArrowCount", &NavigationOverlay::ArrowCount)
        .Op("PointsAt", &NavigationOverlay::PointsAt)
        .Op("Refresh", &NavigationOverlay::Refresh);
}

bool NavigationOverlay::Visible() const {
    if (!owner() || !object().isOnInTree()) return false;
    if (auto* canvas = object().Get<engine::Canvas>(); canvas && !canvas->enabled()) return false;
    // One fully transparent group on the object or any ancestor hides the overlay. Alphas are
    // tested one by one, not multiplied together.
    for (const engine::Object* o = owner(); o; o = o->parent())
        if (auto* g = o->Get<engine::CanvasGroup>(); g && g->alpha <= 0) return false;
    return true;
}

bool NavigationOverlay::PointsAt(const std::string& path) const {
    for (const auto& a : arrows_)
        if (a.target == path) return true;
    return false;
}

void NavigationOverlay::Refresh() {
    arrows_.clear();
    if (!Visible()) return;
    engine::Object* player = m_Player ? m_Player.get() : engine().FindTagged("Player");
    if (!player) return;
    // The view's heading: the world camera when there is one, else the player's body.
    const engine::Camera* cam = engine::Camera::World(engine());
    const engine::Object& view = cam ? cam->object() : *player;
    const engine::Vec3 from = player->Position();
    const engine::Vec3 fwd = view.Forward();
    // Angles are measured from +z towards +x, so facing +z is heading 0 and facing +x is 90
    // degrees.
    const float heading = std::atan2(fwd.x, fwd.z);
    for (const auto& ref : engine::KeptAllOfType<NavigationMarker>(engine())) {
        NavigationMarker* m = ref.get();
        if (!m || !m->isOnAndEnabled()) continue;
        const engine::Vec3 d = m->object().Position() - from;
        // The difference of two angles can leave the half-turn range, so it is wrapped: a marker
        // at 170 degrees seen with heading -170 gives 340, which becomes -20, slightly to the
        // left.
        float bearing = std::atan2(d.x, d.z) - heading;
        while (bearing > 3.14159265f) bearing -= 2 * 3.14159265f;
        while (bearing < -3.14159265f) bearing += 2 * 3.14159265f;
        // Height is left out of the distance: an offset of (3, 10, 4) gives 5.
        arrows_.push_back({m->object().Path(), m->m_Label, m->m_Icon, std::sqrt(d.x * d.x + d.z * d.z),
                           bearing * 180.0f / 3.14159265f});
    }
}

}  // namespace survival
