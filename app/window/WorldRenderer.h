#pragma once

#include <string>
#include <unordered_map>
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

// The triangles of each shape as last built, kept while the shape, its place and its colour
// stay as they were: most of a world stands still from one frame to the next.
class ShapeCache {
public:
    // The vertices for `key`; `build` makes them when the key is new or changed.
    template <class Build>
    const std::vector<WorldVertex>& Get(const void* shape, std::vector<float>&& key, Build&& build) {
        Entry& e = entries_[shape];
        e.used = true;
        if (e.key != key || !e.built) {
            e.vertices.clear();
            build(e.vertices);
            e.key = std::move(key);
            e.built = true;
            ++rebuilt_;
        }
        return e.vertices;
    }
    // Forgets the shapes not asked for since the last sweep.
    void Sweep();
    long rebuilt() const { return rebuilt_; }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::vector<float> key;
        std::vector<WorldVertex> vertices;
        bool used = false;
        bool built = false;
    };
    std::unordered_map<const void*, Entry> entries_;
    long rebuilt_ = 0;
};

// Collects the world's visible shapes. Triggers are left out unless `showTriggers`; so are
// the shapes of the camera's own body, which would cover the view. With a cache, shapes that
// did not change are not built again.
WorldGeometry GatherWorld(engine::Engine& engine, const engine::Camera* camera, bool showTriggers,
                          ShapeCache* cache = nullptr);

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
    int uViewProj_ = -1, uEye_ = -1, uFog_ = -1, uSky_ = -1, uSun_ = -1, uAlpha_ = -1, uAmbient_ = -1,
        uSunLight_ = -1;
    int lastTriangles_ = 0;
    ShapeCache cache_;
};

}  // namespace castaway::window
