#pragma once

// A model: how a thing looks, as content (content/models/NAME.json). Parts are primitives and
// generators placed in the model's frame (metres, y up, z forward, the ground at y = 0), each in
// one material colour and optionally hung on a named joint; a seed varies size, lean and tint.
//
//   const models::Model* m = models::ModelLibrary::Of(engine).Get("palm", &why);
//   models::ModelMesh mesh = models::BuildMesh(*m, seed);   // same seed, same mesh
//   models::PoseMesh(*m, mesh, rotations, posed);          // figures: joints turned
//
// Nothing here draws: a front-end uploads the mesh (app/window does it with OpenGL).

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace models {

enum class Shape { Box, Cylinder, Cone, Sphere, Capsule, Lathe, Extrude, Rock, Foliage, Frond };

// Per-seed variation. On a model it moves the whole mesh; on a part, each copy of the part.
struct Variation {
    float scaleMin = 1, scaleMax = 1;      // uniform scale
    float stretchMin = 1, stretchMax = 1;  // extra height
    float lean = 0;                        // degrees of tilt, either way
    float turn = 0;                        // degrees of turn about y, either way
    float tint = 0;                        // how far the colours drift (0..1)
    float jitter = 0;                      // metres a part's copy wanders (parts only)
};

struct Part {
    Shape shape = Shape::Box;
    engine::Vec3 size{1, 1, 1};  // full extents; a frond's are width, thickness, length
    engine::Vec3 at;             // centre (for lathe and extrude: origin) in the model frame
    engine::Vec3 rotate;         // degrees, applied z, x, then y
    engine::Color color;
    int segments = 8;
    float taper = 1;                    // a cylinder's top radius over its bottom one
    float roughness = 0;                // noise displacement of rocks and foliage, a share of their size
    float droop = 0;                    // degrees a frond bends over its length
    float depth = 0.1f;                 // an extrusion's thickness (along z)
    float glow = 0;                     // how much it shines on its own (flames, embers), 0 to 1
    std::vector<engine::Vec3> profile;  // lathe: (radius, height) pairs; extrude: (x, y) outline
    int repeat = 1;                     // copies turned evenly about the upright through `at`
    int joint = -1;                     // index into Model::joints, -1 for the model itself
    Variation vary;
};

struct Joint {
    std::string name;
    engine::Vec3 at;  // the pivot in the rest pose
    int parent = -1;
};

// How the renderer fits a model to its object's collider, so what a player sees is what he hits:
// the model's foot on the collider's bottom, scaled so `size` (the part the collider stands
// for, model metres) fills it: uniformly by height, or along each axis for a box.
enum class Fit { None, Height, Box };

struct Model {
    std::string name;
    Fit fit = Fit::None;
    engine::Vec3 fitSize{1, 1, 1};
    std::vector<Part> parts;
    std::vector<Joint> joints;
    Variation vary;

    int JointIndex(std::string_view name) const;

    // Reads a model document. On bad data: false, with "FILE: /json/pointer: reason" in `error`.
    static bool Read(const std::string& file, const nlohmann::json& doc, Model& out, std::string& error);
};

// The one format version the loader reads.
inline constexpr int kModelFormat = 1;

}  // namespace models
