#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace castaway {

// The raft zone on the shore: the raft placed in it ends the island.
class RaftTrigger : public engine::Component {
public:
    static constexpr std::string_view TypeName = "RaftTrigger";
    static void Reflect(engine::TypeBuilder<RaftTrigger>&) {}

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace castaway
