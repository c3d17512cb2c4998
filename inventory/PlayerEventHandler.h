#pragma once

#include <deque>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/survival/AttemptEvent.h"
#include "platform/survival/EntityEventHandler.h"
#include "platform/survival/EventMessage.h"
#include "platform/survival/ItemRecord.h"
#include "platform/survival/ObservableValue.h"
#include "platform/survival/PlayerActivity.h"
#include "platform/survival/RaycastInfo.h"
#include "platform/engine/Math.h"

namespace engine {
class Engine;
}

namespace survival {
class BuildingPiece;
class SleepingBag;
}  // namespace survival

namespace castaway {

// The local player's hub: every value, request, activity and message the player's components
// talk through without knowing each other. It only creates them; the components that own a
// member install its deciding functions.
class PlayerEventHandler : public survival::EntityEventHandler {
public:
    static constexpr std::string_view TypeName = "PlayerEventHandler";
    static void Reflect(engine::TypeBuilder<PlayerEventHandler>& t);

    survival::ObservableValue<engine::Vec3> LastSleepPosition;
    survival::ObservableValue<float> Stamina{100.0f};
    survival::ObservableValue<float> Thirst{100.0f};
    survival::ObservableValue<float> Hunger{100.0f};
    survival::ObservableValue<int> Defense{0};
    survival::ObservableValue<engine::Vec2> MovementInput;
    survival::ObservableValue<engine::Vec2> LookInput;
    survival::ObservableValue<engine::Vec3> LookDirection;
    survival::ObservableValue<bool> ViewLocked{false};
    survival::ObservableValue<float> MovementSpeedFactor{1.0f};
    std::deque<engine::Ref<engine::Object>> NearLadders;
    survival::ObservableValue<survival::RaycastInfoPtr> RaycastData;
    survival::AttemptEvent<> InteractOnce;
    survival::ObservableValue<bool> InteractContinuously{false};
    survival::ObservableValue<bool> IsCloseToAnObject{false};
    survival::AttemptEvent<survival::ItemRecord::Ptr, bool> ChangeEquippedItem;
    survival::ObservableValue<survival::ItemRecord::Ptr> EquippedItem;
    survival::AttemptEvent<> DestroyEquippedItem;
    survival::AttemptEvent<survival::SleepingBag*> StartSleeping;
    survival::PlayerActivity Sleep;
    survival::PlayerActivity Walk;
    survival::AttemptEvent<> AttackOnce;
    survival::AttemptEvent<> AttackContinuously;
    survival::ObservableValue<bool> CanShowObjectPreview{false};
    survival::AttemptEvent<> PlaceObject;
    survival::ObservableValue<float> ScrollValue{0.0f};
    survival::ObservableValue<survival::BuildingPiece*> SelectedBuildable{nullptr};
    survival::PlayerActivity SelectBuildable;
    survival::AttemptEvent<float> RotateObject;
    survival::PlayerActivity Run;
    survival::PlayerActivity Crouch;
    survival::PlayerActivity Jump;
    survival::PlayerActivity Aim;

    // The local player of the running scene (the object tagged "Player" first), cached;
    // null when there is none.
    static PlayerEventHandler* Local(engine::Engine& engine);
    static PlayerEventHandler* Local();

    void Awake() override;
};

}  // namespace castaway
