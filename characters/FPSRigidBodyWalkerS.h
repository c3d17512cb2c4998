#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/physics/CapsuleCollider.h"

namespace castaway {

// What NPCs read about the player's body: the capsule they aim at and the lean object, an
// alternative aim point while the player leans. The values are set on the player's object.
class FPSRigidBodyWalkerS : public engine::Component {
public:
    static constexpr std::string_view TypeName = "FPSRigidBodyWalkerS";
    static void Reflect(engine::TypeBuilder<FPSRigidBodyWalkerS>& t) {
        t.Field("capsule", &FPSRigidBodyWalkerS::capsule)
            .Field("leanObj", &FPSRigidBodyWalkerS::leanObj)
            .Field("leanAmt", &FPSRigidBodyWalkerS::leanAmt)
            .Field("leanCol", &FPSRigidBodyWalkerS::leanCol);
    }

    engine::Ref<physics::CapsuleCollider> capsule;
    engine::Ref<engine::Object> leanObj;
    float leanAmt = 0;
    engine::Ref<physics::CapsuleCollider> leanCol;
};

}  // namespace castaway
