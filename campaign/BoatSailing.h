#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Routine.h"

namespace castaway {

// The closing scene's voyage home. Once its object is on, the boat casts off after
// `castOffDelay`, gathers speed up to `speed` and runs from point to point of `route`, its bow
// turning towards the next point at `turnSpeed`; it stops at the last one. At the cast-off the
// `goAboard` objects leave the shore (switched off: the player's own body, whose figure rides
// in the boat). The `riders` (the player's and the mechanic's figures) keep their places on
// board, and `followCamera` keeps the distance it had from the boat at the cast-off, closing up
// at `cameraLag` and looking at it.
class BoatSailing : public engine::Component {
public:
    static constexpr std::string_view TypeName = "BoatSailing";
    static void Reflect(engine::TypeBuilder<BoatSailing>& t);

    using Objects = std::vector<engine::Ref<engine::Object>>;

    engine::Ref<engine::Object> boat;
    Objects route;
    Objects goAboard;
    Objects riders;
    engine::Ref<engine::Object> followCamera;
    float speed = 5;         // metres a second at full speed
    float acceleration = 1;  // metres a second, each second
    float turnSpeed = 40;    // degrees a second
    float castOffDelay = 1;  // seconds between switching on and casting off
    float cameraLag = 1.5f;  // how quickly the camera closes up (per second; 0 keeps it rigid)

    void OnEnable() override;
    engine::Routine Sail();

    bool underWay() const { return underWay_; }
    bool arrived() const { return arrived_; }
    int nextPoint() const { return next_; }
    float currentSpeed() const { return currentSpeed_; }

private:
    struct Seat {
        engine::Ref<engine::Object> rider;  // reads null once the rider is gone
        engine::Vec3 place;                 // in the boat's frame
        engine::Quat turn;                  // relative to the boat
    };

    void CastOff();
    void Advance(float dt);
    void Carry();

    std::vector<Seat> seats_;
    engine::Vec3 cameraOffset_;
    float currentSpeed_ = 0;
    int next_ = 0;
    bool underWay_ = false;
    bool arrived_ = false;
};

}  // namespace castaway
