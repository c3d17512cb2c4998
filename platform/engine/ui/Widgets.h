/*
 * Gathers the widget headers into a single include and declares the call that adds their component
 * types to a registry.
 */
#pragma once

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"

namespace engine {

class TypeRegistry;
void RegisterWidgetTypes(TypeRegistry& registry);

}  // namespace engine
