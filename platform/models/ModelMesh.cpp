/*
 * Builds triangle meshes from a Model and a seed, then poses or thins them. For each copy of a
 * part, BuildMesh has BuildShape fill a Soup in the part's own space, then turns, places and
 * colours the triangles and appends them to parallel arrays with one entry per vertex. Corners are
 * not shared, so triangles are shaded flat. PoseMesh turns such a mesh by its joints, and
 * SimplifyMesh makes a coarser one. All chance comes from Dice, so changing the order of draws
 * changes how existing seeds look.
 */
#include "platform/models/ModelMesh.h"

#include <algorithm>
#include <cmath>
#include <functional>

#ifdef CASTAWAY_WITH_MESHOPT
#include <meshoptimizer.h>
#endif

namespace models {

using engine::Quat;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265f;

// Numbers from a seed and a few more keys; the same keys give the same number on every machine.
std::uint32_t Mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

class Dice {
public:
    // Mix turns 0 into 0, so a constant is added to keep seed 0 from starting at state 0.
    explicit Dice(std::uint32_t seed) : state_(Mix(seed + 0x9e3779b9U)) {}
    float Unit() {  // [0, 1)
        state_ = Mix(state_ + 0x6d2b79f5U);
        // The top 24 bits fit a float exactly, and the largest result is 16777215 / 16777216, so
        // it never rounds up to 1.
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }
    // A draw is used up even when lo equals hi, so giving a part some variation does not shift the
    // draws after it.
    float Between(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    float Spread(float half) { return Between(-half, half); }

private:
    std::uint32_t state_;
};

// One part's triangles before they join the mesh: three corners each.
struct Soup {
    std::vector<Vec3> corners;
    void Triangle(Vec3 a, Vec3 b, Vec3 c) {
        // The cross product's length is twice the area. Triangles without area, such as those
        // where a quad meets a cone's tip, have no normal and are left out.
        if (Vec3::Cross(b - a, c - a).Length() < 1e-9f) return;
        corners.insert(corners.end(), {a, b, c});
    }
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        // The corners go round the edge; counter-clockwise seen from outside gives normals that
        // point out.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

// Rings of (radius, height) turned about y; `ex`, `ez` stretch the rings into ellipses and
// `bump` pushes each ring point outwards (noise-displaced shapes).
void Lathe(Soup& s, const std::vector<Vec3>& profile, int segments, float ex, float ez, bool caps,
           const std::function<float(std::size_t ring, int around)>& bump = {}) {
    const std::size_t n = profile.size();
    std::vector<Vec3> grid(n * static_cast<std::size_t>(segments));
    for (std::size_t i = 0; i < n; ++i)
        for (int j = 0; j < segments; ++j) {
            const float a = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const float r = profile[i].x;
            Vec3 p{std::cos(a) * r * ex, profile[i].y, std::sin(a) * r * ez};
            if (bump) {
                // At a pole all points of the ring coincide, so they share column 0's bump;
                // separate bumps would tear the tip open.
                const float k = bump(i, r > 1e-6f ? j : 0);
                const Vec3 out = p.Length() > 1e-6f ? p.Normalized() : Vec3{0, 1, 0};
                p += out * k;
            }
            grid[i * static_cast<std::size_t>(segments) + static_cast<std::size_t>(j)] = p;
        }
    auto at = [&](std::size_t i, int j) {
        return grid[i * static_cast<std::size_t>(segments) + static_cast<std::size_t>(j % segments)];
    };
    // Faces look outwards when the profile runs from bottom to top.
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (int j = 0; j < segments; ++j) s.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    // A closed profile (a ring's section) is a solid of its own: its ends need no caps.
    if (!caps || (n > 2 && profile.front() == profile.back())) return;
    // A cap is a fan round the axis. A ring of radius 0 is already a point and needs none; the top
    // fan runs the other way so that it faces up.
    if (profile.front().x > 1e-6f) {
        Vec3 c{0, profile.front().y, 0};
        for (int j = 0; j < segments; ++j) s.Triangle(c, at(0, j), at(0, j + 1));
    }
    if (profile.back().x > 1e-6f) {
        Vec3 c{0, profile.back().y, 0};
        for (int j = 0; j < segments; ++j) s.Triangle(c, at(n - 1, j + 1), at(n - 1, j));
    }
}

// A half-circle profile from the bottom pole to the top one, of unit radius.
std::vector<Vec3> Arc(int rings, float bottom, float top, float lowY, float highY) {
    std::vector<Vec3> p;
    for (int i = 0; i <= rings; ++i) {
        const float t = bottom + (top - bottom) * static_cast<float>(i) / static_cast<float>(rings);
        p.push_back({std::cos(t),
                     lowY + (highY - lowY) * (std::sin(t) - std::sin(bottom)) /
                                std::max(std::sin(top) - std::sin(bottom), 1e-6f),
                     0});
    }
    return p;
}

void Box(Soup& s, Vec3 size) {
    const Vec3 h = size * 0.5f;
    // Bits 0, 1 and 2 of the corner number choose +x, +y and +z, so corner 5 is (+x, -y, +z). The
    // faces below list their corners so that all six normals point outwards.
    auto c = [&](int i) { return Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z}; };
    const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& f : faces) s.Quad(c(f[0]), c(f[1]), c(f[2]), c(f[3]));
}

// A palm frond or a blade of grass: a folded strip out along +z that widens, then narrows to
// its tip, bending down by `droop` degrees over its length.
void Frond(Soup& s, Vec3 size, int segments, float droop) {
    const float length = size.z, width = size.x * 0.5f, fold = std::max(size.y, width * 0.25f);
    Vec3 centre{}, dir{0, 0, 1};
    const float step = length / static_cast<float>(segments);
    const float bend = droop * kPi / 180.0f / static_cast<float>(segments);
    auto half = [&](int i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        // Zero at the base and widest where t^0.7 is 0.5, about 37 percent of the way out, then
        // closing to the tip.
        return width * std::sin(kPi * std::pow(t, 0.7f));
    };
    float angle = 0;
    for (int i = 0; i < segments; ++i) {
        Vec3 next = centre + dir * step;
        angle += bend;
        Vec3 nextDir{0, -std::sin(angle), std::cos(angle)};
        const float w0 = half(i), w1 = half(i + 1);
        // The edges hang below the centre line in proportion to the width here, so the fold
        // flattens out where the frond closes.
        Vec3 a0 = centre + Vec3{-w0, -fold * (w0 / std::max(width, 1e-6f)), 0},
             b0 = centre + Vec3{w0, -fold * (w0 / std::max(width, 1e-6f)), 0};
        Vec3 a1 = next + Vec3{-w1, -fold * (w1 / std::max(width, 1e-6f)), 0},
             b1 = next + Vec3{w1, -fold * (w1 / std::max(width, 1e-6f)), 0};
        s.Quad(a0, a1, next, centre);
        s.Quad(centre, next, b1, b0);
        centre = next;
        dir = nextDir;
    }
}

// The outline must run counter-clockwise seen from +z for the faces to look outwards. Each face is
// a fan from point 0, so every other point has to be reachable from it in a straight line inside
// the outline.
void Extrude(Soup& s, const std::vector<Vec3>& outline, float depth) {
    const float h = depth * 0.5f;
    const std::size_t n = outline.size();
    auto front = [&](std::size_t i) { return Vec3{outline[i % n].x, outline[i % n].y, h}; };
    auto back = [&](std::size_t i) { return Vec3{outline[i % n].x, outline[i % n].y, -h}; };
    for (std::size_t i = 1; i + 1 < n; ++i) {
        s.Triangle(front(0), front(i), front(i + 1));
        s.Triangle(back(0), back(i + 1), back(i));
    }
    for (std::size_t i = 0; i < n; ++i) s.Quad(front(i), back(i), back(i + 1), front(i + 1));
}

// Works in the part's own space, before rotation and `at`. Cylinders, cones and spheres use rings
// of unit radius stretched by half.x and half.z; a lathe and an extrusion are already in metres
// and ignore `size`.
void BuildShape(Soup& s, const Part& p, std::uint32_t noiseSeed) {
    const Vec3 half = p.size * 0.5f;
    const int seg = p.segments;
    switch (p.shape) {
        case Shape::Box:
            Box(s, p.size);
            break;
        case Shape::Cylinder:
        case Shape::Cone:
            Lathe(s, {{1, -half.y, 0}, {p.taper, half.y, 0}}, seg, half.x, half.z, true);
            break;
        case Shape::Sphere: {
            auto arc = Arc(std::max(2, seg / 2), -kPi / 2, kPi / 2, -half.y, half.y);
            Lathe(s, arc, seg, half.x, half.z, false);
            break;
        }
        case Shape::Rock:
        case Shape::Foliage: {
            auto arc = Arc(std::max(2, seg / 2), -kPi / 2, kPi / 2, -half.y, half.y);
            // Measured against the smallest half extent, so a flat rock is not pushed through
            // itself. Size (2, 1, 2) and roughness 0.3 give at most 0.15 either way.
            const float amount = p.roughness * std::min({half.x, half.y, half.z});
            Lathe(s, arc, seg, half.x, half.z, false, [&](std::size_t ring, int around) {
                // Fresh dice for each grid point make the bump depend on its ring and column, not
                // on the order of the calls.
                Dice d(noiseSeed ^
                       Mix(static_cast<std::uint32_t>(ring) * 977U + static_cast<std::uint32_t>(around)));
                return d.Spread(amount);
            });
            break;
        }
        case Shape::Capsule: {
            const float r = std::min(half.x, half.z);
            // Half the straight part: size (1, 3, 1) gives r 0.5 and body 1. A height below 2r
            // gives body 0, a ball of radius r.
            const float body = std::max(half.y - r, 0.0f);
            const int rings = std::max(1, seg / 4);
            std::vector<Vec3> profile;
            for (int i = 0; i <= rings; ++i) {
                const float t = -kPi / 2 + kPi / 2 * static_cast<float>(i) / static_cast<float>(rings);
                profile.push_back({std::cos(t), -body + std::sin(t) * r, 0});
            }
            // Starts with a second ring at radius 1; the band between the two is the straight
            // wall. With body 0 it has no area and Triangle drops it.
            for (int i = 0; i <= rings; ++i) {
                const float t = kPi / 2 * static_cast<float>(i) / static_cast<float>(rings);
                profile.push_back({std::cos(t), body + std::sin(t) * r, 0});
            }
            Lathe(s, profile, seg, r, r, false);
            break;
        }
        case Shape::Lathe:
            Lathe(s, p.profile, seg, 1, 1, true);
            break;
        case Shape::Extrude:
            Extrude(s, p.profile, p.depth);
            break;
        case Shape::Frond:
            Frond(s, p.size, seg, p.droop);
            break;
    }
}

// How far wind moves a corner, from where it sits on its part: a frond by how far out along it,
// foliage a little all over; the rest stands firm.
float SwayOf(const Part& p, Vec3 local) {
    if (p.shape == Shape::Frond) return std::clamp(local.z / std::max(p.size.z, 1e-3f), 0.0f, 1.0f);
    if (p.shape == Shape::Foliage) return 0.3f;
    return 0;
}

engine::Color Tinted(engine::Color c, Dice& d, float tint) {
    if (tint <= 0) return c;
    const float light = 1 + d.Spread(tint);
    auto one = [&](float v) { return std::clamp(v * light * (1 + d.Spread(tint * 0.5f)), 0.0f, 1.0f); };
    return {one(c.r), one(c.g), one(c.b), 1};
}

// The model-wide variation as a rotation and a scale about the model's foot.
struct Placement {
    Quat turn;
    Vec3 scale{1, 1, 1};
    Vec3 Apply(Vec3 p) const { return turn * Vec3::Scale(p, scale); }
};

Placement PlacementOf(const Variation& v, Dice& d) {
    Placement out;
    const float s = d.Between(v.scaleMin, v.scaleMax), stretch = d.Between(v.stretchMin, v.stretchMax);
    out.scale = {s, s * stretch, s};
    out.turn = Quat::Euler(d.Spread(v.lean), d.Spread(v.turn), d.Spread(v.lean));
    return out;
}

}  // namespace

std::uint32_t SeedOf(std::string_view text) {
    std::uint32_t h = 2166136261U;
    // Without the cast a byte above 127 would be sign-extended where char is signed, and the same
    // name would give another seed there.
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619U;
    return Mix(h);
}

ModelMesh BuildMesh(const Model& model, std::uint32_t seed) {
    ModelMesh mesh;
    Dice whole(seed);
    const Placement place = PlacementOf(model.vary, whole);
    const float tintAll = model.vary.tint;
    const float light = 1 + whole.Spread(tintAll), warm = whole.Spread(tintAll * 0.5f);
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        const Part& p = model.parts[i];
        for (int k = 0; k < p.repeat; ++k) {
            // Each copy has dice of its own, so a change to one part's values leaves the others
            // alone. The + 1 keeps the key of part 0, copy 0 from being 0, which would repeat the
            // model's own dice.
            Dice d(seed ^ Mix(static_cast<std::uint32_t>(i) * 131U + static_cast<std::uint32_t>(k) + 1U));
            Soup soup;
            BuildShape(soup, p,
                       Mix(seed + static_cast<std::uint32_t>(i) * 7919U + static_cast<std::uint32_t>(k)));
            const float s = d.Between(p.vary.scaleMin, p.vary.scaleMax);
            const float stretch = d.Between(p.vary.stretchMin, p.vary.stretchMax);
            const Quat own =
                Quat::Euler(d.Spread(p.vary.lean), 0, d.Spread(p.vary.lean)) * Quat::Euler(p.rotate);
            const float around =
                360.0f * static_cast<float>(k) / static_cast<float>(p.repeat) + d.Spread(p.vary.turn);
            const Quat spin = Quat::AngleAxis(around, {0, 1, 0});
            const Vec3 offset{d.Spread(p.vary.jitter), 0, d.Spread(p.vary.jitter)};
            engine::Color c = Tinted(p.color, d, p.vary.tint);
            c = {std::clamp(c.r * light * (1 + warm), 0.0f, 1.0f), std::clamp(c.g * light, 0.0f, 1.0f),
                 std::clamp(c.b * light * (1 - warm), 0.0f, 1.0f), 1};
            auto place_ = [&](Vec3 v) {
                // Scale, rotate, spin about the part's upright, move to `at`, and last the
                // model-wide placement. Stretch thus follows the part's own y axis, and jitter is
                // not spun with the copy.
                return place.Apply(spin * (own * Vec3{v.x * s, v.y * s * stretch, v.z * s}) + p.at + offset);
            };
            for (std::size_t t = 0; t + 2 < soup.corners.size(); t += 3) {
                const Vec3* local = &soup.corners[t];
                Vec3 a = place_(local[0]), b = place_(local[1]), e = place_(local[2]);
                // Taken from the placed corners, so uneven scaling needs no correction of the
                // normal.
                const Vec3 n = Vec3::Cross(b - a, e - a).Normalized();
                for (int corner = 0; corner < 3; ++corner) {
                    const Vec3 v = corner == 0 ? a : corner == 1 ? b : e;
                    const Vec3 own = local[corner];
                    mesh.indices.push_back(static_cast<std::uint32_t>(mesh.positions.size()));
                    mesh.positions.push_back(v);
                    mesh.normals.push_back(n);
                    mesh.colors.push_back(c);
                    mesh.glows.push_back(p.glow);
                    mesh.sways.push_back(SwayOf(p, own));
                    mesh.joints.push_back(static_cast<std::int16_t>(p.joint));
                }
            }
        }
    }
    mesh.pivots.reserve(model.joints.size());
    // Pivots get the same placement as the vertices, or limbs would turn about points that no
    // longer match the varied body.
    for (const Joint& j : model.joints) mesh.pivots.push_back(place.Apply(j.at));
    mesh.turn = place.turn;
    if (!mesh.positions.empty()) {
        mesh.low = mesh.high = mesh.positions.front();
        for (Vec3 v : mesh.positions) {
            mesh.low = {std::min(mesh.low.x, v.x), std::min(mesh.low.y, v.y), std::min(mesh.low.z, v.z)};
            mesh.high = {std::max(mesh.high.x, v.x), std::max(mesh.high.y, v.y), std::max(mesh.high.z, v.z)};
        }
    }
    return mesh;
}

// A child's turn comes on top of its parent's. `rest` must be the unposed mesh, since the turns
// are applied to its positions as they stand. A joint without an entry in `rotations` adds no turn
// of its own, and the bounds stay those of the rest pose.
void PoseMesh(const Model& model, const ModelMesh& rest, const std::vector<Quat>& rotations, ModelMesh& out) {
    // Maps a point x to q * x + t.
    struct Frame {
        Quat q;
        Vec3 t;
    };
    const std::size_t count = std::min(model.joints.size(), rest.pivots.size());
    std::vector<Frame> frames(count);
    for (std::size_t j = 0; j < count; ++j) {
        // The joint's turn, given in the model's frame, taken into the varied mesh's frame.
        const Quat local =
            j < rotations.size() ? rest.turn * rotations[j] * rest.turn.Inverse() : Quat::Identity();
        const Vec3 pivot = rest.pivots[j];
        // This t leaves the pivot in place. For a pivot of (0, 1, 0) turned 90 degrees about z,
        // local * pivot is (-1, 0, 0), t is (1, 1, 0), and the pivot lands on (0, 1, 0) again.
        Frame f{local, pivot - local * pivot};
        if (const int parent = model.joints[j].parent; parent >= 0 && static_cast<std::size_t>(parent) < j) {
            const Frame& up = frames[static_cast<std::size_t>(parent)];
            // The child's own turn comes first, then the parent's whole frame, already final
            // because parents have lower indices.
            f = {up.q * f.q, up.q * f.t + up.t};
        }
        frames[j] = f;
    }
    out.indices = rest.indices;
    out.colors = rest.colors;
    out.glows = rest.glows;
    out.sways = rest.sways;
    out.joints = rest.joints;
    out.pivots = rest.pivots;
    out.turn = rest.turn;
    out.low = rest.low;
    out.high = rest.high;
    out.positions.resize(rest.positions.size());
    out.normals.resize(rest.normals.size());
    for (std::size_t v = 0; v < rest.positions.size(); ++v) {
        const int j = rest.joints[v];
        if (j < 0 || static_cast<std::size_t>(j) >= count) {
            out.positions[v] = rest.positions[v];
            out.normals[v] = rest.normals[v];
            continue;
        }
        const Frame& f = frames[static_cast<std::size_t>(j)];
        out.positions[v] = f.q * rest.positions[v] + f.t;
        out.normals[v] = f.q * rest.normals[v];
    }
}

// Returns a plain copy when meshoptimizer is not built in, when there are fewer than 24 triangles,
// or when nothing would be gained. A thinned mesh has no sway and no joints, so it cannot be
// posed.
ModelMesh SimplifyMesh(const ModelMesh& mesh, float share) {
#ifdef CASTAWAY_WITH_MESHOPT
    if (mesh.indices.size() < 3 * 24 || share >= 1) return mesh;
    // Weld corners that share a place and a colour, so the simplifier sees one surface.
    struct Corner {
        // Normals are not compared: each flat face has its own, and faces that meet at an edge
        // would not weld. Seven floats leave no padding, which matters because meshoptimizer
        // compares raw bytes.
        float p[3];
        float c[4];  // colour and glow
    };
    std::vector<Corner> corners(mesh.positions.size());
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = {{mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z},
                      {mesh.colors[i].r, mesh.colors[i].g, mesh.colors[i].b, mesh.glows[i]}};
    std::vector<unsigned> remap(corners.size());
    const std::size_t unique =
        meshopt_generateVertexRemap(remap.data(), mesh.indices.data(), mesh.indices.size(), corners.data(),
                                    corners.size(), sizeof(Corner));
    std::vector<Corner> welded(unique);
    meshopt_remapVertexBuffer(welded.data(), corners.data(), corners.size(), sizeof(Corner), remap.data());
    std::vector<unsigned> indices(mesh.indices.size());
    meshopt_remapIndexBuffer(indices.data(), mesh.indices.data(), mesh.indices.size(), remap.data());
    std::vector<unsigned> simple(indices.size());
    // Rounded down to whole triangles: 300 indices at a share of 0.335 give 100, then 99. The call
    // below asks for at least 36, which is 12 triangles.
    const auto target = static_cast<std::size_t>(static_cast<float>(indices.size()) * share) / 3 * 3;
    const float extent = (mesh.high - mesh.low).Length();
    simple.resize(meshopt_simplifySloppy(simple.data(), indices.data(), indices.size(), &welded[0].p[0],
                                         unique, sizeof(Corner), std::max<std::size_t>(target, 36),
                                         0.02f * extent, nullptr));
    if (simple.size() < 3 || simple.size() >= indices.size()) return mesh;
    meshopt_optimizeVertexCache(simple.data(), simple.data(), simple.size(), unique);
    ModelMesh out;
    out.low = mesh.low;
    out.high = mesh.high;
    out.pivots = mesh.pivots;
    out.turn = mesh.turn;
    for (std::size_t t = 0; t + 2 < simple.size(); t += 3) {
        Vec3 p[3];
        engine::Color c[3];
        float g[3];
        for (int k = 0; k < 3; ++k) {
            const Corner& w = welded[simple[t + static_cast<std::size_t>(k)]];
            p[k] = {w.p[0], w.p[1], w.p[2]};
            c[k] = {w.c[0], w.c[1], w.c[2], 1};
            g[k] = w.c[3];
        }
        const Vec3 n = Vec3::Cross(p[1] - p[0], p[2] - p[0]).Normalized();
        for (int k = 0; k < 3; ++k) {
            out.indices.push_back(static_cast<std::uint32_t>(out.positions.size()));
            out.positions.push_back(p[k]);
            out.normals.push_back(n);
            // The first corner's colour fills the triangle, since its corners can come from parts
            // of different colours and would blend across it.
            out.colors.push_back(c[0]);
            out.glows.push_back(g[0]);
            out.sways.push_back(0);
            out.joints.push_back(-1);
        }
    }
    return out;
#else
    (void)share;
    return mesh;
#endif
}

}  // namespace models
