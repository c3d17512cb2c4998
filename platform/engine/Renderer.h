#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Registry.h"

namespace engine {

// What a renderer's surface looks like; the game changes only its colour.
struct Material {
    Color color;
};

// Draws its object's mesh with one material. Switched off, the object is not drawn.
class Renderer : public Component {
public:
    static constexpr std::string_view TypeName = "Renderer";
    static void Reflect(TypeBuilder<Renderer>& t) {
        t.Property("color", &Renderer::color, &Renderer::SetColor).Field("mesh", &Renderer::mesh);
    }

    Material material;
    std::string mesh;  // which shape a front-end draws ("box", "sphere", a model's name)

    Color color() const { return material.color; }
    void SetColor(Color c) { material.color = c; }
};

}  // namespace engine
