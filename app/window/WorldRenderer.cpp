#include "app/window/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/window/Gl.h"
#include "app/window/SceneColors.h"
#include "inventory/PlayerEventHandler.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Fog.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Quality.h"
#include "platform/engine/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsCollider.h"
#include "platform/physics/SoupBuilder.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/StaticGeometry.h"
#include "platform/physics/Terrain.h"
#include "platform/survival/TimeOfDay.h"

namespace castaway::window {

using engine::Vec3;

namespace {

// Water stands this share of the terrain's height range above its lowest possible point:
// the shore of a heightfield that starts at 0 along its edges.
constexpr float kWaterShare = 0.03f;

void Push(std::vector<WorldVertex>& out, Vec3 p, Vec3 n, engine::Color c) {
    out.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b}});
}

void AddSoup(std::vector<WorldVertex>& out, const physics::TriangleSoup& soup, engine::Color color) {
    for (std::size_t i = 0; i + 2 < soup.indices.size(); i += 3) {
        Vec3 a = soup.vertices[soup.indices[i]], b = soup.vertices[soup.indices[i + 1]],
             c = soup.vertices[soup.indices[i + 2]];
        Vec3 n = Vec3::Cross(b - a, c - a).Normalized();
        Push(out, a, n, color);
        Push(out, b, n, color);
        Push(out, c, n, color);
    }
}

void AddGround(std::vector<WorldVertex>& out, const physics::TriangleSoup& soup, float water, float peak) {
    for (std::size_t i = 0; i + 2 < soup.indices.size(); i += 3) {
        Vec3 p[3] = {soup.vertices[soup.indices[i]], soup.vertices[soup.indices[i + 1]],
                     soup.vertices[soup.indices[i + 2]]};
        Vec3 n = Vec3::Cross(p[1] - p[0], p[2] - p[0]).Normalized();
        if (n.y < 0) n = -n;
        float slope = 1.0f - n.y;
        float mid = (p[0].y + p[1].y + p[2].y) / 3.0f;
        engine::Color c = GroundColor(mid - water, slope * 2.2f, peak);
        for (Vec3 v : p) Push(out, v, n, c);
    }
}

bool IsAncestorOf(const engine::Object& a, const engine::Object* b) {
    for (; b; b = b->parent())
        if (b == &a) return true;
    return false;
}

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

// The camera looks along its forward axis (+z of its object); in the view's frame that is -z.
Mat4 ViewOf(Vec3 eye, Vec3 right, Vec3 up, Vec3 forward) {
    Mat4 v;
    Vec3 rows[3] = {right, up, -forward};
    for (int r = 0; r < 3; ++r) {
        v.m[0 * 4 + r] = rows[r].x;
        v.m[1 * 4 + r] = rows[r].y;
        v.m[2 * 4 + r] = rows[r].z;
        v.m[3 * 4 + r] = -Vec3::Dot(rows[r], eye);
    }
    v.m[15] = 1;
    return v;
}

Mat4 Perspective(float fovDeg, float aspect, float nearZ, float farZ) {
    Mat4 p;
    float f = 1.0f / std::tan(fovDeg * 3.14159265f / 360.0f);
    p.m[0] = f / aspect;
    p.m[5] = f;
    p.m[10] = (farZ + nearZ) / (nearZ - farZ);
    p.m[11] = -1;
    p.m[14] = 2 * farZ * nearZ / (nearZ - farZ);
    return p;
}

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vColor;
out vec3 vWorld;
void main() {
    vNormal = aNormal;
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vColor;
in vec3 vWorld;
uniform vec3 uEye;
uniform vec2 uFog;
uniform vec3 uSky;
uniform vec3 uSun;
uniform float uAlpha;
uniform vec3 uAmbient;
uniform float uSunLight;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient * 0.7 + vec3(0.1 + 0.4 * uSunLight * abs(dot(n, uSun)));
    vec3 lit = vColor * light;
    float d = distance(vWorld, uEye);
    float fog = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(lit, uSky, fog), uAlpha);
}
)";

const char* kSkyVertexShader = R"(#version 330 core
out vec2 vNdc;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kSkyFragmentShader = R"(#version 330 core
in vec2 vNdc;
uniform mat3 uBasis;   // right, up, forward of the camera
uniform vec2 uLens;    // tan of half the view across and up
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSun;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(uBasis * vec3(vNdc.x * uLens.x, vNdc.y * uLens.y, 1.0));
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 sky = mix(uHorizon, uZenith, pow(up, 0.6));
    float s = max(dot(dir, uSun), 0.0);
    sky += vec3(1.0, 0.95, 0.8) * (smoothstep(0.9995, 0.9998, s) + 0.25 * pow(s, 64.0));
    fragColor = vec4(min(sky, vec3(1.0)), 1.0);
}
)";

unsigned Compile(unsigned kind, const char* source, std::string& error) {
    unsigned s = glCreateShader(kind);
#ifdef __EMSCRIPTEN__
    // WebGL 2 speaks GLSL ES 3.00: the same shaders under its version line, at full precision.
    const char* parts[] = {"#version 300 es\nprecision highp float;\n", std::strchr(source, '\n') + 1};
    glShaderSource(s, 2, parts, nullptr);
#else
    glShaderSource(s, 1, &source, nullptr);
#endif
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

// A box around `centre` reaching `axisX`, `axisY` and `axisZ` from it along each of its axes.
void AddCube(physics::TriangleSoup& soup, Vec3 centre, Vec3 axisX, Vec3 axisY, Vec3 axisZ) {
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    auto corner = [&](int i) {
        return centre + axisX * ((i & 1) ? 1.0f : -1.0f) + axisY * ((i & 2) ? 1.0f : -1.0f) +
               axisZ * ((i & 4) ? 1.0f : -1.0f);
    };
    for (const auto& face : faces) {
        int base = static_cast<int>(soup.vertices.size());
        for (int k : face) soup.vertices.push_back(corner(k));
        soup.indices.insert(soup.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

// A renderer's mesh by name: "sphere", "capsule" or "cylinder" as round shapes, anything else
// (a box, a model we have no file for) as the object's unit box.
physics::TriangleSoup MeshSoup(const engine::Object& o, const std::string& mesh) {
    physics::TriangleSoup soup;
    Vec3 sc = physics::WorldScale(o);
    Vec3 centre = o.Position();
    if (mesh == "sphere") {
        physics::AddRoundSurface(soup, centre, o.Up(), 0.5f * std::max({sc.x, sc.y, sc.z}), 0, 8, 12);
    } else if (mesh == "capsule" || mesh == "cylinder") {
        float radius = 0.5f * std::max(sc.x, sc.z);
        physics::AddRoundSurface(soup, centre, o.Up(), radius, std::max(0.0f, sc.y - radius), 8, 12);
    } else {
        AddCube(soup, centre, o.Right() * (0.5f * sc.x), o.Up() * (0.5f * sc.y), o.Forward() * (0.5f * sc.z));
    }
    return soup;
}

// Particles as small flecks rising around their system, as many as it holds (up to a few
// hundred), each on its own path so the cloud keeps its shape from frame to frame.
void AddParticles(engine::Engine& engine, std::vector<WorldVertex>& out) {
    std::vector<engine::ParticleSystem*> systems;
    for (engine::Object* root : engine.Roots()) root->GetAllBelow<engine::ParticleSystem>(systems);
    const float t = static_cast<float>(engine.time.time);
    for (engine::ParticleSystem* ps : systems) {
        if (!ps->enabled()) continue;
        const int count = std::min(ps->particleCount(), 300);
        if (count <= 0) continue;
        const engine::Object& o = ps->object();
        const engine::Color color = ColorOf(o, ShapeKind::Box);
        const float life = std::max(ps->startLifetime, 0.1f);
        physics::TriangleSoup soup;
        for (int i = 0; i < count; ++i) {
            unsigned h = static_cast<unsigned>(i) * 2654435761u;
            float a = static_cast<float>(h % 6283) / 1000.0f,
                  r = static_cast<float>((h >> 13) % 1000) / 1000.0f;
            float age = std::fmod(t / life + static_cast<float>((h >> 7) % 1000) / 1000.0f, 1.0f);
            Vec3 p = o.Position() + Vec3{std::cos(a + age * 2) * r * (0.3f + age), age * 3.0f,
                                         std::sin(a + age * 2) * r * (0.3f + age)};
            AddCube(soup, p, {0.04f, 0, 0}, {0, 0.04f, 0}, {0, 0, 0.04f});
        }
        AddSoup(out, soup, color);
    }
}

// The item in the player's hand: a short tool-like block at the lower right of the view,
// coloured as a pickup of that item would be.
void AddHeldItem(engine::Engine& engine, const engine::Object* eye, std::vector<WorldVertex>& out) {
    if (!eye) return;
    engine::Object* player = engine.FindTagged("Player");
    auto* hub = player ? player->Get<PlayerEventHandler>() : nullptr;
    if (!hub || !hub->EquippedItem.Get() || !IsAncestorOf(*player, eye)) return;
    Vec3 f = eye->Forward(), r = eye->Right(), u = eye->Up();
    Vec3 centre = eye->Position() + f * 0.75f + r * 0.32f - u * 0.26f;
    Vec3 half[3] = {r * 0.018f, u * 0.018f, (f * 0.8f + u * 0.6f).Normalized() * 0.12f};
    physics::TriangleSoup soup;
    AddCube(soup, centre, half[0], half[1], half[2]);
    AddSoup(out, soup, DefaultColor("", hub->EquippedItem.Get()->Name(), 0, ShapeKind::Box));
}

unsigned Link(const char* vertex, const char* fragment, std::string& error) {
    unsigned vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) return glDeleteShader(vs), 0;
    unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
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

const Vec3 kSunward = Vec3{0.35f, 0.85f, 0.4f}.Normalized();

}  // namespace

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
                          ShapeCache* cache) {
    WorldGeometry g;
    std::vector<physics::PhysicsCollider*> colliders;
    for (engine::Object* root : engine.Roots()) root->GetAllBelow<physics::PhysicsCollider>(colliders);
    const engine::Object* eye = camera ? camera->owner() : nullptr;
    // The water goes by the lowest terrain; without terrain there is none.
    float peak = 0;
    for (auto* c : colliders)
        if (auto* t = dynamic_cast<physics::Terrain*>(c); t && t->enabled()) {
            float level = t->owner()->Position().y + kWaterShare * t->size.y;
            g.waterLevel = g.hasWater ? std::min(g.waterLevel, level) : level;
            g.hasWater = true;
            peak = std::max(peak, t->size.y);
        }
    ShapeCache local;
    ShapeCache& shapes = cache ? *cache : local;
    for (auto* c : colliders) {
        if (!c->enabled()) continue;
        if (c->isTrigger && !showTriggers) continue;
        const engine::Object& o = c->object();
        if (IsAncestorOf(o, eye)) continue;
        // A renderer switched off hides its object, whatever shape it has.
        if (auto* r = o.Get<engine::Renderer>(); r && !r->enabled()) continue;
        const bool ground = dynamic_cast<physics::Terrain*>(c) != nullptr;
        engine::Color color = ground ? engine::Color{} : ColorOf(o, KindOf(*c));
        if (c->isTrigger) color = {0.9f, 0.2f, 0.9f, 1};
        // What decides the triangles: the shape, where it stands, its colour, the water line.
        std::vector<float> key;
        c->ShapeKey(key);
        Vec3 p = o.Position(), sc = physics::WorldScale(o);
        engine::Quat q = o.Rotation();
        key.insert(key.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, sc.x, sc.y, sc.z, color.r, color.g, color.b,
                               g.waterLevel, c->isTrigger ? 1.0f : 0.0f});
        const auto& vertices = shapes.Get(c, std::move(key), [&](std::vector<WorldVertex>& out) {
            physics::TriangleSoup soup;
            c->AppendTriangles(soup);
            if (ground) {
                AddGround(out, soup, g.waterLevel, peak - (g.waterLevel - o.Position().y));
            } else {
                AddSoup(out, soup, color);
            }
        });
        g.solid.insert(g.solid.end(), vertices.begin(), vertices.end());
        ++g.objects;
    }
    // Objects drawn without a collider: their renderer names the shape.
    std::vector<engine::Renderer*> renderers;
    for (engine::Object* root : engine.Roots()) root->GetAllBelow<engine::Renderer>(renderers);
    for (engine::Renderer* r : renderers) {
        const engine::Object& o = r->object();
        if (!r->enabled() || o.Get<physics::PhysicsCollider>() || IsAncestorOf(o, eye)) continue;
        std::vector<float> key;
        Vec3 p = o.Position(), sc = physics::WorldScale(o);
        engine::Quat q = o.Rotation();
        engine::Color color = r->color();
        key.insert(key.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, sc.x, sc.y, sc.z, color.r, color.g, color.b,
                               static_cast<float>(std::hash<std::string>{}(r->mesh) % 100000)});
        const auto& vertices = shapes.Get(r, std::move(key), [&](std::vector<WorldVertex>& out) {
            AddSoup(out, MeshSoup(o, r->mesh), color);
        });
        g.solid.insert(g.solid.end(), vertices.begin(), vertices.end());
        ++g.objects;
    }
    shapes.Sweep();
    AddParticles(engine, g.solid);
    AddHeldItem(engine, eye, g.solid);
    return g;
}

WorldRenderer::~WorldRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (program_) glDeleteProgram(program_);
    if (skyProgram_) glDeleteProgram(skyProgram_);
}

bool WorldRenderer::Init(std::string& error) {
    program_ = Link(kVertexShader, kFragmentShader, error);
    if (!program_) return false;
    skyProgram_ = Link(kSkyVertexShader, kSkyFragmentShader, error);
    if (!skyProgram_) return false;
    uSkyBasis_ = glGetUniformLocation(skyProgram_, "uBasis");
    uSkyLens_ = glGetUniformLocation(skyProgram_, "uLens");
    uSkyHorizon_ = glGetUniformLocation(skyProgram_, "uHorizon");
    uSkyZenith_ = glGetUniformLocation(skyProgram_, "uZenith");
    uSkySun_ = glGetUniformLocation(skyProgram_, "uSun");
    glGenVertexArrays(1, &skyVao_);
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uEye_ = glGetUniformLocation(program_, "uEye");
    uFog_ = glGetUniformLocation(program_, "uFog");
    uSky_ = glGetUniformLocation(program_, "uSky");
    uSun_ = glGetUniformLocation(program_, "uSun");
    uAlpha_ = glGetUniformLocation(program_, "uAlpha");
    uAmbient_ = glGetUniformLocation(program_, "uAmbient");
    uSunLight_ = glGetUniformLocation(program_, "uSunLight");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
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
    glBindVertexArray(0);
    return true;
}

void WorldRenderer::Draw(engine::Engine& engine, int width, int height) {
    glViewport(0, 0, width, height);
    engine::Camera* camera = engine::Camera::World(engine);
    // Menus have no world behind them: a calm backdrop instead of the sky.
    engine::Color clear = camera ? horizon : engine::Color{0.09f, 0.13f, 0.17f, 1};
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    lastTriangles_ = 0;
    if (!camera || width <= 0 || height <= 0) return;
    // The picture's shape decides the view, as the game's own rays through it expect.
    camera->aspect = static_cast<float>(width) / static_cast<float>(height);
    const engine::Object& eye = camera->object();
    WorldGeometry world = GatherWorld(engine, camera, showTriggers, &cache_);
    // Light and sky from the scene's time of day when it has one; a clear afternoon otherwise.
    Vec3 sunward = kSunward;
    float sunLight = 1;
    engine::Color ambient{1, 1, 1, 1}, top = zenith, haze = horizon;
    if (auto* day = engine.FindOfType<survival::TimeOfDay>()) {
        const float pitch = day->SunPitch() * 3.14159265f / 180.0f;
        sunward = Vec3{0.45f * std::cos(pitch), std::sin(pitch), 0.89f * std::cos(pitch)}.Normalized();
        sunLight = day->SunIntensity();
        ambient = day->AmbientColor();
        top = day->SkyColor();
        haze = {std::min(1.0f, top.r * 0.6f + 0.3f * ambient.r),
                std::min(1.0f, top.g * 0.6f + 0.3f * ambient.g),
                std::min(1.0f, top.b * 0.6f + 0.3f * ambient.b), 1};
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
    Mat4 viewProj =
        Mat4::Multiply(Perspective(camera->fieldOfView, camera->aspect, camera->nearClipPlane, farZ),
                       ViewOf(eye.Position(), eye.Right(), eye.Up(), eye.Forward()));
    if (world.hasWater) {
        // One large sheet of sea, drawn after the solid world so the sea floor shows through.
        float r = farZ * 2, y = world.waterLevel;
        Vec3 c = eye.Position();
        engine::Color sea{0.12f, 0.38f, 0.62f, 1};
        Vec3 up{0, 1, 0};
        Vec3 q[4] = {
            {c.x - r, y, c.z - r}, {c.x + r, y, c.z - r}, {c.x + r, y, c.z + r}, {c.x - r, y, c.z + r}};
        for (int i : {0, 1, 2, 0, 2, 3}) Push(world.solid, q[i], up, sea);
    }
    const std::size_t waterVertices = world.hasWater ? 6 : 0;
    {
        Vec3 r = eye.Right(), u = eye.Up(), f = eye.Forward();
        const float basis[9] = {r.x, r.y, r.z, u.x, u.y, u.z, f.x, f.y, f.z};
        const float tanUp = std::tan(camera->fieldOfView * 3.14159265f / 360.0f);
        glDisable(GL_DEPTH_TEST);
        glUseProgram(skyProgram_);
        glUniformMatrix3fv(uSkyBasis_, 1, GL_FALSE, basis);
        glUniform2f(uSkyLens_, tanUp * camera->aspect, tanUp);
        glUniform3f(uSkyHorizon_, haze.r, haze.g, haze.b);
        glUniform3f(uSkyZenith_, top.r, top.g, top.b);
        glUniform3f(uSkySun_, sunward.x, sunward.y, sunward.z);
        glBindVertexArray(skyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);
    Vec3 p = eye.Position();
    glUniform3f(uEye_, p.x, p.y, p.z);
    glUniform2f(uFog_, fogStart, fogEnd);
    glUniform3f(uSky_, fogColor.r, fogColor.g, fogColor.b);
    glUniform3f(uSun_, sunward.x, sunward.y, sunward.z);
    glUniform3f(uAmbient_, ambient.r, ambient.g, ambient.b);
    glUniform1f(uSunLight_, sunLight);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(world.solid.size() * sizeof(WorldVertex)),
                 world.solid.data(), GL_STREAM_DRAW);
    const auto solidCount = static_cast<GLsizei>(world.solid.size() - waterVertices);
    glUniform1f(uAlpha_, 1.0f);
    glDrawArrays(GL_TRIANGLES, 0, solidCount);
    if (waterVertices) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUniform1f(uAlpha_, 0.8f);
        glDrawArrays(GL_TRIANGLES, solidCount, static_cast<GLsizei>(waterVertices));
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    lastTriangles_ = static_cast<int>(world.solid.size() / 3);
}

}  // namespace castaway::window
