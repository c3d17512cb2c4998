/*
 * Publishes on the player hub what the view points at and serves the interact control from that.
 * Each Update casts the ray, stores the result in RaycastData and notifies the interactable;
 * Try_InteractOnce later uses the stored result instead of casting again. Start must find a hub
 * first, as the other steps do nothing without one.
 */
#include "inventory/RaycastManager.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/survival/FrameworkHooks.h"
#include "platform/survival/InteractableObject.h"

namespace castaway {

void RaycastManager::Reflect(engine::TypeBuilder<RaycastManager>& t) {
    t.Field("m_WorldCamera", &RaycastManager::m_WorldCamera)
        .Field("m_RayLength", &RaycastManager::m_RayLength)
        .Field("m_TooCloseThreeshold", &RaycastManager::m_TooCloseThreeshold)
        .Field("m_LayerMask", &RaycastManager::m_LayerMask)
        .Field("m_InteractKey", &RaycastManager::m_InteractKey)
        .Op("Interact", &RaycastManager::Interact)
        .Op("HoldInteract", &RaycastManager::HoldInteract);
}

void RaycastManager::Start() {
    hub_ = object().GetAbove<PlayerEventHandler>();
    // A hub above this object wins over the one found for the whole scene.
    if (!hub_) hub_ = PlayerEventHandler::Find(engine());
    if (!hub_) {
        engine().log.Error("RaycastManager on '" + object().Path() + "' has no player hub");
        return;
    }
    if (!m_WorldCamera) m_WorldCamera = hub_->object().GetBelow<engine::Camera>(true);
    // The decider captures this component, so OnDestroy has to clear it before the component goes
    // away.
    hub_->InteractOnce.SetDecider([this] { return Try_InteractOnce(); });
    sleepListener_ = hub_->Sleep.started.Connect([this] {
        // With the data cleared, an interact request finds no target until Update casts again.
        if (hub_) hub_->RaycastData.Set(nullptr);
    });
}

void RaycastManager::OnDestroy() {
    // The destructor calls this too. hub_ is null after the first run, so the second leaves the
    // hub alone.
    if (PlayerEventHandler* hub = hub_.get()) {
        hub->InteractOnce.ClearDecider();
    }
    sleepListener_.Disconnect();
    hub_ = nullptr;
}

void RaycastManager::Update() {
    PlayerEventHandler* hub = hub_.get();
    if (!hub) return;
    // Taken before RaycastData is replaced, because the code below compares the new target with
    // the last one.
    survival::RaycastInfoPtr previous = hub->RaycastData.Get();
    // Where the player looks, for whoever turns things towards the view (the damage arrow).
    hub->LookDirection.Set(ViewRay(*hub).direction);
    physics::RaycastHit found;
    if (CastNow(&found)) {
        auto info = std::make_shared<survival::RaycastInfo>();
        info->HitObject = found.object;
        survival::InteractableObject* interactable = found.object->GetAbove<survival::InteractableObject>();
        info->Interactable = interactable;
        info->IsInteractive = interactable != nullptr;
        info->RaycastHit = survival::RaycastHitInfo{found.point, found.distance, found.collider};
        hub->RaycastData.Set(info);
        if (previous && interactable && previous->Interactable.get() != interactable)
            interactable->OnRaycastStart(*hub);
        else if (interactable)
            interactable->OnRaycastUpdate(*hub);
        // Holding works on whatever is looked at now, once per frame, so turning the view to
        // another object moves the use there.
        if (interactable && hub->InteractContinuously.Get()) interactable->OnInteractHold(*hub);
    } else if (previous) {
        // The object may have been destroyed since the last frame, so the reference is checked
        // before the call.
        if (survival::InteractableObject* was = previous->Interactable.get()) was->OnRaycastEnd(*hub);
        hub->RaycastData.Set(nullptr);
    }
    const survival::RaycastInfoPtr& now = hub->RaycastData.Get();
    // With the default threshold of 1, a hit at 0.6 counts as close and one at 1.2 does not; no
    // hit gives false.
    hub->IsCloseToAnObject.Set(now && now->RaycastHit.distance < m_TooCloseThreeshold);
    // The interact key (the window's E, the touch mode's Interact button, the console's
    // "input key e"): once on the press, and held for what is used by holding.
    if (!m_InteractKey.empty()) {
        const engine::Input& input = engine::Input::Of(engine());
        if (input.GetKeyDown(m_InteractKey)) {
            // The held flag is set first, so it is already true while the single interaction runs.
            HoldInteract(true);
            Interact();
        } else if (input.GetKeyUp(m_InteractKey)) {
            HoldInteract(false);
        }
    }
}

// Update and CastNow share this ray, so LookDirection and the object found agree. Without a camera
// the ray leaves from the hub's own position along its forward direction.
engine::Ray RaycastManager::ViewRay(const PlayerEventHandler& hub) const {
    return m_WorldCamera ? m_WorldCamera->CenterRay()
                         : engine::Ray{hub.object().Position(), hub.object().Forward()};
}

engine::Object* RaycastManager::CastNow(physics::RaycastHit* hit) const {
    const PlayerEventHandler* hub = hub_.get();
    if (!hub) return nullptr;
    const engine::Ray ray = ViewRay(*hub);
    // The first hit accepted is the answer, so this relies on the hits coming nearest first.
    // Trigger volumes are left out.
    for (physics::RaycastHit& h : physics::RaycastAll(ray.origin, ray.direction, m_RayLength, m_LayerMask,
                                                      physics::TriggerQuery::Ignore)) {
        engine::Object* o = h.object.get();
        // The player's own object and everything beneath it are passed over: with the player's arm
        // at 0.2 and a tree at 1.1, the tree is found.
        if (!o || o == hub->owner() || o->IsChildOf(hub->owner())) continue;
        if (hit) *hit = std::move(h);
        return o;
    }
    return nullptr;
}

bool RaycastManager::Try_InteractOnce() {
    PlayerEventHandler* hub = hub_.get();
    if (!hub) return true;
    const survival::RaycastInfoPtr& data = hub->RaycastData.Get();
    if (data && data->IsInteractive)
        if (survival::InteractableObject* target = data->Interactable.get()) target->OnInteract(*hub);
    // True with or without a target, so the answer does not tell whether an object was used.
    return true;
}

bool RaycastManager::Interact() {
    PlayerEventHandler* hub = hub_.get();
    if (!hub) return false;
    bool done = hub->InteractOnce.Try();
    // Raised whatever the request answered.
    survival::FrameworkHooks::Of(engine()).interacted.Raise();
    return done;
}

// Only stores the flag; Update does the work while it is true.
void RaycastManager::HoldInteract(bool held) {
    if (PlayerEventHandler* hub = hub_.get()) hub->InteractContinuously.Set(held);
}

}  // namespace castaway
