#pragma once

#include <deque>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/survival/AttemptEvent.h"
#include "platform/survival/EntityEventHandler.h"
#include "platform/survival/EventMessage.h"
#include "platform/survival/ItemRecord.h"
#include "platform/survival/ObservableValue.h"
#include "platform/survival/PlayerActivity.h"
#include "platform/survival/RaycastInfo.h"

namespace survival {

class BuildingPiece;
class SleepingBag;

// The player's hub in the framework: every value, request, activity and message the player's
// components (movement, items in hand, sleeping, vitals, building) talk through without
// knowing each other. It only creates them; the components that own a member install its
// deciding functions. The game's player hub extends it.
class PlayerHub : public EntityEventHandler {
public:
    ObservableValue<engine::Vec3> LastSleepPosition;
    ObservableValue<float> Stamina{100.0f};
    ObservableValue<float> Thirst{100.0f};
    ObservableValue<float> Hunger{100.0f};
    ObservableValue<int> Defense{0};
    ObservableValue<engine::Vec2> MovementInput;
    ObservableValue<engine::Vec2> LookInput;
    ObservableValue<engine::Vec3> LookDirection;
    ObservableValue<bool> ViewLocked{false};
    ObservableValue<float> MovementSpeedFactor{1.0f};
    std::deque<engine::Ref<engine::Object>> NearLadders;
    ObservableValue<RaycastInfoPtr> RaycastData;
    AttemptEvent<> InteractOnce;
    ObservableValue<bool> InteractContinuously{false};
    ObservableValue<bool> IsCloseToAnObject{false};
    AttemptEvent<ItemRecord::Ptr, bool> ChangeEquippedItem;
    ObservableValue<ItemRecord::Ptr> EquippedItem;
    AttemptEvent<> DestroyEquippedItem;
    AttemptEvent<SleepingBag*> StartSleeping;
    PlayerActivity Sleep;
    PlayerActivity Walk;
    AttemptEvent<> AttackOnce;
    AttemptEvent<> AttackContinuously;
    ObservableValue<bool> CanShowObjectPreview{false};
    AttemptEvent<> PlaceObject;
    ObservableValue<float> ScrollValue{0.0f};
    ObservableValue<BuildingPiece*> SelectedBuildable{nullptr};
    PlayerActivity SelectBuildable;
    AttemptEvent<float> RotateObject;
    PlayerActivity Run;
    PlayerActivity Crouch;
    PlayerActivity Jump;
    PlayerActivity Aim;

    // The player's requests without arguments announce their successes at the framework's hook
    // point, where the game's tutorial hears the first action that went through.
    void Awake() override;

    // The player hub on `object` or above it; null when there is none.
    static PlayerHub* Of(engine::Object& object) { return object.GetAbove<PlayerHub>(); }
};

}  // namespace survival
