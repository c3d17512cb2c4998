/*
 * Turns the player's view into a ray and finds what it meets. LookingAt asks Raycast, Raycast asks
 * CenterRay, and CenterRay reads the camera that Awake settled, so each query follows the current
 * pose and no hit is kept between calls.
 */
#include "platform/survival/FirstPersonView.h"

#include "platform/engine/Engine.h"

namespace survival {

void FirstPersonView::Reflect(engine::TypeBuilder<FirstPersonView>& t) {
    t.Field("m_WorldCamera", &FirstPersonView::m_WorldCamera)
        .Field("m_RayLength", &FirstPersonView::m_RayLength)
        .Field("m_LayerMask", &FirstPersonView::m_LayerMask)
        .Op("LookingAt", &FirstPersonView::LookingAt);
}

void FirstPersonView::Awake() {
    if (!m_WorldCamera) m_WorldCamera = object().GetBelow<engine::Camera>(true);
    if (!m_WorldCamera) engine().log.Warning("FirstPersonView on '" + object().Path() + "' has no camera");
}

engine::Ray FirstPersonView::CenterRay() const {
    if (const engine::Camera* camera = m_WorldCamera.get()) return camera->CenterRay();
    return engine::Ray{object().Position(), object().Forward()};
}

bool FirstPersonView::Raycast(physics::RaycastHit& hit, float maxDistance) const {
    const engine::Ray ray = CenterRay();
    for (physics::RaycastHit& h : physics::RaycastAll(ray.origin, ray.direction, maxDistance, m_LayerMask,
                                                      physics::TriggerQuery::Ignore)) {
        engine::Object* o = h.object.get();
        // The first hit outside the player's own object tree wins, so the order of RaycastAll's
        // list decides the result.
        if (o && (o == owner() || o->IsChildOf(owner()))) continue;
        // The caller's hit is written only on success; a miss leaves it as it was.
        hit = std::move(h);
        return true;
    }
    return false;
}

engine::Object* FirstPersonView::LookingAt() const {
    physics::RaycastHit hit;
    return Raycast(hit, m_RayLength) ? hit.object.get() : nullptr;
}

}  // namespace survival
