#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/models/Model.h"

namespace models {

// A model built into triangles on the CPU, in the model's frame: flat-shaded (each face has its
// own corners, so a face normal is every corner's), one colour per corner.
struct ModelMesh {
    std::vector<engine::Vec3> positions;
    std::vector<engine::Vec3> normals;
    std::vector<engine::Color> colors;
    std::vector<float> glows;  // per corner: how much it shines on its own
    std::vector<float> sways;  // per corner: how far wind moves it (leaf tips 1, trunks 0)
    std::vector<std::uint32_t> indices;
    // Per corner: the joint that carries it, -1 for the model itself.
    std::vector<std::int8_t> joints;
    engine::Vec3 low, high;  // bounds
    // The joints' pivots and the model-wide turn after the seed's variation, for posing.
    std::vector<engine::Vec3> pivots;
    engine::Quat turn;

    std::size_t triangles() const { return indices.size() / 3; }
};

// Builds the model's mesh; `seed` picks the variation (same seed, same mesh).
ModelMesh BuildMesh(const Model& model, std::uint32_t seed);

// The mesh with its joints turned: `rotations[j]` turns joint j (and what hangs below it)
// about its pivot; missing entries stay at rest.
void PoseMesh(const Model& model, const ModelMesh& rest, const std::vector<engine::Quat>& rotations,
              ModelMesh& out);

// A coarser mesh for far views, about `share` of the triangles, the silhouette kept; the mesh
// itself where nothing simpler can be made.
ModelMesh SimplifyMesh(const ModelMesh& mesh, float share);

// The seed of an object by its name or path: the same object always looks the same.
std::uint32_t SeedOf(std::string_view text);

}  // namespace models
