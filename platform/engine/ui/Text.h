/*
 * Holds a string and a colour as a component and registers both as reflected fields; it has no
 * behaviour of its own.
 */
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Registry.h"

namespace engine {

class Text : public Component {
public:
    static constexpr std::string_view TypeName = "Text";
    static void Reflect(TypeBuilder<Text>& t) { t.Field("text", &Text::text).Field("color", &Text::color); }

    std::string text;
    Color color;
};

}  // namespace engine
