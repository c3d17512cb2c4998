/*
 * Checks model files from reading to posed triangles: the shipped models are fetched through the
 * library and built with BuildMesh, broken ones are written to a temporary folder to see what the
 * library says of them, and a two-joint figure is read from JSON, built and posed. Meshes are
 * compared vertex by vertex at the same index, so the tests rely on building and posing keeping
 * the vertex order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/models/FigurePose.h"
#include "platform/models/ModelLibrary.h"
#include "platform/models/ModelMesh.h"

namespace {

namespace fs = std::filesystem;

// Equality is exact, with no tolerance, since one seed must give the very same numbers. Sizes are
// compared first so that the loop can index both meshes; colors is read at the position's index,
// which needs one colour for each position.
bool SameMesh(const models::ModelMesh& a, const models::ModelMesh& b) {
    if (a.positions.size() != b.positions.size() || a.indices != b.indices) return false;
    for (std::size_t i = 0; i < a.positions.size(); ++i)
        if (!(a.positions[i] == b.positions[i]) || !(a.colors[i] == b.colors[i])) return false;
    return true;
}

// Every model the game ships loads, builds into triangles, and looks the same for a seed and
// different for another: two palms never look alike, one palm always looks itself.
TEST(ModelMesh, everyShippedModelBuildsTheSameForASeedAndDiffersForAnother) {
    engine::Engine e{engine::EngineOptions{.contentDir = CASTAWAY_CONTENT_DIR}};
    auto& library = models::ModelLibrary::Of(e);
    int seen = 0;
    for (const auto& file : fs::directory_iterator(fs::path(CASTAWAY_CONTENT_DIR) / "models")) {
        // The library is asked by file name without folder or extension, so "models/palm.json"
        // would be asked for as "palm".
        const std::string name = file.path().stem().string();
        std::string why;
        const models::Model* model = library.Get(name, &why);
        ASSERT_NE(model, nullptr) << why;
        // Seed 11 is used twice for the sameness check and seed 12 once for the difference.
        const models::ModelMesh one = models::BuildMesh(*model, 11), same = models::BuildMesh(*model, 11),
                                other = models::BuildMesh(*model, 12);
        EXPECT_GT(one.triangles(), 0u) << name;
        EXPECT_TRUE(SameMesh(one, same)) << name << " built twice from one seed differs";
        // A model with one fixed scale and no tint, lean or turn gives the seed nothing to change,
        // so only models with at least one of these are expected to differ.
        const bool varies = model->vary.scaleMin != model->vary.scaleMax || model->vary.tint > 0 ||
                            model->vary.lean > 0 || model->vary.turn > 0;
        if (varies) {
            EXPECT_FALSE(SameMesh(one, other)) << name << " looks the same for another seed";
        }
        ++seen;
    }
    // An empty folder would run the loop zero times and check nothing, so at least one model must
    // have been seen.
    EXPECT_GT(seen, 0);
}

// A bad model is refused with its file, where in it and why.
TEST(ModelMesh, aBadModelFileIsRefusedWithFilePositionAndReason) {
    // The process id in the folder's name keeps test processes that run at the same time out of
    // each other's files.
    const fs::path dir = fs::temp_directory_path() / ("castaway-models-" + std::to_string(::getpid()));
    fs::create_directories(dir / "models");
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {R"({"format": 1, "parts": [{"shape": "box", "color": "#ff0000"}, {"shape": "blob", "color": "#00ff00"}]})",
         "bad.json: /parts/1/shape: unknown shape \"blob\""},
        {R"({"format": 1, "parts": [{"shape": "box", "color": "red"}]})",
         "bad.json: /parts/0/color: must be a colour written \"#rrggbb\""},
        {R"({"format": 1, "parts": [{"shape": "box", "color": "#ffffff", "size": [1, 2]}]})",
         "bad.json: /parts/0/size: must be a list of 3 numbers"},
        {R"({"format": 1, "parts": [{"shape": "box", "color": "#ffffff", "joint": "arm"}]})",
         "bad.json: /parts/0/joint: no joint \"arm\""},
        {R"({"format": 2, "parts": []})", "bad.json: /format: this game reads model format 1"},
        {R"({"format": 1, "parts": [{"shape": "sphere", "color": "#ffffff", "segments": 48, "repeat": 64}]})",
         "bad.json: /parts/0: the model would have more than"},
        {R"({"format": 1, "parts": [{"shape": "box", "color": "#ffffff", "colour": "#ffffff"}]})",
         "bad.json: /parts/0/colour: unknown key \"colour\""},
        {"{\"format\": 1,\n \"parts\": [}", "bad.json:2:"},
    };
    for (const Case& c : cases) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the engine below reads it.
        std::ofstream(dir / "models" / "bad.json", std::ios::trunc) << c.text;
        engine::Engine e{engine::EngineOptions{.contentDir = dir}};
        e.log.enabled = false;
        std::string why;
        EXPECT_EQ(models::ModelLibrary::Of(e).Get("bad", &why), nullptr) << c.text;
        // Looks for a part of the message only, so wording after it, such as the triangle limit,
        // can change without breaking the case.
        EXPECT_NE(why.find(c.says), std::string::npos) << "said: " << why;
        EXPECT_NE(why.find("model \"bad\""), std::string::npos) << why;
    }
    fs::remove_all(dir);
}

// Posing turns what hangs on a joint about its pivot and leaves the rest where it was.
TEST(ModelMesh, posingTurnsOnlyWhatHangsOnTheJoint) {
    // The order of the joints matters below: hips is joint 0 and arm.r is joint 1 in the mesh's
    // joints list.
    const nlohmann::json doc = nlohmann::json::parse(R"({"format": 1,
        "joints": [{"name": "hips"}, {"name": "arm.r", "parent": "hips", "at": [0.3, 1.5, 0]}],
        "parts": [{"shape": "box", "size": [0.4, 0.6, 0.3], "at": [0, 1.2, 0], "color": "#aa8866", "joint": "hips"},
                  {"shape": "box", "size": [0.1, 0.6, 0.1], "at": [0.3, 1.2, 0], "color": "#aa8866", "joint": "arm.r"}]})");
    models::Model model;
    std::string why;
    ASSERT_TRUE(models::Model::Read("figure.json", doc, model, why)) << why;
    const models::ModelMesh rest = models::BuildMesh(model, 1);
    models::ModelMesh posed;
    models::PoseMesh(model, rest, models::PoseFigure(model, models::Motion::Attack, 0.3f), posed);
    // Starts far below any vertex, so the first arm vertex always replaces it.
    float restArmTop = -1e9f, posedArmTop = -1e9f;
    for (std::size_t v = 0; v < rest.positions.size(); ++v) {
        if (rest.joints[v] == 0) {
            EXPECT_EQ(rest.positions[v], posed.positions[v]);
        }
        if (rest.joints[v] == 1) {
            restArmTop = std::max(restArmTop, rest.positions[v].y);
            posedArmTop = std::max(posedArmTop, posed.positions[v].y);
        }
    }
    EXPECT_GT(posedArmTop, restArmTop + 0.2f) << "the striking arm is raised";
}

}  // namespace
