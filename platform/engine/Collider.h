#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace engine {

// A shape on an object that the physics world knows. The engine only needs the base to hand
// trigger contacts to components; the shapes themselves live in the physics library. A
// trigger collider reports overlaps instead of blocking.
class Collider : public Component {
public:
    // Fields that hold "a collider" (any shape) read and show as this name.
    static constexpr std::string_view TypeName = "Collider";
    static void Reflect(TypeBuilder<Collider>& t) { t.Field("isTrigger", &Collider::isTrigger); }

    Collider() = default;
    Collider(const Collider&) = default;
    ~Collider() override = default;

    bool isTrigger = false;
};

}  // namespace engine
