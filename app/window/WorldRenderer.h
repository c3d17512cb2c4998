#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {
class Camera;
class Engine;
}  // namespace engine

namespace castaway::window {

// A vertex of the world as the shader takes it: position, face normal, colour.
struct WorldVertex {
    float position[3];
    float normal[3];
    float color[3];
};

// What the world renderer gathered for one picture: the triangles of every visible
// collider-backed object, the ground shaded by height and slope, and the water level.
struct WorldGeometry {
    std::vector<WorldVertex> solid;
    float waterLevel = 0;
    bool hasWater = false;
    int objects = 0;
};

// Collects the world's visible shapes. Triggers are left out unless `showTriggers`; so are
// the shapes of the camera's own body, which would cover the view.
WorldGeometry GatherWorld(engine::Engine& engine, const engine::Camera* camera, bool showTriggers);

// Draws the world from the camera tagged "WorldCamera" with OpenGL 3.3 core: sky, lit shapes,
// a water plane and fog towards the far clip.
class WorldRenderer {
public:
    WorldRenderer() = default;
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Compiles the shaders; false with the reason when the driver refuses them.
    bool Init(std::string& error);
    // Clears to the sky and draws the world; with no world camera only the clear happens.
    void Draw(engine::Engine& engine, int width, int height);

    bool showTriggers = false;
    engine::Color sky{0.53f, 0.74f, 0.93f, 1};
    int lastTriangles() const { return lastTriangles_; }

private:
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int uViewProj_ = -1, uEye_ = -1, uFog_ = -1, uSky_ = -1, uSun_ = -1, uAlpha_ = -1;
    int lastTriangles_ = 0;
};

}  // namespace castaway::window
