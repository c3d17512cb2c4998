/*
 * Turns scene objects into world-space triangles: it picks a model, fetches its cached mesh,
 * poses, fits and tints it, and appends the vertices to the caller's list. Paint handles objects
 * standing in the scene, while PaintFelled watches mineable objects that were destroyed and
 * switched off, and draws their stumps and falling trunks. PaintFelled also stamps the time of
 * those changes, which Paint and MotionKey read to raise a regrown object. These stamps and the
 * first seen colours are keyed by object address, so ForgetObjects belongs between scenes. The
 * mesh cache survives it, being keyed by model name and seed.
 */
#include "app/window/ModelPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Renderer.h"
#include "platform/models/FigurePose.h"
#include "platform/models/ModelLibrary.h"
#include "platform/npckit/CharacterAnimator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsCollider.h"
#include "platform/physics/SoupBuilder.h"
#include "platform/physics/SphereCollider.h"
#include "platform/survival/ItemPickup.h"
#include "platform/survival/MineableObject.h"

namespace castaway::window {

using engine::Quat;
using engine::Vec3;

namespace {

// Beyond this a model with many triangles is drawn from its coarser mesh.
constexpr float kFarDistance = 55;
// A felled trunk is drawn for 2.2 + 1.2 = 3.4 seconds in all; growth runs on its own clock.
constexpr float kFallSeconds = 2.2f, kSinkSeconds = 1.2f, kGrowSeconds = 2.5f;

// The collider's box in its object's frame: its centre and full size.
bool ColliderBox(const physics::PhysicsCollider& c, Vec3& centre, Vec3& size) {
    if (auto* b = dynamic_cast<const physics::BoxCollider*>(&c)) {
        centre = b->center, size = b->size;
    } else if (auto* k = dynamic_cast<const physics::CapsuleCollider*>(&c)) {
        // A capsule shorter than its two round ends is still a full ball: radius 0.5 with height
        // 0.6 gives a length of 1. Direction 0 lays that length along x, 2 along z, other values
        // along y.
        const float h = std::max(k->height, 2 * k->radius);
        centre = k->center, size = k->direction == 0   ? Vec3{h, 2 * k->radius, 2 * k->radius}
                                   : k->direction == 2 ? Vec3{2 * k->radius, 2 * k->radius, h}
                                                       : Vec3{2 * k->radius, h, 2 * k->radius};
    } else if (auto* s = dynamic_cast<const physics::SphereCollider*>(&c)) {
        centre = s->center, size = Vec3{1, 1, 1} * (2 * s->radius);
    } else if (auto* cc = dynamic_cast<const physics::CharacterController*>(&c)) {
        centre = cc->center, size = {2 * cc->radius, std::max(cc->height, 2 * cc->radius), 2 * cc->radius};
    } else {
        // Other collider kinds leave centre and size as they were, so callers may read them only
        // after a true result.
        return false;
    }
    return true;
}

// The figure's animator, on the object or below it.
bool MotionOf(const engine::Object& o, models::Motion& motion) {
    // The character animator wins when a figure has both kinds. With neither, motion stays unset
    // and must not be read.
    if (auto* a = o.GetBelow<npckit::CharacterAnimator>(true)) {
        motion = models::MotionOf(a->CurrentState());
        return true;
    }
    if (auto* a = o.GetBelow<engine::Animator>(true)) {
        motion = models::MotionOf(a->CurrentStateName());
        return true;
    }
    return false;
}

// Writes one vertex per index, so the output is a plain triangle list with shared corners
// repeated. The normals divide by scale, so no component of it may be zero.
void Emit(const models::ModelMesh& mesh, const Quat& rotation, Vec3 scale, Vec3 position, engine::Color tint,
          std::vector<WorldVertex>& out) {
    out.reserve(out.size() + mesh.indices.size());
    for (std::uint32_t i : mesh.indices) {
        const Vec3 p = position + rotation * Vec3::Scale(mesh.positions[i], scale);
        // Normals take the inverse scale to stay square to a stretched surface: with scale (2, 1,
        // 1), a slope's (1, 1, 0) becomes (0.5, 1, 0) before it is turned and brought back to unit
        // length.
        const Vec3 n =
            (rotation * Vec3::Scale(mesh.normals[i], {1 / scale.x, 1 / scale.y, 1 / scale.z})).Normalized();
        const engine::Color& c = mesh.colors[i];
        out.push_back(
            {{p.x, p.y, p.z},
             {n.x, n.y, n.z},
             {std::min(c.r * tint.r, 1.0f), std::min(c.g * tint.g, 1.0f), std::min(c.b * tint.b, 1.0f)},
             mesh.glows.empty() ? 0.0f : mesh.glows[i],
             mesh.sways.empty() ? 0.0f : mesh.sways[i]});
    }
}

}  // namespace

ModelPainter::ModelPainter(engine::Engine& engine) : engine_(engine) {}

// Runs of spaces and underscores become one dash, and none is put at the front. Other punctuation
// vanishes, even a dash in the name itself, so "T-Shirt" gives "tshirt".
std::string ModelPainter::Slug(std::string_view name) {
    std::string s;
    for (char c : name) {
        if (c == ' ' || c == '_') {
            if (!s.empty() && s.back() != '-') s += '-';
        } else if (std::isalnum(static_cast<unsigned char>(c))) {
            s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return s;
}

const models::Model* ModelPainter::Find(const std::string& model) {
    auto& library = models::ModelLibrary::Of(engine_);
    return library.Has(model) ? library.Get(model) : nullptr;
}

// A renderer mesh the library knows wins over the pickup's item. A pickup without a model of its
// own shows the shared bundle, and one without an item name is looked up by its object's name.
std::string ModelPainter::ModelOf(const engine::Object& o) const {
    auto& library = models::ModelLibrary::Of(engine_);
    if (auto* r = o.Get<engine::Renderer>(); r && !r->mesh.empty() && library.Has(r->mesh)) return r->mesh;
    if (auto* pickup = o.Get<survival::ItemPickup>()) {
        const std::string item = "item-" + Slug(pickup->m_ItemName.empty() ? o.name : pickup->m_ItemName);
        if (library.Has(item)) return item;
        if (library.Has("item-bundle")) return "item-bundle";
    }
    return {};
}

float ModelPainter::MotionKey(const engine::Object& o) const {
    float key = 0;
    // Rises while a regrown object comes up, then holds at 10, well past the 2.5 seconds of
    // growth, so the key settles again.
    if (auto it = felled_.find(&o); it != felled_.end() && !it->second.down)
        key += static_cast<float>(std::min(engine_.time.time - it->second.since, 10.0));
    models::Motion motion;
    if (MotionOf(o, motion)) {
        // Idle figures change their key 8 times a second, others 30 times. Each motion has a band
        // of 100000 and the step count wraps at 90000 inside it: ten seconds into the game, a
        // moving figure whose motion is number 2 gets 200000 + 300.
        const double rate = motion == models::Motion::Idle ? 8 : 30;
        key += static_cast<float>(static_cast<int>(motion) * 100000) +
               static_cast<float>(std::fmod(std::floor(engine_.time.time * rate), 90000.0));
    }
    return key;
}

// The returned pointer stays good while more meshes are added, because map entries do not move. A
// model that is not found is not remembered, so the next call looks again.
const models::ModelMesh* ModelPainter::Mesh(const std::string& model, std::uint32_t seed, bool far) {
    auto key = std::make_pair(model, seed);
    auto it = meshes_.find(key);
    if (it == meshes_.end()) {
        const models::Model* m = Find(model);
        if (!m) return nullptr;
        Kept kept;
        kept.near = models::BuildMesh(*m, seed);
        // Jointed models get no coarse mesh, so Paint poses a figure from its full mesh at every
        // distance.
        if (m->joints.empty() && kept.near.triangles() > 240) {
            kept.far = models::SimplifyMesh(kept.near, 0.35f);
            kept.hasFar = kept.far.triangles() < kept.near.triangles();
        }
        ++built_;
        it = meshes_.emplace(std::move(key), std::move(kept)).first;
    }
    return far && it->second.hasFar ? &it->second.far : &it->second.near;
}

// A given posed mesh is drawn as it is, with model and seed ignored. No collider fit or tint is
// applied here, so the caller passes the final scale.
bool ModelPainter::PaintAt(const std::string& model, std::uint32_t seed, Vec3 position, Quat rotation,
                           Vec3 scale, std::vector<WorldVertex>& out, const models::ModelMesh* posedMesh) {
    const models::ModelMesh* mesh = posedMesh ? posedMesh : Mesh(model, seed);
    if (!mesh) return false;
    Emit(*mesh, rotation, scale, position, {1, 1, 1, 1}, out);
    return true;
}

bool ModelPainter::Paint(const engine::Object& o, const physics::PhysicsCollider* collider,
                         std::vector<WorldVertex>& out, float eyeDistance) {
    const std::string name = ModelOf(o);
    if (name.empty()) return false;
    const models::Model* model = Find(name);
    if (!model) return false;
    const std::uint32_t seed = models::SeedOf(o.Path());
    const models::ModelMesh* mesh = Mesh(name, seed, eyeDistance > kFarDistance);
    if (!mesh) return false;
    models::Motion motion;
    if (!model->joints.empty() && MotionOf(o, motion)) {
        // Shifts each figure's clock by up to a second, so that figures in the same motion do not
        // step together: seed 123456 gives 0.456 seconds.
        const float phase = static_cast<float>(seed % 1000) / 1000.0f;
        models::PoseMesh(*model, *mesh,
                         models::PoseFigure(*model, motion, static_cast<float>(engine_.time.time) + phase),
                         posed_);
        // One buffer serves every figure, which works because Emit copies it out before the next
        // figure is posed.
        mesh = &posed_;
    }
    // The model's frame inside the object's: fitted to the collider when the model asks.
    Vec3 foot{}, fit{1, 1, 1};
    Vec3 centre, size;
    if (collider && model->fit != models::Fit::None && ColliderBox(*collider, centre, size)) {
        // The model's origin goes to the middle of the box's underside, so scaling it, also during
        // growth, leaves the foot in place.
        foot = centre - Vec3{0, size.y * 0.5f, 0};
        if (model->fit == models::Fit::Height) {
            fit = Vec3{1, 1, 1} * (size.y / model->fitSize.y);
        } else {
            fit = {size.x / model->fitSize.x, size.y / model->fitSize.y, size.z / model->fitSize.z};
        }
    }
    // A regrown tree comes up from its stump.
    if (auto it = felled_.find(&o); it != felled_.end() && !it->second.down) {
        // Growth eases in and out from a quarter of full size: 0.25 at the start, 0.625 halfway, 1
        // after 2.5 seconds.
        const float t = static_cast<float>(engine_.time.time - it->second.since) / kGrowSeconds;
        if (t < 1) fit = fit * (0.25f + 0.75f * t * t * (3 - 2 * t));
    }
    const Vec3 objectScale = physics::WorldScale(o);
    const Quat rotation = o.Rotation();
    // What the game does to the renderer's colour (a nest smoked grey) tints the model.
    engine::Color tint{1, 1, 1, 1};
    if (auto* r = o.Get<engine::Renderer>()) {
        // The first colour seen is kept as the base, since emplace does not replace an entry that
        // is already there.
        auto [it, fresh] = firstColour_.emplace(&o, r->color());
        const engine::Color first = it->second, now = r->color();
        // A channel going from 0.8 to 0.4 halves the model's. A base near black would blow the
        // quotient up, so it counts as unchanged.
        auto ratio = [](float a, float b) { return b > 0.02f ? std::clamp(a / b, 0.0f, 1.5f) : 1.0f; };
        tint = {ratio(now.r, first.r), ratio(now.g, first.g), ratio(now.b, first.b), 1};
    }
    Emit(*mesh, rotation, Vec3::Scale(fit, objectScale),
         o.Position() + rotation * Vec3::Scale(foot, objectScale), tint, out);
    return true;
}

void ModelPainter::PaintFelled(std::vector<WorldVertex>& out) {
    std::vector<survival::MineableObject*> mineables;
    for (engine::Object* root : engine_.Roots()) root->GetAllBelow<survival::MineableObject>(mineables, true);
    const double now = engine_.time.time;
    for (survival::MineableObject* m : mineables) {
        const engine::Object& o = m->object();
        // A tree that is off because its parent is off has not been chopped, so it gets no stump.
        const bool placeOn = !o.parent() || o.parent()->isOnInTree();
        const bool down = !o.isOnInTree() && placeOn && m->IsDestroyed();
        auto it = felled_.find(&o);
        if (it == felled_.end()) {
            // A tree already down when first seen lies as a stump, with no fall to show.
            felled_.emplace(&o, Felled{-100.0, down});
            it = felled_.find(&o);
        } else if (it->second.down != down) {
            // Each flip restarts the clock: going down starts the fall below, coming back starts
            // the growth in Paint.
            it->second = {now, down};
        }
        if (!down || !placeOn) continue;
        const std::string name = ModelOf(o);
        if (name.empty()) continue;
        const Vec3 at = o.Position();
        const std::uint32_t seed = models::SeedOf(o.Path());
        // A model may bring its own stump under its name plus "-stump"; the rest share one.
        const std::string stump = Find(name + "-stump") ? name + "-stump" : "stump";
        const Vec3 scale = physics::WorldScale(o);
        Vec3 footOffset{};
        float fitScale = 1;
        if (const auto* c = o.Get<physics::PhysicsCollider>(); c) {
            Vec3 centre, size;
            const models::Model* model = Find(name);
            if (model && ColliderBox(*c, centre, size)) {
                footOffset = centre - Vec3{0, size.y * 0.5f, 0};
                if (model->fit == models::Fit::Height) fitScale = size.y / model->fitSize.y;
            }
        }
        const Vec3 foot = at + o.Rotation() * Vec3::Scale(footOffset, scale);
        PaintAt(stump, seed, foot, o.Rotation(), scale * fitScale, out);
        const float t = static_cast<float>(now - it->second.since);
        if (t < kFallSeconds + kSinkSeconds) {
            // Falls away from where the player stood, faster as it goes, then sinks away.
            Vec3 away{1, 0, 0};
            if (engine::Object* player = engine_.FindTagged("Player")) {
                Vec3 d = foot - player->Position();
                d.y = 0;
                if (d.Length() > 0.1f) away = d.Normalized();
            }
            // Turning about this level axis, square to both up and away, tips the trunk's top
            // towards away.
            const Vec3 axis = Vec3::Cross({0, 1, 0}, away).Normalized();
            // The angle grows with the square of time: 21.5 degrees at 1.1 seconds, 86 at 2.2.
            const float f = std::min(t / kFallSeconds, 1.0f);
            const Quat tip = Quat::AngleAxis(86 * f * f, axis) * o.Rotation();
            const float sink = t > kFallSeconds ? (t - kFallSeconds) / kSinkSeconds : 0;
            PaintAt(name, seed, foot + Vec3{0, 0.25f - sink * 1.2f, 0}, tip, scale * fitScale, out);
        }
    }
}

}  // namespace castaway::window

namespace castaway::window {

void ModelPainter::ForgetObjects() {
    firstColour_.clear();
    felled_.clear();
    bursts_.clear();
}

void ModelPainter::Burst(Vec3 at, Vec3 towardsEye, bool blood) {
    bursts_.push_back({at, towardsEye, engine_.time.time, blood});
}

void ModelPainter::PaintBursts(std::vector<WorldVertex>& out) {
    const double now = engine_.time.time;
    // Spent bursts are dropped before drawing, so the list stays short as long as this is called
    // regularly.
    bursts_.erase(
        std::remove_if(bursts_.begin(), bursts_.end(), [&](const Burst_& b) { return now - b.since > 0.7; }),
        bursts_.end());
    for (const Burst_& b : bursts_) {
        const float t = static_cast<float>(now - b.since);
        for (int i = 0; i < 14; ++i) {
            // Turning 2.4 radians per chip spreads the 14 around without lining up, and the sines
            // vary their reach. Nothing is random, so a burst keeps its shape from frame to frame.
            const float a = static_cast<float>(i) * 2.4f,
                        r = 0.5f + 0.5f * std::sin(static_cast<float>(i) * 7.1f);
            const Vec3 side{std::cos(a) * r, 0.6f + 0.8f * std::fabs(std::sin(a * 1.3f)), std::sin(a) * r};
            // Start speed times time, less a fall of 4.9 t squared, which is half of gravity's
            // 9.8.
            const Vec3 p = b.at + (b.out * 1.2f + side) * (t * 2.2f) + Vec3{0, -4.9f * t * t, 0};
            const float size = b.blood ? 0.035f : 0.05f;
            const engine::Color c = b.blood ? engine::Color{0.75f, 0.05f, 0.05f, 1}
                                            : (i % 2 ? engine::Color{0.85f, 0.68f, 0.42f, 1}
                                                     : engine::Color{0.6f, 0.42f, 0.24f, 1});
            const Vec3 q[3] = {p + Vec3{size, 0, 0}, p + Vec3{-size, size * 0.6f, 0},
                               p + Vec3{0, -size * 0.5f, size}};
            const Vec3 n = Vec3::Cross(q[1] - q[0], q[2] - q[0]).Normalized();
            for (const Vec3& v : q) out.push_back({{v.x, v.y, v.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b}, 0, 0});
        }
    }
}

}  // namespace castaway::window
