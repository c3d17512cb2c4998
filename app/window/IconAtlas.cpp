/*
 * Draws a small picture of each item that has a model and packs them all into one texture, so the
 * interface can show items without separate image files. Build picks the models, sets up an
 * off-screen target, draws each into its own cell of a grid eight wide, and gives the PictureBook
 * the texture and corner coordinates under the item's icon number. It needs a current OpenGL
 * context, as does the destructor, which frees the texture and program that Build keeps.
 */
#include "app/window/IconAtlas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/window/ModelPainter.h"
#include "app/window/PictureBook.h"
#include "app/window/WorldShaders.h"
#include "platform/models/ModelLibrary.h"
#include "platform/models/ModelMesh.h"
#include "platform/survival/ItemDatabase.h"

namespace castaway::window {

namespace {

// Light from the upper left, as the interface's shadows fall; a little always reaches the back.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
uniform mat3 uTurn;
uniform vec3 uShift;
uniform float uScale;
out vec3 vColor;
void main() {
    vec3 p = uTurn * aPosition * uScale + uShift;
    vec3 n = normalize(uTurn * aNormal);
    float light = 0.45 + 0.65 * max(dot(n, normalize(vec3(-0.5, 0.8, 0.6))), 0.0);
    vColor = aColor * light;
    gl_Position = vec4(p.x, p.y, -p.z * 0.5, 1.0);
}
)";
// Alpha is 1 wherever the model covers the cell. The rest keeps the cleared alpha of 0, so the
// picture has a transparent background.
constexpr const char* kFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Returns 0 when the shader does not compile, with the driver's log in `error`, cut to what fits
// in 512 bytes.
unsigned Compile(unsigned kind, const char* body, std::string& error) {
    unsigned s = glCreateShader(kind);
    // The same first line as the world's shaders, so the browser build swaps it in one place.
    const char* sources[2] = {shaders::kVersion, body};
    glShaderSource(s, 2, sources, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("the icon shader was refused: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The three-quarter view: a quarter turn round and a tilt towards the viewer.
void Turn(float out[9]) {
    // In radians, about 40 and 26 degrees.
    const float yaw = 0.7f, pitch = 0.45f;
    const float cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
    // Column-major: the yaw about y, then the pitch about x.
    const float m[9] = {cy, sp * sy, -cp * sy, 0, cp, sp, sy, -sp * cy, cp * cy};
    std::copy(m, m + 9, out);
}

}  // namespace

// The book's cells refer to this texture by name, so the atlas has to outlive any drawing that
// uses them.
IconAtlas::~IconAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (program_) glDeleteProgram(program_);
}

bool IconAtlas::Build(engine::Engine& engine, PictureBook& book, std::string& error) {
    auto items = survival::ItemDatabase::Load(engine, "items");
    // No item list, and further down no item with a model, is not an error: the book simply gets
    // no cells. False is returned only when a shader fails.
    if (!items) return true;
    auto& library = models::ModelLibrary::Of(engine);
    struct Job {
        int icon;
        std::string model;
    };
    std::vector<Job> jobs;
    for (const auto& d : items->Items()) {
        const std::string slug = ModelPainter::Slug(d->Name);
        // The item's own model is preferred and the held one is the fallback. An item with neither
        // is skipped.
        for (const std::string& name : {"item-" + slug, "held-" + slug})
            if (library.Has(name) && library.Get(name)) {
                jobs.push_back({d->Icon, name});
                break;
            }
    }
    if (jobs.empty()) return true;
    unsigned vs = Compile(GL_VERTEX_SHADER, kVertex, error);
    unsigned fs = vs ? Compile(GL_FRAGMENT_SHADER, kFragment, error) : 0;
    // `fs` is 0 when either shader failed, as the second is not tried without the first.
    if (!fs) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // The linked program keeps what it needs; the shaders are only marked for deletion while
    // attached.
    glDeleteShader(vs);
    glDeleteShader(fs);

    // Rounds up to whole rows: 9 pictures give (9 + 7) / 8 = 2 rows.
    const int columns = 8, rows = (static_cast<int>(jobs.size()) + columns - 1) / columns;
    const int width = columns * kCell, height = rows * kCell;
    // Kept so that the caller's framebuffer and viewport can be put back at the end.
    GLint oldFbo = 0, oldViewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFbo);
    glGetIntegerv(GL_VIEWPORT, oldViewport);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, which are never made here, and without them
    // the texture would not be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    unsigned fbo = 0, depth = 0, vao = 0, vbo = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // One depth buffer covers the whole atlas. The cells do not overlap, so clearing it once
    // serves all of them.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Without blending, colour and alpha land in the texture as the shader gives them; without
    // culling, the winding of a model's triangles does not matter.
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    float turn[9];
    Turn(turn);
    glUniformMatrix3fv(glGetUniformLocation(program_, "uTurn"), 1, GL_FALSE, turn);
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Position, normal and colour, three floats each: a stride of 36 bytes with offsets 0, 12 and
    // 24. The order must match the shader's locations and the insert below.
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(static_cast<unsigned>(i));
        glVertexAttribPointer(static_cast<unsigned>(i), 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float),
                              reinterpret_cast<void*>(static_cast<std::uintptr_t>(i * 3) * sizeof(float)));
    }
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const models::ModelMesh mesh =
            models::BuildMesh(*library.Get(jobs[j].model), models::SeedOf(jobs[j].model));
        std::vector<float> corners;
        corners.reserve(mesh.indices.size() * 9);
        // Indices are unrolled into full corners, as the draw call uses no index buffer. 36
        // indices become 324 floats.
        for (std::uint32_t k : mesh.indices) {
            const auto& p = mesh.positions[k];
            const auto& n = mesh.normals[k];
            const auto& c = mesh.colors[k];
            corners.insert(corners.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b});
        }
        // The model fills its cell whatever its size, centred on its bounds.
        const engine::Vec3 mid = (mesh.low + mesh.high) * 0.5f;
        const float extent = std::max(0.001f, engine::Vec3::Distance(mesh.low, mesh.high) * 0.5f);
        // `extent` is half the diagonal of the bounds, so no turn can push a corner past 0.92 of
        // the cell's half width. A half diagonal of 2 gives a scale of 0.46. The floor above keeps
        // an empty or point-like model from dividing by zero.
        const float scale = 0.92f / extent;
        float shift[3] = {0, 0, 0};
        for (int r = 0; r < 3; ++r)
            shift[r] = -(turn[r] * mid.x + turn[3 + r] * mid.y + turn[6 + r] * mid.z) * scale;
        glUniform3fv(glGetUniformLocation(program_, "uShift"), 1, shift);
        glUniform1f(glGetUniformLocation(program_, "uScale"), scale);
        const int col = static_cast<int>(j) % columns, row = static_cast<int>(j) / columns;
        // Confines the drawing to this cell: job 10 goes to column 2, row 1.
        glViewport(col * kCell, row * kCell, kCell, kCell);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size() / 9));
        // The texture's first row is the cell's bottom: the picture's top is at the higher row.
        PictureBook::AtlasCell cell;
        cell.texture = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture_));
        // The top left corner, with v the larger. In an atlas of two rows, row 0 runs from v 0.5
        // at the top to 0 at the bottom.
        cell.uv0 = {static_cast<float>(col * kCell) / static_cast<float>(width),
                    static_cast<float>((row + 1) * kCell) / static_cast<float>(height)};
        cell.uv1 = {static_cast<float>((col + 1) * kCell) / static_cast<float>(width),
                    static_cast<float>(row * kCell) / static_cast<float>(height)};
        // Keyed by icon number, so when two items share one, the later item's picture is the one
        // found.
        book.atlas[jobs[j].icon] = cell;
        models_[jobs[j].icon] = jobs[j].model;
    }
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteRenderbuffers(1, &depth);
    // The texture outlives the framebuffer it was drawn through; only the helper objects are
    // deleted.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(oldFbo));
    glDeleteFramebuffers(1, &fbo);
    glViewport(oldViewport[0], oldViewport[1], oldViewport[2], oldViewport[3]);
    glUseProgram(0);
    return true;
}

}  // namespace castaway::window
