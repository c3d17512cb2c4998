#pragma once

#include <string_view>

#include "platform/engine/Math.h"

namespace engine {
class Object;
}

namespace castaway::window {

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// The colour an object is drawn in. Scene and prefab data may give it on any component with a
// colour field named "color" or "materialColor" (a renderer's material, whatever its type is
// called); without one the object's tag, name and shape choose a sensible colour.
engine::Color ColorOf(const engine::Object& object, ShapeKind shape);

// The colour scene data gives the object, when it gives one.
bool AuthoredColor(const engine::Object& object, engine::Color& out);

// The fallback colour for an object of that tag, name, layer and shape.
engine::Color DefaultColor(std::string_view tag, std::string_view name, int layer, ShapeKind shape);

// Ground colour by height above the water (metres) and slope (0 flat, 1 vertical): sand near
// the water, grass above it, rock on steep or high ground.
engine::Color GroundColor(float heightAboveWater, float slope, float peakHeight);

}  // namespace castaway::window
