#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"

namespace survival {

class EntityEventHandler;

// The death of a creature: when its hub's health reaches 0 it sends the hub's Death, its
// brain and movement stop, what it leaves (`m_DropOnDeath`, raw meat for game) appears where
// it fell, and the body goes after `m_DestroyDelay` seconds.
class CreatureDeath : public engine::Component {
public:
    static constexpr std::string_view TypeName = "CreatureDeath";
    static void Reflect(engine::TypeBuilder<CreatureDeath>& t);

    engine::Prefab m_DropOnDeath;
    float m_DestroyDelay = 3;

    ~CreatureDeath() override;
    void Awake() override;
    bool dead() const { return dead_; }

private:
    void Die();

    engine::Ref<EntityEventHandler> hub_;
    engine::Connection listener_;
    bool dead_ = false;
};

}  // namespace survival
