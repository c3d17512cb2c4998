#pragma once

#include <string>
#include <string_view>

#include "inventory/PlayerEventHandler.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/physics/Physics.h"

namespace castaway {

// Casts a ray from the centre of the view every frame to find what the player looks at,
// tells interactable objects when the view meets, stays on and leaves them, and decides the
// player's interact request. Holding interact keeps using the object looked at.
class RaycastManager : public engine::Component {
public:
    static constexpr std::string_view TypeName = "RaycastManager";
    static void Reflect(engine::TypeBuilder<RaycastManager>& t);

    engine::Ref<engine::Camera> m_WorldCamera;
    float m_RayLength = 1.5f;
    float m_TooCloseThreeshold = 1;
    int m_LayerMask = physics::kDefaultRaycastLayers;
    std::string m_InteractKey = "e";  // pressed: interact once; held: keep using

    ~RaycastManager() override { OnDestroy(); }
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // The ray of this frame's find, cast now: the nearest solid thing in reach from the centre of
    // the view that is not the player's own body. What the crosshair names is what this finds.
    engine::Object* CastNow(physics::RaycastHit* hit = nullptr) const;

    bool Try_InteractOnce();
    // The player's interact control: the hub's InteractOnce, as the crosshair's button does.
    bool Interact();
    // Holding the interact control down (true) or letting go.
    void HoldInteract(bool held);

private:
    engine::Ray ViewRay(const PlayerEventHandler& hub) const;

    engine::Ref<PlayerEventHandler> hub_;
    engine::Connection sleepListener_;
};

}  // namespace castaway
