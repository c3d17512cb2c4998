#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {
class Camera;
class Engine;
}  // namespace engine

namespace castaway::window {

class ModelPainter;

// A vertex of the world as the shader takes it: position, normal, colour, how much of it glows
// on its own (flames, embers), and how far the wind moves it (leaf tips), each 0 to 1.
struct WorldVertex {
    float position[3];
    float normal[3];
    float color[3];
    float glow = 0;
    float sway = 0;
};

// A light that is not the sun or the moon: a campfire, a torch, a flame.
struct PointLight {
    engine::Vec3 position;
    engine::Color color;
    float radius = 8;
};

// A run of vertices that stand together (an object, a patch of ground) and the box around them
// in the world, so that a view can leave out what it cannot see.
struct DrawRange {
    std::size_t first = 0, count = 0;
    engine::Vec3 low, high;
    float reach = 0;  // drawn no farther from the eye than this; 0: as far as the view goes
};

// What the world renderer gathered for one picture: the ground (terrain, smooth and coloured by
// height, slope and noise), the triangles of every visible object (its model, else its
// collider's shape), the sea, the lights, and which vertices belong to what the player looks at.
struct WorldGeometry {
    std::vector<WorldVertex> ground;  // with a cache, only when it was built again
    std::vector<WorldVertex> solid;
    std::vector<PointLight> lights;
    float waterLevel = 0;
    bool hasWater = false;
    int objects = 0;
    int models = 0;  // objects drawn as their model
    // The terrain's extent, for the sea's depth: lowest corner and size (x, z), none when 0.
    engine::Vec3 groundLow, groundSize;
    std::size_t highlightStart = 0, highlightCount = 0;  // within `solid`
    // Each object's run: the still ones counted in the still part, the others from where the
    // still part ends. What follows the last run (particles, the hands) is always drawn.
    std::vector<DrawRange> stillRanges, freshRanges;
    std::vector<DrawRange> groundRanges;  // the ground's patches, when it was built
    // `solid` begins with the objects that were not built again for this picture; while the
    // signature stays the same, so do those vertices.
    std::size_t stillVertices = 0;
    std::uint64_t stillSignature = 0;
    bool stillKept = false;   // with a cache that keeps it, the still part was left out of `solid`
    long groundRevision = 0;  // above 0 when the ground's triangles were built for this picture
    bool groundKept = false;  // the ground is as last handed on (and `ground` left empty)
};

// The triangles of each shape as last built, kept while the shape, its place and its colour
// stay as they were: most of a world stands still from one frame to the next.
class ShapeCache {
public:
    struct Shape {
        std::vector<WorldVertex> vertices;
        engine::Vec3 low, high;         // the box round them
        std::vector<DrawRange> ranges;  // a large shape's own parts (the ground's patches)
    };
    // The shape for `key`; `build` makes its vertices (and any ranges) when the key is new or
    // changed.
    template <class Build>
    const Shape& Get(const void* shape, std::vector<float>&& key, Build&& build) {
        Entry& e = entries_[shape];
        e.used = true;
        if (e.key != key || !e.built) {
            e.shape.vertices.clear();
            e.shape.ranges.clear();
            build(e.shape);
            Bound(e.shape);
            e.key = std::move(key);
            e.built = true;
            ++rebuilt_;
        }
        return e.shape;
    }
    static void Bound(Shape& shape);
    // Forgets the shapes not asked for since the last sweep.
    void Sweep();
    long rebuilt() const { return rebuilt_; }
    std::size_t size() const { return entries_.size(); }
    // Set by a renderer that keeps the still objects' vertices itself: they are then handed on
    // only when they change (see WorldGeometry::stillKept).
    bool keepStill = false;
    std::uint64_t stillSignature = 0;

private:
    struct Entry {
        std::vector<float> key;
        Shape shape;
        bool used = false;
        bool built = false;
    };
    std::unordered_map<const void*, Entry> entries_;
    long rebuilt_ = 0;
};

// Collects the world's visible shapes. Triggers are left out unless `showTriggers`; so are
// the shapes of the camera's own body, which would cover the view. With a cache, shapes that
// did not change are not built again; with a painter, objects whose renderer names a model are
// drawn as it (fitted to their collider), figures posed from their animator.
WorldGeometry GatherWorld(engine::Engine& engine, const engine::Camera* camera, bool showTriggers,
                          ShapeCache* cache = nullptr, ModelPainter* painter = nullptr);

// What one picture cost: calls into the driver that draw, triangles sent, CPU seconds in the
// renderer (gathering and issuing) and, where the driver has timer queries, GPU seconds (of an
// earlier frame: the answer comes later).
struct RenderStats {
    int drawCalls = 0;
    long triangles = 0;
    double cpuSeconds = 0;
    double gpuSeconds = -1;
    bool shadows = false;
};

// The part of the world a view sees: the planes of its matrix (column-major, as the shaders
// take it), and how far it reaches.
struct Frustum {
    explicit Frustum(const float* viewProj);
    bool Sees(const DrawRange& range, engine::Vec3 eye, float reach) const;
    float planes[6][4];
};

// Draws the world from the camera tagged "WorldCamera" with OpenGL 3.3 core (shaders that map
// to WebGL 2): the sky of the time of day (sun, moon, stars, clouds), the ground, every object
// lit by the sun or moon with a shadow map fitted to the view (none at Low quality), the sky's
// light and the point lights of fires and torches, the sea with waves, shore foam and depth,
// and fog.
class WorldRenderer {
public:
    WorldRenderer();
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
    int lastTriangles() const { return static_cast<int>(stats_.triangles); }
    const RenderStats& lastStats() const { return stats_; }

private:
    struct Gl;
    void DrawShadows(const WorldGeometry& world, const float* lightViewProj, int size, engine::Vec3 eye);
    // The objects the view `viewProj` from `eye` can see, in two draws; `highlight` is the
    // shader's range uniform (-1: none to set).
    void DrawObjects(const WorldGeometry& world, const float* viewProj, engine::Vec3 eye, float farZ,
                     int highlight);
    // Draws the ranges the view sees, and every vertex from `alwaysFrom` to `alwaysTo`, from the
    // bound vertex array in one call.
    void DrawSeen(const std::vector<DrawRange>& ranges, const Frustum& view, engine::Vec3 eye, float farZ,
                  std::size_t alwaysFrom, std::size_t alwaysTo);
    std::unique_ptr<Gl> gl_;
    ShapeCache cache_;
    std::unique_ptr<ModelPainter> painter_;
    RenderStats stats_;
};

}  // namespace castaway::window
