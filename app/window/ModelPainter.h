#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/WorldRenderer.h"
#include "platform/models/Model.h"
#include "platform/models/ModelMesh.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace physics {
class PhysicsCollider;
}

namespace castaway::window {

// Draws objects as their models: which model an object shows (its renderer's mesh, a pickup's
// item), each model's mesh built once per seed and kept (with a coarser one for far views),
// fitted to the object's collider, figures posed from their animator's state, tinted by what the
// game does to the renderer's colour. It keeps a little memory of its own for what only the
// picture needs: a chopped tree falling, a regrown one coming up.
class ModelPainter {
public:
    explicit ModelPainter(engine::Engine& engine);

    // The model the object shows, or empty when it has none (it keeps its collider's shape).
    std::string ModelOf(const engine::Object& object) const;
    // A number that changes when the object's look changes though it did not move: a figure's
    // pose, a falling tree's angle. 0 for what stands still.
    float MotionKey(const engine::Object& object) const;
    // Appends the object's model in world space; false when it has none. `eyeDistance` picks
    // the level of detail.
    bool Paint(const engine::Object& object, const physics::PhysicsCollider* collider,
               std::vector<WorldVertex>& out, float eyeDistance);
    // Appends a model at a placement (held items, effects); false when there is no such model.
    bool PaintAt(const std::string& model, std::uint32_t seed, engine::Vec3 position, engine::Quat rotation,
                 engine::Vec3 scale, std::vector<WorldVertex>& out,
                 const models::ModelMesh* posedMesh = nullptr);
    // The rest mesh of a model for a seed (built on first use); null when the model is refused.
    const models::ModelMesh* Mesh(const std::string& model, std::uint32_t seed, bool far = false);
    const models::Model* Find(const std::string& model);

    // Chopped trees: stumps where they stood, the trunk falling for a moment after the chop,
    // a regrown tree rising. Call once a frame.
    void PaintFelled(std::vector<WorldVertex>& out);

    // Forgets what it remembered of objects (a new scene's may sit where the old ones were).
    void ForgetObjects();

    // A burst where a blow landed: wood chips, or a red spray on a creature. Drawn for a moment.
    void Burst(engine::Vec3 at, engine::Vec3 towardsEye, bool blood);
    void PaintBursts(std::vector<WorldVertex>& out);
    // The item in hand's readiness last frame, to tell when a use began.
    float lastReadiness = 0;

    long meshesBuilt() const { return built_; }
    // An item's name as it appears in its models' names ("Water Bottle": "water-bottle").
    static std::string Slug(std::string_view name);

private:
    struct Kept {
        models::ModelMesh near, far;
        bool hasFar = false;
    };
    struct Felled {
        double since = 0;  // when it went down (game seconds)
        bool down = false;
    };
    engine::Engine& engine_;
    std::map<std::pair<std::string, std::uint32_t>, Kept> meshes_;
    std::unordered_map<const engine::Object*, engine::Color> firstColour_;
    std::unordered_map<const engine::Object*, Felled> felled_;
    struct Burst_ {
        engine::Vec3 at, out;
        double since = 0;
        bool blood = false;
    };
    std::vector<Burst_> bursts_;
    models::ModelMesh posed_;
    long built_ = 0;
};

}  // namespace castaway::window
