#include "app/window/WorldRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_set>

#include "app/PlayerView.h"
#include "app/window/Gl.h"
#include "app/window/ModelPainter.h"
#include "app/window/SceneColors.h"
#include "app/window/WorldShaders.h"
#include "inventory/PlayerEventHandler.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Fog.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Quality.h"
#include "platform/engine/Renderer.h"
#include "platform/models/FigurePose.h"
#include "platform/models/ModelMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsCollider.h"
#include "platform/physics/SoupBuilder.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/StaticGeometry.h"
#include "platform/physics/Terrain.h"
#include "platform/survival/EntityEventHandler.h"
#include "platform/survival/FirstPersonItems.h"
#include "platform/survival/ItemRecord.h"
#include "platform/survival/MineableObject.h"
#include "platform/survival/TimeOfDay.h"

namespace castaway::window {

using engine::Quat;
using engine::Vec3;

namespace {

// Water stands this share of the terrain's height range above its lowest possible point:
// the shore of a heightfield that starts at 0 along its edges.
constexpr float kWaterShare = 0.03f;
constexpr float kPi = 3.14159265f;

void Push(std::vector<WorldVertex>& out, Vec3 p, Vec3 n, engine::Color c, float glow = 0) {
    out.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b}, glow, 0});
}

void AddSoup(std::vector<WorldVertex>& out, const physics::TriangleSoup& soup, engine::Color color,
             float glow = 0) {
    for (std::size_t i = 0; i + 2 < soup.indices.size(); i += 3) {
        Vec3 a = soup.vertices[soup.indices[i]], b = soup.vertices[soup.indices[i + 1]],
             c = soup.vertices[soup.indices[i + 2]];
        Vec3 n = Vec3::Cross(b - a, c - a).Normalized();
        Push(out, a, n, color, glow);
        Push(out, b, n, color, glow);
        Push(out, c, n, color, glow);
    }
}

float Hash2(float x, float z) {
    float h = std::sin(x * 12.9898f + z * 78.233f) * 43758.5453f;
    return h - std::floor(h);
}

// Smooth value noise, for patches of colour on the ground.
float Patches(float x, float z) {
    const float ix = std::floor(x), iz = std::floor(z), fx = x - ix, fz = z - iz;
    const float sx = fx * fx * (3 - 2 * fx), sz = fz * fz * (3 - 2 * fz);
    const float a = Hash2(ix, iz), b = Hash2(ix + 1, iz), c = Hash2(ix, iz + 1), d = Hash2(ix + 1, iz + 1);
    return (a + (b - a) * sx) * (1 - sz) + (c + (d - c) * sx) * sz;
}

engine::Color Mix(engine::Color a, engine::Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// The ground's colour at a point: wet and dry sand by the sea, grass and dirt inland, rock on
// steep or high ground, blended so the bands do not show as steps.
engine::Color GroundAt(Vec3 p, float heightAboveWater, float slope, float peak) {
    const engine::Color wet{0.7f, 0.62f, 0.45f, 1}, sand{0.9f, 0.82f, 0.6f, 1}, grass{0.36f, 0.6f, 0.24f, 1},
        lush{0.25f, 0.5f, 0.2f, 1}, dirt{0.5f, 0.4f, 0.27f, 1}, rock{0.52f, 0.5f, 0.47f, 1},
        seabed{0.66f, 0.6f, 0.46f, 1};
    const float n = Patches(p.x * 0.08f, p.z * 0.08f), fine = Patches(p.x * 0.5f, p.z * 0.5f);
    if (heightAboveWater < -0.2f) return Mix(seabed, wet, 0.2f * fine);
    engine::Color c = Mix(grass, lush, n * 1.4f - 0.2f);
    c = Mix(c, dirt, (fine - 0.72f) * 4);
    const float beach = 0.9f + 0.5f * n;
    c = Mix(sand, c, (heightAboveWater - beach) / 0.6f);
    c = Mix(wet, c, (heightAboveWater + 0.1f) / 0.35f);
    if (peak > 6) c = Mix(c, rock, (heightAboveWater - 0.78f * peak) / (0.1f * peak));
    c = Mix(c, rock, (slope - 0.42f) * 5);
    const float grain = 0.94f + 0.12f * fine;
    return {c.r * grain, c.g * grain, c.b * grain, 1};
}

// The terrain with a normal per sample (the faces around it averaged), so hills read round.
void AddGround(std::vector<WorldVertex>& out, const physics::TriangleSoup& soup, float water, float peak) {
    std::vector<Vec3> normals(soup.vertices.size());
    for (std::size_t i = 0; i + 2 < soup.indices.size(); i += 3) {
        const int a = soup.indices[i], b = soup.indices[i + 1], c = soup.indices[i + 2];
        Vec3 n = Vec3::Cross(soup.vertices[b] - soup.vertices[a], soup.vertices[c] - soup.vertices[a]);
        if (n.y < 0) n = -n;
        for (int k : {a, b, c}) normals[static_cast<std::size_t>(k)] += n;
    }
    std::vector<engine::Color> colors(soup.vertices.size());
    for (std::size_t v = 0; v < soup.vertices.size(); ++v) {
        normals[v] = normals[v].Normalized();
        colors[v] = GroundAt(soup.vertices[v], soup.vertices[v].y - water, 1.0f - normals[v].y, peak);
    }
    out.reserve(out.size() + soup.indices.size());
    for (std::size_t i = 0; i + 2 < soup.indices.size(); i += 3) {
        auto k = [&](std::size_t j) { return static_cast<std::size_t>(soup.indices[i + j]); };
        const Vec3 n =
            Vec3::Cross(soup.vertices[k(1)] - soup.vertices[k(0)], soup.vertices[k(2)] - soup.vertices[k(0)]);
        // Wound to face up, as every face is wound to face the way its normal points.
        const std::size_t order[3] = {k(0), n.y < 0 ? k(2) : k(1), n.y < 0 ? k(1) : k(2)};
        for (std::size_t v : order) Push(out, soup.vertices[v], normals[v], colors[v]);
    }
}

// Grass, ferns, flowers, bushes, pebbles and shells strewn over the ground by its kind (sand by
// the sea, grass inland, nothing on steep or rocky ground), kept clear of what stands there.
// They are the ground's own dress: nothing to walk into, nothing the game knows of.
void AddGroundCover(std::vector<WorldVertex>& out, engine::Engine& engine, const physics::Terrain& terrain,
                    float water, ModelPainter& painter, const std::vector<Vec3>& keepClear) {
    const Vec3 low = terrain.owner()->Position();
    const Vec3 size = terrain.size;
    const float peak = low.y + size.y;
    constexpr int kTries = 2200;
    for (int i = 0; i < kTries; ++i) {
        const float u = Hash2(static_cast<float>(i) * 0.731f, 1.7f),
                    v = Hash2(3.3f, static_cast<float>(i) * 0.519f);
        const float x = low.x + size.x * u, z = low.z + size.z * v;
        physics::Terrain* at = physics::Terrain::At(engine, x, z);
        if (at != &terrain) continue;
        const float y = terrain.HeightAt(x, z), above = y - water;
        const float slope = 1 - terrain.NormalAt(x, z).y;
        if (slope > 0.3f || above < 0.15f || y > peak - size.y * 0.2f) continue;
        bool clear = true;
        for (const Vec3& c : keepClear)
            if ((c.x - x) * (c.x - x) + (c.z - z) * (c.z - z) < 6.5f) clear = false;
        if (!clear) continue;
        const float pick = Hash2(static_cast<float>(i) * 1.37f, 9.1f);
        const char* model = nullptr;
        if (above < 1.0f) {
            model = pick < 0.12f ? "shell" : pick < 0.2f ? "pebbles" : nullptr;
        } else if (above > 1.4f) {
            model = pick < 0.42f   ? "grass"
                    : pick < 0.5f  ? "fern"
                    : pick < 0.57f ? "flowers"
                    : pick < 0.6f  ? "bush"
                    : pick < 0.62f ? "pebbles"
                                   : nullptr;
        }
        if (!model) continue;
        const Quat turn = Quat::AngleAxis(360 * Hash2(static_cast<float>(i), 4.4f), {0, 1, 0});
        painter.PaintAt(model, static_cast<std::uint32_t>(i), {x, y - 0.02f, z}, turn, {1, 1, 1}, out);
    }
}

// Chooses the shape kind that goes into the default colour. Whatever matches none of the casts,
// terrain included, comes out as a box.
ShapeKind KindOf(const physics::PhysicsCollider& c) {
    if (dynamic_cast<const physics::SphereCollider*>(&c)) return ShapeKind::Sphere;
    if (dynamic_cast<const physics::CapsuleCollider*>(&c) ||
        dynamic_cast<const physics::CharacterController*>(&c))
        return ShapeKind::Capsule;
    if (dynamic_cast<const physics::MeshCollider*>(&c)) return ShapeKind::Mesh;
    return ShapeKind::Box;
}

// Column-major 4x4 matrices, as the shader takes them.
struct Mat4 {
    float m[16] = {};
    // The product applies `b` first and then `a`, so the projection goes on the left and the view
    // on the right. The element at a given row and column is `m[column * 4 + row]`.
    static Mat4 Multiply(const Mat4& a, const Mat4& b) {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
                r.m[c * 4 + row] = s;
            }
        return r;
    }
};

}  // namespace

// The six planes of a view's box, from its matrix, and whether a range's box is inside them
// and near enough.
Frustum::Frustum(const float* m) {
    for (int i = 0; i < 3; ++i)
        for (int sign = 0; sign < 2; ++sign) {
            float* plane = planes[i * 2 + sign];
            for (int c = 0; c < 4; ++c) plane[c] = m[c * 4 + 3] + (sign ? -m[c * 4 + i] : m[c * 4 + i]);
        }
}

bool Frustum::Sees(const DrawRange& r, Vec3 eye, float reach) const {
    const Vec3 nearest{std::clamp(eye.x, r.low.x, r.high.x), std::clamp(eye.y, r.low.y, r.high.y),
                       std::clamp(eye.z, r.low.z, r.high.z)};
    if (Vec3::Distance(nearest, eye) > reach) return false;
    for (const auto& p : planes) {
        const float x = p[0] > 0 ? r.high.x : r.low.x, y = p[1] > 0 ? r.high.y : r.low.y,
                    z = p[2] > 0 ? r.high.z : r.low.z;
        if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0) return false;
    }
    return true;
}

namespace {

// The camera looks along its forward axis (+z of its object); in the view's frame that is -z.
Mat4 ViewOf(Vec3 eye, Vec3 right, Vec3 up, Vec3 forward) {
    Mat4 v;
    Vec3 rows[3] = {right, up, -forward};
    for (int r = 0; r < 3; ++r) {
        v.m[0 * 4 + r] = rows[r].x;
        v.m[1 * 4 + r] = rows[r].y;
        v.m[2 * 4 + r] = rows[r].z;
        // Moves the eye to the origin: a point 5 units straight ahead of the eye ends up at (0, 0,
        // -5) in the view's frame.
        v.m[3 * 4 + r] = -Vec3::Dot(rows[r], eye);
    }
    v.m[15] = 1;
    return v;
}

Mat4 Perspective(float fovDeg, float aspect, float nearZ, float farZ) {
    Mat4 p;
    float f = 1.0f / std::tan(fovDeg * kPi / 360.0f);
    p.m[0] = f / aspect;
    p.m[5] = f;
    p.m[10] = (farZ + nearZ) / (nearZ - farZ);
    p.m[11] = -1;
    p.m[14] = 2 * farZ * nearZ / (nearZ - farZ);
    return p;
}

Mat4 Ortho(float halfW, float halfH, float nearZ, float farZ) {
    Mat4 p;
    p.m[0] = 1 / halfW;
    p.m[5] = 1 / halfH;
    p.m[10] = -2 / (farZ - nearZ);
    p.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    p.m[15] = 1;
    return p;
}

unsigned Compile(unsigned kind, const char* source, std::string& error) {
    unsigned s = glCreateShader(kind);
    // Every shader starts with the version line and the functions they share.
    const char* sources[3] = {shaders::kVersion, shaders::kShared, source};
    glShaderSource(s, 3, sources, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("a shader did not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns 0 with `error` set on failure, after deleting whatever it had made. On success the
// caller owns the program.
unsigned Link(const char* vertex, const char* fragment, std::string& error) {
    unsigned vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    // The comma deletes the vertex shader first and then yields 0 as the result.
    if (!fs) return glDeleteShader(vs), 0;
    unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Once linked the program no longer needs its shaders. They are marked for deletion here,
    // ahead of the status check, so both outcomes release them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(program);
        error = "a shader program did not link";
        return 0;
    }
    return program;
}

// A box around `centre` reaching `axisX`, `axisY` and `axisZ` from it along each of its axes.
void AddCube(physics::TriangleSoup& soup, Vec3 centre, Vec3 axisX, Vec3 axisY, Vec3 axisZ) {
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    // The bits of the corner number pick the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner
    // 5 is therefore +x, -y, +z.
    auto corner = [&](int i) {
        return centre + axisX * ((i & 1) ? 1.0f : -1.0f) + axisY * ((i & 2) ? 1.0f : -1.0f) +
               axisZ * ((i & 4) ? 1.0f : -1.0f);
    };
    for (const auto& face : faces) {
        // Indices start from what the soup already holds, so many boxes can share one soup, as the
        // particles do.
        int base = static_cast<int>(soup.vertices.size());
        for (int k : face) soup.vertices.push_back(corner(k));
        soup.indices.insert(soup.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

// A renderer's mesh by name when no model has that name: "sphere", "capsule" or "cylinder" as
// round shapes, anything else as the object's unit box.
physics::TriangleSoup MeshSoup(const engine::Object& o, const std::string& mesh) {
    physics::TriangleSoup soup;
    Vec3 sc = physics::WorldScale(o);
    Vec3 centre = o.Position();
    if (mesh == "sphere") {
        // A round shape has one radius, so an uneven scale takes its largest side: scale (1, 2, 1)
        // gives radius 1.
        physics::AddRoundSurface(soup, centre, o.Up(), 0.5f * std::max({sc.x, sc.y, sc.z}), 0, 8, 12);
    } else if (mesh == "capsule" || mesh == "cylinder") {
        float radius = 0.5f * std::max(sc.x, sc.z);
        // The length left beside the radius is held at 0 or more: scale (1, 1, 1) gives 0.5 and
        // 0.5, while a squat (3, 1, 3) has radius 1.5 and would otherwise go negative.
        physics::AddRoundSurface(soup, centre, o.Up(), radius, std::max(0.0f, sc.y - radius), 8, 12);
    } else {
        AddCube(soup, centre, o.Right() * (0.5f * sc.x), o.Up() * (0.5f * sc.y), o.Forward() * (0.5f * sc.z));
    }
    return soup;
}

// A small four-sided fleck facing every way at once (cheap, and reads as a spark or a leaf).
void AddFleck(std::vector<WorldVertex>& out, Vec3 p, float size, engine::Color c, float glow) {
    const Vec3 a = p + Vec3{0, size, 0}, b = p + Vec3{size, -size * 0.5f, size * 0.4f},
               d = p + Vec3{-size, -size * 0.5f, size * 0.4f}, e = p + Vec3{0, -size * 0.5f, -size};
    const Vec3 tris[4][3] = {{a, b, d}, {a, d, e}, {a, e, b}, {b, e, d}};
    for (const auto& t : tris) {
        const Vec3 n = Vec3::Cross(t[1] - t[0], t[2] - t[0]).Normalized();
        for (const Vec3& v : t) Push(out, v, n, c, glow);
    }
}

enum class Puff { Flame, Smoke, Bees, Splash, Sparks, Dust };

Puff PuffOf(const engine::Object& o) {
    std::string n;
    for (const engine::Object* p = &o; p && n.size() < 200; p = p->parent())
        n += p->name + " " + p->tag + " ";
    for (char& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    auto has = [&](const char* w) { return n.find(w) != std::string::npos; };
    if (has("smoke")) return Puff::Smoke;
    if (has("swarm") || has("bee")) return Puff::Bees;
    if (has("splash") || has("water") || has("spray")) return Puff::Splash;
    if (has("spark")) return Puff::Sparks;
    if (has("fire") || has("flame") || has("torch") || has("camp")) return Puff::Flame;
    return Puff::Dust;
}

// Particles by what they stand for: flames that rise and shrink with embers, smoke that
// climbs and spreads, bees buzzing round their nest, splashes, sparks; each on a path of its
// own so the cloud keeps its shape from frame to frame.
void AddParticles(engine::Engine& engine, ModelPainter* painter, std::vector<WorldVertex>& out) {
    std::vector<engine::ParticleSystem*> systems;
    for (engine::Object* root : engine.Roots()) root->GetAllBelow<engine::ParticleSystem>(systems);
    const float t = static_cast<float>(engine.time.time);
    for (engine::ParticleSystem* ps : systems) {
        if (!ps->enabled()) continue;
        const int count = std::min(ps->particleCount(), 300);
        if (count <= 0) continue;
        const engine::Object& o = ps->object();
        const Puff kind = PuffOf(o);
        const float life = std::max(ps->startLifetime, 0.1f);
        const Vec3 at = o.Position();
        for (int i = 0; i < count; ++i) {
            unsigned h = static_cast<unsigned>(i) * 2654435761u;
            float a = static_cast<float>(h % 6283) / 1000.0f,
                  r = static_cast<float>((h >> 13) % 1000) / 1000.0f;
            float age = std::fmod(t / life + static_cast<float>((h >> 7) % 1000) / 1000.0f, 1.0f);
            switch (kind) {
                case Puff::Flame: {
                    const float spread = 0.28f * r * (1 - age);
                    Vec3 p =
                        at + Vec3{std::cos(a + age * 3) * spread, age * 1.1f, std::sin(a + age * 3) * spread};
                    engine::Color c = Mix({1.0f, 0.85f, 0.3f, 1}, {0.95f, 0.25f, 0.05f, 1}, age * 1.4f);
                    AddFleck(out, p, 0.13f * (1 - age * 0.8f), c, 1);
                    if (i % 6 == 0)  // embers fly higher
                        AddFleck(out, at + Vec3{std::cos(a) * r * 0.5f, age * 2.6f, std::sin(a) * r * 0.5f},
                                 0.025f, {1, 0.6f, 0.2f, 1}, 1);
                    break;
                }
                case Puff::Smoke: {
                    // A few soft puffs that climb, drift with the wind and swell as they go.
                    if (i >= 18) break;
                    const float spread = 0.2f + age * 1.2f * r;
                    Vec3 p = at + Vec3{std::cos(a) * spread + age * 1.5f, age * 6.0f,
                                       std::sin(a) * spread + age * 0.6f};
                    const float size = 0.5f + age * 1.6f;
                    if (!painter ||
                        !painter->PaintAt(age < 0.3f ? "smoke-dark" : "smoke", h % 7, p,
                                          Quat::AngleAxis(a * 57.3f, {0, 1, 0}), Vec3{1, 1, 1} * size, out))
                        AddFleck(out, p, size * 0.5f, {0.6f, 0.6f, 0.6f, 1}, 0);
                    break;
                }
                case Puff::Bees: {
                    const float w = t * (2 + r * 3) + a * 5;
                    Vec3 p = at + Vec3{std::cos(w) * (0.4f + r * 1.4f), 0.4f * std::sin(w * 1.7f + a),
                                       std::sin(w * 0.9f) * (0.4f + r * 1.4f)};
                    AddFleck(
                        out, p, 0.045f,
                        i % 3 ? engine::Color{0.95f, 0.75f, 0.1f, 1} : engine::Color{0.1f, 0.08f, 0.05f, 1},
                        0);
                    break;
                }
                case Puff::Splash: {
                    const float up = 3.5f * age - 5 * age * age;
                    Vec3 p = at + Vec3{std::cos(a) * r * age * 1.5f, up, std::sin(a) * r * age * 1.5f};
                    AddFleck(out, p, 0.05f, {0.85f, 0.95f, 1.0f, 1}, 0.3f);
                    break;
                }
                case Puff::Sparks:
                case Puff::Dust: {
                    Vec3 p = at + Vec3{std::cos(a + age * 2) * r * (0.3f + age), age * 3.0f,
                                       std::sin(a + age * 2) * r * (0.3f + age)};
                    AddFleck(
                        out, p, 0.05f,
                        kind == Puff::Sparks ? engine::Color{1, 0.8f, 0.3f, 1} : ColorOf(o, ShapeKind::Box),
                        kind == Puff::Sparks ? 1.0f : 0.0f);
                    break;
                }
            }
        }
    }
}

// The fires of the world: every switched-on object tagged "Fire" (a campfire's flames, a torch
// in hand) lights what is around it, flickering.
void AddLights(engine::Engine& engine, Vec3 eye, std::vector<PointLight>& lights) {
    const float t = static_cast<float>(engine.time.time);
    for (engine::Object* o : engine.FindAllTagged("Fire")) {
        if (!o->isOnInTree()) continue;
        const Vec3 p = o->Position();
        const float flicker = 0.85f + 0.1f * std::sin(t * 13 + p.x) + 0.05f * std::sin(t * 29 + p.z);
        lights.push_back({p + Vec3{0, 0.5f, 0}, {1.0f * flicker, 0.55f * flicker, 0.22f * flicker, 1}, 10});
    }
    std::sort(lights.begin(), lights.end(), [&](const PointLight& a, const PointLight& b) {
        return Vec3::Distance(a.position, eye) < Vec3::Distance(b.position, eye);
    });
    if (lights.size() > 8) lights.resize(8);
}

// The player's hands in front of the view with the item in hand, moving as it is used: a tool or
// weapon swings, a bow draws, food goes to the mouth, a placeable reaches forward.
void AddHands(engine::Engine& engine, const engine::Object* eye, ModelPainter* painter,
              std::vector<WorldVertex>& out) {
    if (!eye || !painter) return;
    engine::Object* player = engine.FindTagged("Player");
    if (!player || !eye->IsChildOf(player)) return;
    auto* items = player->GetBelow<survival::FirstPersonItems>(true);
    auto* hub = player->Get<PlayerEventHandler>();
    std::string held;
    survival::FirstPersonItems::Kind kind = survival::FirstPersonItems::Kind::None;
    float use = 0;  // 0 at rest, rising to 1 through a use
    if (items && items->Equipped()) {
        held = items->EquippedName();
        kind = survival::FirstPersonItems::KindOf(*items->Equipped());
        if (items->m_UseInterval > 0)
            use = std::clamp(items->SecondsUntilReady() / items->m_UseInterval, 0.0f, 1.0f);
    } else if (hub && hub->EquippedItem.Get()) {
        held = hub->EquippedItem.Get()->Name();
    }
    const Vec3 f = eye->Forward(), r = eye->Right(), u = eye->Up();
    const Quat view = eye->Rotation();
    const float t = static_cast<float>(engine.time.time);
    const float bob = 0.006f * std::sin(t * 2.1f);
    // The use as a curve: quick out, slow back.
    const float s = use > 0.6f ? (1 - use) / 0.4f : use / 0.6f;
    Quat item = Quat::Identity();
    Vec3 reach{};
    using Kind = survival::FirstPersonItems::Kind;
    switch (kind) {
        case Kind::Melee:
            item = Quat::Euler(-70 * s + 10, 0, 0);
            reach = {-0.05f * s, 0.08f * s, 0.12f * s};
            break;
        case Kind::Ranged:
            item = Quat::Euler(0, 0, -80);
            reach = {-0.12f, 0.1f, 0.05f - 0.08f * s};
            break;
        case Kind::Consumable:
            item = Quat::Euler(-30 * s, 0, 0);
            reach = {-0.18f * s, 0.16f * s, -0.1f * s};
            break;
        case Kind::Placeable:
        case Kind::BuildingPlan:
            reach = {0, -0.03f * s, 0.15f * s};
            break;
        case Kind::None:
            break;
    }
    // A blow that met something: chips from wood, a spray from a creature.
    if (items) {
        const float ready = items->SecondsUntilReady();
        if (ready > painter->lastReadiness + 0.05f && kind == Kind::Melee)
            if (engine::Object* hit = items->LastHitObject()) {
                const Vec3 to = hit->Position() + Vec3{0, 1.0f, 0} - eye->Position();
                const float along = std::clamp(Vec3::Dot(to, f), 0.5f, items->m_MeleeReach + 0.5f);
                const bool creature = hit->GetBelow<survival::EntityEventHandler>(true) != nullptr &&
                                      !hit->Get<survival::MineableObject>();
                painter->Burst(eye->Position() + f * along, -f, creature);
            }
        painter->lastReadiness = ready;
    }
    painter->PaintBursts(out);
    const Vec3 hand =
        eye->Position() + f * (0.55f + reach.z) + r * (0.24f + reach.x) - u * (0.24f - reach.y - bob);
    const Quat handTurn = view * item;
    const Vec3 small{0.75f, 0.75f, 0.75f};
    // A worn leather chestplate shows on the forearms as leather sleeves and bracers.
    const engine::Object* chest = player->FindChild("Body/LeatherChestplate");
    const std::string sleeve = chest && chest->isOnInTree() ? "-leather" : "";
    painter->PaintAt("hand-right" + sleeve, 1, hand, handTurn, small, out);
    if (!held.empty() && !painter->PaintAt("held-" + ModelPainter::Slug(held), 1, hand, handTurn, small, out))
        painter->PaintAt("item-" + ModelPainter::Slug(held), 1, hand + u * 0.05f, handTurn,
                         {0.7f, 0.7f, 0.7f}, out);
    if (kind == Kind::Ranged || kind == Kind::Consumable || held.empty()) {
        const Vec3 left = eye->Position() + f * 0.55f - r * 0.24f - u * (0.26f - bob);
        painter->PaintAt("hand-left" + sleeve, 1, left, view, small, out);
    }
}

// The direction towards the sun when the scene has no time of day. It has unit length because the
// shaders take dot products with it as cosines.
const Vec3 kSunward = Vec3{0.35f, 0.85f, 0.4f}.Normalized();

bool CoveredByModel(const ModelPainter& painter, const engine::Object& o) {
    for (const engine::Object* p = o.parent(); p; p = p->parent())
        if (!painter.ModelOf(*p).empty()) return true;
    return false;
}

Vec3 Lower(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 Upper(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// The ground is cut into squares this wide; what grows on it into smaller ones, drawn only this
// near the eye. Any other object is drawn out to the view's end or, if it is small, to so many
// metres for each metre of its size (and never nearer than the least reach).
constexpr float kGroundPatch = 32, kCoverPatch = 16, kCoverReach = 70;
constexpr float kSmallReach = 60, kReachPerMetre = 150;

// Appends the triangles of `in` from `from` to `to` to the shape, sorted into squares `cell`
// metres wide by where they lie, each square a range with its box.
void Patch(const std::vector<WorldVertex>& in, std::size_t from, std::size_t to, float cell, float reach,
           ShapeCache::Shape& out) {
    std::map<std::pair<int, int>, std::vector<std::size_t>> squares;
    for (std::size_t i = from; i + 2 < to; i += 3) {
        const float x = (in[i].position[0] + in[i + 1].position[0] + in[i + 2].position[0]) / 3,
                    z = (in[i].position[2] + in[i + 1].position[2] + in[i + 2].position[2]) / 3;
        squares[{static_cast<int>(std::floor(x / cell)), static_cast<int>(std::floor(z / cell))}].push_back(
            i);
    }
    for (const auto& [square, triangles] : squares) {
        DrawRange range;
        range.first = out.vertices.size();
        range.count = triangles.size() * 3;
        range.reach = reach;
        range.low = Vec3{1e30f, 1e30f, 1e30f};
        range.high = -range.low;
        for (std::size_t i : triangles)
            for (std::size_t k = i; k < i + 3; ++k) {
                const WorldVertex& v = in[k];
                range.low = Lower(range.low, {v.position[0], v.position[1], v.position[2]});
                range.high = Upper(range.high, {v.position[0], v.position[1], v.position[2]});
                out.vertices.push_back(v);
            }
        out.ranges.push_back(range);
    }
}

}  // namespace

void ShapeCache::Bound(Shape& shape) {
    shape.low = Vec3{1e30f, 1e30f, 1e30f};
    shape.high = -shape.low;
    for (const WorldVertex& v : shape.vertices) {
        shape.low = Lower(shape.low, {v.position[0], v.position[1], v.position[2]});
        shape.high = Upper(shape.high, {v.position[0], v.position[1], v.position[2]});
    }
    // Leaves sway a little past where they were built.
    shape.low = shape.low - Vec3{0.2f, 0.2f, 0.2f};
    shape.high = shape.high + Vec3{0.2f, 0.2f, 0.2f};
}

// Call once per gather, after the last Get. Entries not used in this round go; the others have
// their mark cleared and must be asked for again before the next sweep.
void ShapeCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.used) {
            it = entries_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

WorldGeometry GatherWorld(engine::Engine& engine, const engine::Camera* camera, bool showTriggers,
                          ShapeCache* cache, ModelPainter* painter) {
    WorldGeometry g;
    std::vector<physics::PhysicsCollider*> colliders;
    for (engine::Object* root : engine.Roots()) root->GetAllBelow<physics::PhysicsCollider>(colliders);
    const engine::Object* eye = camera ? camera->owner() : nullptr;
    const Vec3 eyeAt = eye ? eye->Position() : Vec3{};
    // The water goes by the lowest terrain; without terrain there is none.
    float peak = 0;
    for (auto* c : colliders)
        if (auto* t = dynamic_cast<physics::Terrain*>(c); t && t->enabled()) {
            float level = t->owner()->Position().y + kWaterShare * t->size.y;
            g.waterLevel = g.hasWater ? std::min(g.waterLevel, level) : level;
            g.hasWater = true;
            peak = std::max(peak, t->size.y);
            g.groundLow = t->owner()->Position();
            g.groundSize = t->size;
        }
    ShapeCache local;
    ShapeCache& shapes = cache ? *cache : local;
    std::unordered_set<const engine::Object*> modelled;
    const engine::Object* looked = CrosshairTarget(engine);
    // Objects are laid out still ones first (built before this picture), then those built for
    // it, so the renderer can keep the still part on the GPU while nothing joins or leaves it.
    struct Piece {
        const ShapeCache::Shape* shape;
        const engine::Object* object;
        const void* key;
        bool fresh;
    };
    std::vector<Piece> pieces;
    long builtBefore = shapes.rebuilt();
    auto add = [&](const ShapeCache::Shape& shape, const engine::Object& o, bool ground, const void* key) {
        ++g.objects;
        const bool fresh = shapes.rebuilt() != builtBefore || !cache;
        builtBefore = shapes.rebuilt();
        // The ground is the bulk of the world and seldom changes: it is handed on only when built.
        if (ground) {
            if (cache && g.groundRevision == 0) {
                g.groundKept = true;
                return;
            }
            for (DrawRange range : shape.ranges) {
                range.first += g.ground.size();
                g.groundRanges.push_back(range);
            }
            g.ground.insert(g.ground.end(), shape.vertices.begin(), shape.vertices.end());
            return;
        }
        pieces.push_back({&shape, &o, key, fresh});
    };
    for (auto* c : colliders) {
        if (!c->enabled()) continue;
        if (c->isTrigger && !showTriggers) continue;
        const engine::Object& o = c->object();
        if (eye && eye->IsChildOf(&o)) continue;
        // A renderer switched off hides its object, whatever shape it has.
        if (auto* r = o.Get<engine::Renderer>(); r && !r->enabled()) continue;
        const bool ground = dynamic_cast<physics::Terrain*>(c) != nullptr;
        const bool model = !ground && !c->isTrigger && painter && !painter->ModelOf(o).empty();
        // A model stands for all of its object's colliders and its parts' (a figure's head).
        if (model && !modelled.insert(&o).second) continue;
        if (!ground && painter && !model && CoveredByModel(*painter, o)) continue;
        engine::Color color = ground || model ? engine::Color{} : ColorOf(o, KindOf(*c));
        if (c->isTrigger) color = {0.9f, 0.2f, 0.9f, 1};
        // What decides the triangles: the shape, where it stands, its colour, the water line,
        // and for a model how far it is (its level of detail) and how it moves.
        std::vector<float> key;
        c->ShapeKey(key);
        Vec3 p = o.Position(), sc = physics::WorldScale(o);
        const float distance = Vec3::Distance(p, eyeAt);
        Quat q = o.Rotation();
        key.insert(key.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, sc.x, sc.y, sc.z, color.r, color.g, color.b,
                               g.waterLevel, c->isTrigger ? 1.0f : 0.0f});
        if (model) {
            const engine::Color tint =
                o.Get<engine::Renderer>() ? o.Get<engine::Renderer>()->color() : engine::Color{};
            key.insert(key.end(),
                       {distance > 55 ? 1.0f : 0.0f, painter->MotionKey(o), tint.r, tint.g, tint.b});
        }
        bool painted = true;
        const auto& shape = shapes.Get(c, std::move(key), [&](ShapeCache::Shape& built) {
            std::vector<WorldVertex>& out = built.vertices;
            if (model && painter->Paint(o, c, out, distance)) return;
            painted = !model;
            physics::TriangleSoup soup;
            c->AppendTriangles(soup);
            if (ground) {
                std::vector<WorldVertex> raw;
                AddGround(raw, soup, g.waterLevel, peak - (g.waterLevel - o.Position().y));
                const std::size_t cover = raw.size();
                if (painter) {
                    std::vector<Vec3> standing;
                    for (auto* other : colliders)
                        if (!other->isTrigger && other != c && !dynamic_cast<physics::Terrain*>(other))
                            standing.push_back(other->object().Position());
                    std::vector<engine::Renderer*> shown;
                    for (engine::Object* root : engine.Roots())
                        root->GetAllBelow<engine::Renderer>(shown, true);
                    for (auto* r : shown) standing.push_back(r->object().Position());
                    AddGroundCover(raw, engine, *static_cast<physics::Terrain*>(c), g.waterLevel, *painter,
                                   standing);
                }
                // In patches, so a view draws only the ground it looks at, and the small things
                // growing on it only near the eye.
                Patch(raw, 0, cover, kGroundPatch, 0, built);
                Patch(raw, cover, raw.size(), kCoverPatch, kCoverReach, built);
                ++g.groundRevision;
            } else {
                AddSoup(out, soup, model ? ColorOf(o, KindOf(*c)) : color);
            }
        });
        if (model && painted) ++g.models;
        add(shape, o, ground, c);
    }
    // Objects drawn without a collider: their renderer names the model or the shape.
    std::vector<engine::Renderer*> renderers;
    for (engine::Object* root : engine.Roots()) root->GetAllBelow<engine::Renderer>(renderers);
    for (engine::Renderer* r : renderers) {
        const engine::Object& o = r->object();
        if (!r->enabled() || o.Get<physics::PhysicsCollider>() || (eye && eye->IsChildOf(&o))) continue;
        std::vector<float> key;
        Vec3 p = o.Position(), sc = physics::WorldScale(o);
        const float distance = Vec3::Distance(p, eyeAt);
        Quat q = o.Rotation();
        engine::Color color = r->color();
        const bool model = painter && !painter->ModelOf(o).empty();
        key.insert(key.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, sc.x, sc.y, sc.z, color.r, color.g, color.b,
                               static_cast<float>(std::hash<std::string>{}(r->mesh) % 100000)});
        if (model) key.insert(key.end(), {distance > 55 ? 1.0f : 0.0f, painter->MotionKey(o)});
        const auto& shape = shapes.Get(r, std::move(key), [&](ShapeCache::Shape& built) {
            if (model && painter->Paint(o, nullptr, built.vertices, distance)) return;
            AddSoup(built.vertices, MeshSoup(o, r->mesh), color);
        });
        if (model) ++g.models;
        add(shape, o, false, r);
    }
    std::uint64_t signature = 1469598103934665603ULL;
    std::size_t still = 0;
    for (const Piece& piece : pieces)
        if (!piece.fresh) {
            signature = (signature ^ reinterpret_cast<std::uintptr_t>(piece.key)) * 1099511628211ULL;
            still += piece.shape->vertices.size();
        }
    g.stillSignature = signature ^ still;
    // The still part is the same as the one the renderer holds: it is not copied again.
    g.stillKept = cache && cache->keepStill && cache->stillSignature == g.stillSignature;
    if (cache) cache->stillSignature = g.stillSignature;
    std::size_t at = 0;  // where the next piece starts, counting a kept still part
    for (int pass = 0; pass < 2; ++pass) {
        for (const Piece& piece : pieces) {
            if (piece.fresh != (pass == 1)) continue;
            const std::vector<WorldVertex>& vertices = piece.shape->vertices;
            const bool lit = looked && piece.object && piece.object->IsChildOf(looked);
            if (lit && g.highlightCount == 0) g.highlightStart = at;
            if (!vertices.empty()) {
                // Small things are left out sooner than large ones: a pebble a few pixels high.
                const float size = Vec3::Distance(piece.shape->low, piece.shape->high);
                (pass == 0 ? g.stillRanges : g.freshRanges)
                    .push_back({pass == 0 ? at : at - still, vertices.size(), piece.shape->low,
                                piece.shape->high, std::max(kSmallReach, size * kReachPerMetre)});
            }
            at += vertices.size();
            if (lit) g.highlightCount = at - g.highlightStart;
            if (pass == 1 || !g.stillKept) g.solid.insert(g.solid.end(), vertices.begin(), vertices.end());
        }
    }
    g.stillVertices = still;
    shapes.Sweep();
    if (painter) painter->PaintFelled(g.solid);
    AddParticles(engine, painter, g.solid);
    AddLights(engine, eyeAt, g.lights);
    if (painter) {
        AddHands(engine, eye, painter, g.solid);
    } else if (eye) {
        // Without models the item in hand is a short block at the lower right of the view.
        engine::Object* player = engine.FindTagged("Player");
        auto* hub = player ? player->Get<PlayerEventHandler>() : nullptr;
        if (hub && hub->EquippedItem.Get() && eye && eye->IsChildOf(player)) {
            Vec3 f = eye->Forward(), r = eye->Right(), u = eye->Up();
            physics::TriangleSoup soup;
            AddCube(soup, eye->Position() + f * 0.75f + r * 0.32f - u * 0.26f, r * 0.018f, u * 0.018f,
                    (f * 0.8f + u * 0.6f).Normalized() * 0.12f);
            AddSoup(g.solid, soup, DefaultColor("", hub->EquippedItem.Get()->Name(), 0, ShapeKind::Box));
        }
    }
    return g;
}

struct WorldRenderer::Gl {
    unsigned solid = 0, depth = 0, sky = 0, water = 0;
    unsigned stillVao = 0, stillVbo = 0, solidVao = 0, solidVbo = 0, groundVao = 0, groundVbo = 0, skyVao = 0,
             waterVao = 0, waterVbo = 0;
    unsigned shadowFbo = 0, shadowMap = 0;
    int shadowSize = 0;
    std::size_t groundVertices = 0, waterVertices = 0, stillVertices = 0;
    std::uint64_t stillSignature = 0;
    Vec3 waterFor{1e9f, 0, 0};
    std::vector<DrawRange> groundRanges;
    std::vector<GLint> firsts;  // the pieces of a draw
    std::vector<GLsizei> counts;
    unsigned queries[3] = {0, 0, 0};
    int queryFrame = 0;
    bool timers = false;

    int U(unsigned program, const char* name) const { return glGetUniformLocation(program, name); }
};

namespace {

void VertexLayout(unsigned vao, unsigned vbo) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const auto stride = static_cast<GLsizei>(sizeof(WorldVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(WorldVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(WorldVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(WorldVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(WorldVertex, glow)));
    glBindVertexArray(0);
}

// The sea as a grid over the island (fine enough for foam along the shore), each vertex knowing
// the depth beneath it, and a wide skirt of open sea around it out past the far clip.
std::vector<float> BuildWater(engine::Engine& engine, const WorldGeometry& world, float reach) {
    std::vector<float> v;  // x, y, z, depth
    const float level = world.waterLevel;
    const Vec3 low = world.groundLow - Vec3{world.groundSize.x, 0, world.groundSize.z} * 0.15f;
    const Vec3 size = world.groundSize * 1.3f;
    constexpr int kCells = 72;
    auto depthAt = [&](float x, float z) {
        if (physics::Terrain* t = physics::Terrain::At(engine, x, z)) return level - t->HeightAt(x, z);
        return 30.0f;
    };
    auto push = [&](float x, float z, float depth) { v.insert(v.end(), {x, level, z, depth}); };
    const float cx = size.x / kCells, cz = size.z / kCells;
    std::vector<float> depths(static_cast<std::size_t>((kCells + 1) * (kCells + 1)));
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i)
            depths[static_cast<std::size_t>(j * (kCells + 1) + i)] =
                depthAt(low.x + cx * static_cast<float>(i), low.z + cz * static_cast<float>(j));
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            auto d = [&](int a, int b) {
                return depths[static_cast<std::size_t>((j + b) * (kCells + 1) + i + a)];
            };
            // Cells well under the land are never seen.
            if (d(0, 0) < -1.5f && d(1, 0) < -1.5f && d(0, 1) < -1.5f && d(1, 1) < -1.5f) continue;
            const float x0 = low.x + cx * static_cast<float>(i), z0 = low.z + cz * static_cast<float>(j);
            push(x0, z0, d(0, 0));
            push(x0, z0 + cz, d(0, 1));
            push(x0 + cx, z0 + cz, d(1, 1));
            push(x0, z0, d(0, 0));
            push(x0 + cx, z0 + cz, d(1, 1));
            push(x0 + cx, z0, d(1, 0));
        }
    // The skirt: four wide bands around the grid.
    const float x0 = low.x, z0 = low.z, x1 = low.x + size.x, z1 = low.z + size.z;
    const float X0 = x0 - reach, Z0 = z0 - reach, X1 = x1 + reach, Z1 = z1 + reach;
    auto quad = [&](float ax, float az, float bx, float bz) {
        push(ax, az, 30), push(ax, bz, 30), push(bx, bz, 30);
        push(ax, az, 30), push(bx, bz, 30), push(bx, az, 30);
    };
    quad(X0, Z0, X1, z0);
    quad(X0, z1, X1, Z1);
    quad(X0, z0, x0, z1);
    quad(x1, z0, X1, z1);
    return v;
}

}  // namespace

WorldRenderer::WorldRenderer() : gl_(std::make_unique<Gl>()) { cache_.keepStill = true; }

WorldRenderer::~WorldRenderer() {
    Gl& g = *gl_;
    for (unsigned b : {g.stillVbo, g.solidVbo, g.groundVbo, g.waterVbo})
        if (b) glDeleteBuffers(1, &b);
    for (unsigned a : {g.stillVao, g.solidVao, g.groundVao, g.skyVao, g.waterVao})
        if (a) glDeleteVertexArrays(1, &a);
    for (unsigned p : {g.solid, g.depth, g.sky, g.water})
        if (p) glDeleteProgram(p);
    if (g.shadowFbo) glDeleteFramebuffers(1, &g.shadowFbo);
    if (g.shadowMap) glDeleteTextures(1, &g.shadowMap);
    if (g.queries[0]) glDeleteQueries(3, g.queries);
}

bool WorldRenderer::Init(std::string& error) {
    Gl& g = *gl_;
    if (!(g.solid = Link(shaders::kSolidVertex, shaders::kSolidFragment, error))) return false;
    if (!(g.depth = Link(shaders::kDepthVertex, shaders::kDepthFragment, error))) return false;
    if (!(g.sky = Link(shaders::kSkyVertex, shaders::kSkyFragment, error))) return false;
    if (!(g.water = Link(shaders::kWaterVertex, shaders::kWaterFragment, error))) return false;
    glGenVertexArrays(1, &g.skyVao);
    glGenVertexArrays(1, &g.solidVao);
    glGenBuffers(1, &g.solidVbo);
    VertexLayout(g.solidVao, g.solidVbo);
    glGenVertexArrays(1, &g.stillVao);
    glGenBuffers(1, &g.stillVbo);
    VertexLayout(g.stillVao, g.stillVbo);
    glGenVertexArrays(1, &g.groundVao);
    glGenBuffers(1, &g.groundVbo);
    VertexLayout(g.groundVao, g.groundVbo);
    glGenVertexArrays(1, &g.waterVao);
    glGenBuffers(1, &g.waterVbo);
    glBindVertexArray(g.waterVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.waterVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    // GPU time where the driver measures it (core since 3.3; a browser may lack it).
    g.timers = epoxy_gl_version() >= 33 || epoxy_has_gl_extension("GL_ARB_timer_query");
    if (g.timers) glGenQueries(3, g.queries);
    glUseProgram(g.solid);
    glUniform1i(g.U(g.solid, "uShadowMap"), 0);
    glUseProgram(0);
    return true;
}

void WorldRenderer::DrawObjects(const WorldGeometry& world, const float* viewProj, Vec3 eye, float farZ,
                                int highlight) {
    Gl& g = *gl_;
    const Frustum view(viewProj);
    // The still objects kept on the GPU, then those built for this picture (and after their
    // objects, what is always drawn: particles, the hands); the highlight's range is counted in
    // each draw's own vertices.
    const auto still = static_cast<GLint>(g.stillVertices);
    const auto all = static_cast<GLint>(world.solid.size() + (world.stillKept ? world.stillVertices : 0));
    const auto from = static_cast<GLint>(world.highlightStart),
               to = from + static_cast<GLint>(world.highlightCount);
    if (still > 0) {
        if (highlight >= 0) glUniform2i(highlight, from, to);
        glBindVertexArray(g.stillVao);
        DrawSeen(world.stillRanges, view, eye, farZ, 0, 0);
    }
    if (all > still) {
        if (highlight >= 0) glUniform2i(highlight, from - still, to - still);
        glBindVertexArray(g.solidVao);
        const std::size_t ranged =
            world.freshRanges.empty() ? 0 : world.freshRanges.back().first + world.freshRanges.back().count;
        DrawSeen(world.freshRanges, view, eye, farZ, ranged, static_cast<std::size_t>(all - still));
    }
}

void WorldRenderer::DrawSeen(const std::vector<DrawRange>& ranges, const Frustum& view, Vec3 eye, float farZ,
                             std::size_t alwaysFrom, std::size_t alwaysTo) {
    Gl& g = *gl_;
    g.firsts.clear();
    g.counts.clear();
    // Neighbours in the buffer that are both seen go in one piece.
    auto take = [&](std::size_t first, std::size_t count) {
        if (!g.firsts.empty() &&
            static_cast<std::size_t>(g.firsts.back()) + static_cast<std::size_t>(g.counts.back()) == first) {
            g.counts.back() += static_cast<GLsizei>(count);
        } else {
            g.firsts.push_back(static_cast<GLint>(first));
            g.counts.push_back(static_cast<GLsizei>(count));
        }
        stats_.triangles += static_cast<long>(count / 3);
    };
    for (const DrawRange& r : ranges)
        if (view.Sees(r, eye, r.reach > 0 ? std::min(r.reach, farZ) : farZ)) take(r.first, r.count);
    if (alwaysTo > alwaysFrom) take(alwaysFrom, alwaysTo - alwaysFrom);
    if (g.firsts.empty()) return;
#ifdef __EMSCRIPTEN__
    // WebGL 2 has no multi-draw of its own.
    for (std::size_t i = 0; i < g.firsts.size(); ++i) glDrawArrays(GL_TRIANGLES, g.firsts[i], g.counts[i]);
    stats_.drawCalls += static_cast<int>(g.firsts.size());
#else
    glMultiDrawArrays(GL_TRIANGLES, g.firsts.data(), g.counts.data(), static_cast<GLsizei>(g.firsts.size()));
    ++stats_.drawCalls;
#endif
}

void WorldRenderer::DrawShadows(const WorldGeometry& world, const float* lightViewProj, int size, Vec3 eye) {
    Gl& g = *gl_;
    if (g.shadowSize != size) {
        if (!g.shadowMap) glGenTextures(1, &g.shadowMap), glGenFramebuffers(1, &g.shadowFbo);
        glBindTexture(GL_TEXTURE_2D, g.shadowMap);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, g.shadowMap, 0);
        glDrawBuffers(0, nullptr);
        glReadBuffer(GL_NONE);
        g.shadowSize = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    glViewport(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(g.depth);
    glUniformMatrix4fv(g.U(g.depth, "uLightViewProj"), 1, GL_FALSE, lightViewProj);
    // What casts a shadow is what stands in the map's box, however far from the eye.
    DrawObjects(world, lightViewProj, eye, 1e9f, -1);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void WorldRenderer::Draw(engine::Engine& engine, int width, int height) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    Gl& g = *gl_;
    stats_ = RenderStats{};
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glViewport(0, 0, width, height);
    engine::Camera* camera = engine::Camera::World(engine);
    // Menus have no world behind them: a calm backdrop instead of the sky.
    engine::Color clear = camera ? horizon : engine::Color{0.09f, 0.13f, 0.17f, 1};
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera || width <= 0 || height <= 0) return;
    if (!painter_) painter_ = std::make_unique<ModelPainter>(engine);
    // GPU time of the frame three back, whose answer is in by now.
    if (g.timers) {
        unsigned q = g.queries[g.queryFrame % 3];
        if (g.queryFrame >= 3) {
            GLint ready = 0;
            glGetQueryObjectiv(q, GL_QUERY_RESULT_AVAILABLE, &ready);
            if (ready) {
                GLuint64 ns = 0;
                glGetQueryObjectui64v(q, GL_QUERY_RESULT, &ns);
                stats_.gpuSeconds = static_cast<double>(ns) * 1e-9;
            }
        }
        glBeginQuery(GL_TIME_ELAPSED, q);
    }
    // The picture's shape decides the view, as the game's own rays through it expect.
    camera->aspect = static_cast<float>(width) / static_cast<float>(height);
    const engine::Object& eye = camera->object();
    WorldGeometry world = GatherWorld(engine, camera, showTriggers, &cache_, painter_.get());
    // A new ground is a new scene: what the painter remembered of the old one's objects goes.
    if (world.groundRevision > 0) painter_->ForgetObjects();
    const float time = static_cast<float>(engine.time.time);
    // Light and sky from the scene's time of day when it has one; a clear afternoon otherwise.
    Vec3 sunward = kSunward;
    float sunLight = 1;
    engine::Color ambient{1, 1, 1, 1}, top = zenith, haze = horizon;
    if (auto* day = engine.FindOfType<survival::TimeOfDay>()) {
        const float pitch = day->SunPitch() * kPi / 180.0f;
        sunward = Vec3{0.45f * std::cos(pitch), std::sin(pitch), 0.89f * std::cos(pitch)}.Normalized();
        sunLight = day->SunIntensity();
        ambient = day->AmbientColor();
        top = day->SkyColor();
        haze = {std::min(1.0f, top.r * 0.6f + 0.3f * ambient.r),
                std::min(1.0f, top.g * 0.6f + 0.3f * ambient.g),
                std::min(1.0f, top.b * 0.6f + 0.3f * ambient.b), 1};
    }
    // By night the moon, high opposite the sun, is the light that casts; it is pale and blue.
    const float day = std::clamp(sunward.y * 4 + 0.3f, 0.0f, 1.0f) * std::max(sunLight, 0.15f);
    const float night = 1 - std::clamp(sunward.y * 5 + 0.6f, 0.0f, 1.0f);
    const Vec3 moonward =
        Vec3{-sunward.x * 0.6f, std::max(0.35f, -sunward.y), -sunward.z * 0.6f + 0.3f}.Normalized();
    const float warmth = 1 - std::clamp(sunward.y * 2.5f, 0.0f, 1.0f);
    Vec3 keyDir = sunward;
    engine::Color keyColor{1.0f * sunLight, (0.93f - 0.25f * warmth) * sunLight,
                           (0.82f - 0.4f * warmth) * sunLight, 1};
    if (sunward.y < 0.02f) {
        keyDir = moonward;
        keyColor = {0.3f * night, 0.35f * night, 0.48f * night, 1};
    }
    const engine::Color skyLight{0.08f + 0.5f * ambient.r * day + 0.05f * night,
                                 0.09f + 0.5f * ambient.g * day + 0.07f * night,
                                 0.12f + 0.5f * ambient.b * day + 0.12f * night, 1};
    const engine::Color groundLight{skyLight.r * 0.7f + 0.08f * day, skyLight.g * 0.68f + 0.07f * day,
                                    skyLight.b * 0.55f + 0.03f * day, 1};
    if (night > 0.5f) {
        haze = Mix(haze, {0.05f, 0.07f, 0.13f, 1}, night);
        top = Mix(top, {0.01f, 0.02f, 0.06f, 1}, night);
    }
    // How far the world is drawn and where fog closes it: the camera, the quality level, the fog.
    const engine::QualityLevel& quality = engine::Quality::Of(engine).current();
    float farZ = std::max(std::min(camera->farClipPlane, quality.drawDistance), camera->nearClipPlane + 1);
    float fogEnd = std::min(farZ, quality.fogEndDistance), fogStart = fogEnd * 0.35f;
    engine::Color fogColor = haze;
    if (const engine::Fog& fog = engine::Fog::Of(engine); fog.enabled) {
        fogColor = fog.color;
        fogEnd = std::min(fog.endDistance, farZ);
        fogStart = fog.mode == engine::FogMode::Linear ? std::min(fog.startDistance, fogEnd) : 0.0f;
    }
    const Vec3 p = eye.Position();
    Mat4 viewProj =
        Mat4::Multiply(Perspective(camera->fieldOfView, camera->aspect, camera->nearClipPlane, farZ),
                       ViewOf(p, eye.Right(), eye.Up(), eye.Forward()));

    // Upload: the ground only when it changed, the objects every frame.
    if (world.groundRevision > 0 || !world.groundKept) {
        glBindBuffer(GL_ARRAY_BUFFER, g.groundVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(world.ground.size() * sizeof(WorldVertex)),
                     world.ground.data(), GL_STATIC_DRAW);
        g.groundVertices = world.ground.size();
        g.groundRanges = world.groundRanges;
    }
    const std::size_t stillInSolid = world.stillKept ? 0 : world.stillVertices;
    if (!world.stillKept &&
        (world.stillSignature != g.stillSignature || world.stillVertices != g.stillVertices)) {
        glBindBuffer(GL_ARRAY_BUFFER, g.stillVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(world.stillVertices * sizeof(WorldVertex)),
                     world.solid.data(), GL_STATIC_DRAW);
        g.stillSignature = world.stillSignature;
        g.stillVertices = world.stillVertices;
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.solidVbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>((world.solid.size() - stillInSolid) * sizeof(WorldVertex)),
                 world.solid.data() + stillInSolid, GL_STREAM_DRAW);
    if (world.hasWater) {
        const Vec3 key{world.waterLevel, world.groundLow.x + world.groundSize.x, world.groundLow.z + farZ};
        if (!(key == g.waterFor) || world.groundRevision > 0) {
            std::vector<float> water = BuildWater(engine, world, farZ * 2);
            glBindBuffer(GL_ARRAY_BUFFER, g.waterVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(water.size() * sizeof(float)), water.data(),
                         GL_STATIC_DRAW);
            g.waterVertices = water.size() / 4;
            g.waterFor = key;
        }
    }

    // The sun's shadows, from a map fitted round the part of the view they reach.
    Mat4 shadowProj;
    const bool shadows = quality.shadowDistance > 0 && quality.shadowResolution > 0 && sunward.y > 0.08f &&
                         sunLight > 0.05f && (!world.solid.empty() || world.stillVertices > 0);
    if (shadows) {
        const float reach = std::min(quality.shadowDistance, farZ);
        const float tanUp = std::tan(camera->fieldOfView * kPi / 360.0f);
        const float radius =
            0.5f * reach * std::sqrt(1 + tanUp * tanUp * (1 + camera->aspect * camera->aspect)) + 2;
        Vec3 centre = p + eye.Forward() * (reach * 0.5f);
        const Vec3 lightUp = std::fabs(keyDir.y) > 0.95f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
        const Vec3 lr = Vec3::Cross(lightUp, keyDir).Normalized(), lu = Vec3::Cross(keyDir, lr);
        // Snap the centre to whole texels so the edges do not crawl as the view moves.
        const float texel = 2 * radius / static_cast<float>(std::max(quality.shadowResolution / 2, 256));
        const float sx = std::round(Vec3::Dot(centre, lr) / texel) * texel,
                    sy = std::round(Vec3::Dot(centre, lu) / texel) * texel, sz = Vec3::Dot(centre, keyDir);
        centre = lr * sx + lu * sy + keyDir * sz;
        const Vec3 from = centre + keyDir * (radius * 3);
        shadowProj = Mat4::Multiply(Ortho(radius, radius, 0, radius * 6), ViewOf(from, lr, lu, -keyDir));
        glUseProgram(g.depth);
        glUniform1f(g.U(g.depth, "uTime"), time);
        // Half the level's edge: the soft, blocky look wants no finer, and a software renderer
        // pays for every texel twice (clearing and drawing).
        DrawShadows(world, shadowProj.m, std::max(quality.shadowResolution / 2, 256), p);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(0, 0, width, height);
        stats_.shadows = true;
    }

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // What the world's and the sea's shaders share: the view, the fog, the light.
    auto common = [&](unsigned program) {
        glUseProgram(program);
        glUniformMatrix4fv(g.U(program, "uViewProj"), 1, GL_FALSE, viewProj.m);
        glUniform3f(g.U(program, "uEye"), p.x, p.y, p.z);
        glUniform2f(g.U(program, "uFog"), fogStart, fogEnd);
        glUniform3f(g.U(program, "uFogColor"), fogColor.r, fogColor.g, fogColor.b);
        glUniform3f(g.U(program, "uKeyDir"), keyDir.x, keyDir.y, keyDir.z);
        glUniform3f(g.U(program, "uKeyColor"), keyColor.r, keyColor.g, keyColor.b);
        glUniform3f(g.U(program, "uSkyLight"), skyLight.r, skyLight.g, skyLight.b);
        glUniform1f(g.U(program, "uTime"), time);
    };
    common(g.solid);
    glUniformMatrix4fv(g.U(g.solid, "uShadowProj"), 1, GL_FALSE, shadowProj.m);
    glUniform3f(g.U(g.solid, "uGroundLight"), groundLight.r, groundLight.g, groundLight.b);
    glUniform1i(g.U(g.solid, "uShadows"), shadows ? 1 : 0);
    {
        float positions[32] = {}, colors[24] = {};
        const int n = static_cast<int>(world.lights.size());
        for (int i = 0; i < n; ++i) {
            const PointLight& l = world.lights[static_cast<std::size_t>(i)];
            const float strength = 0.4f + 1.6f * night;  // a fire matters most in the dark
            positions[i * 4 + 0] = l.position.x, positions[i * 4 + 1] = l.position.y;
            positions[i * 4 + 2] = l.position.z, positions[i * 4 + 3] = l.radius;
            colors[i * 3 + 0] = l.color.r * strength, colors[i * 3 + 1] = l.color.g * strength;
            colors[i * 3 + 2] = l.color.b * strength;
        }
        glUniform4fv(g.U(g.solid, "uLights"), 8, positions);
        glUniform3fv(g.U(g.solid, "uLightColors"), 8, colors);
        glUniform1i(g.U(g.solid, "uLightCount"), n);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadows ? g.shadowMap : 0);
    glUniform1i(g.U(g.solid, "uTwoSided"), 1);
    // What stands on the ground first: the ground it hides then costs nothing to draw.
    DrawObjects(world, viewProj.m, p, farZ, g.U(g.solid, "uHighlight"));
    // The ground and what grows on it, never under the highlight.
    glUniform2i(g.U(g.solid, "uHighlight"), 0, 0);
    glBindVertexArray(g.groundVao);
    if (g.groundVertices) DrawSeen(g.groundRanges, Frustum(viewProj.m), p, farZ, 0, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    {
        Vec3 r = eye.Right(), u = eye.Up(), f = eye.Forward();
        const float basis[9] = {r.x, r.y, r.z, u.x, u.y, u.z, f.x, f.y, f.z};
        const float tanUp = std::tan(camera->fieldOfView * kPi / 360.0f);
        // After the world, at the far plane: only the pixels nothing covers pay for the sky.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glUseProgram(g.sky);
        glUniformMatrix3fv(g.U(g.sky, "uBasis"), 1, GL_FALSE, basis);
        glUniform2f(g.U(g.sky, "uLens"), tanUp * camera->aspect, tanUp);
        glUniform3f(g.U(g.sky, "uHorizon"), haze.r, haze.g, haze.b);
        glUniform3f(g.U(g.sky, "uZenith"), top.r, top.g, top.b);
        glUniform3f(g.U(g.sky, "uSun"), sunward.x, sunward.y, sunward.z);
        glUniform3f(g.U(g.sky, "uMoon"), moonward.x, moonward.y, moonward.z);
        glUniform1f(g.U(g.sky, "uDay"), day);
        glUniform1f(g.U(g.sky, "uNight"), night);
        glUniform1f(g.U(g.sky, "uTime"), time);
        glBindVertexArray(g.skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
    }
    if (world.hasWater && g.waterVertices) {
        // The sea after the solid world, so the sea floor shows through the shallows.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        common(g.water);
        glBindVertexArray(g.waterVao);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.waterVertices));
        ++stats_.drawCalls;
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    if (g.timers) {
        glEndQuery(GL_TIME_ELAPSED);
        ++g.queryFrame;
    }
    stats_.triangles += static_cast<long>((world.hasWater ? g.waterVertices : 0) / 3);
    stats_.cpuSeconds = std::chrono::duration<double>(Clock::now() - started).count();
}

}  // namespace castaway::window
