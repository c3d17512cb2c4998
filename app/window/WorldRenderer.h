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
    // The sky fades from the horizon's haze (which fog also takes) to a deeper blue overhead.
    engine::Color horizon{0.74f, 0.85f, 0.95f, 1};
    engine::Color zenith{0.28f, 0.52f, 0.88f, 1};
    int lastTriangles() const { return lastTriangles_; }

private:
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    unsigned skyProgram_ = 0, skyVao_ = 0;
    int uSkyBasis_ = -1, uSkyLens_ = -1, uSkyHorizon_ = -1, uSkyZenith_ = -1, uSkySun_ = -1;
    int uViewProj_ = -1, uEye_ = -1, uFog_ = -1, uSky_ = -1, uSun_ = -1, uAlpha_ = -1;
    int lastTriangles_ = 0;
};

}  // namespace castaway::window
