/*
 * Loads misspelt scenes through a real Game and checks that the logged error pins the mistake down
 * to file, line, place and key. The fixture writes a one-object scene into a temporary content
 * folder, loads it and hands back the first error line, or an empty string after a good load. A
 * second test loads similar values with the right keys, so a refusal can be laid to the spelling.
 * The last test reads the game's own scenes instead and compares their format numbers with the one
 * the scene builder knows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "platform/engine/SceneBuilder.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The game's own component types read a scene of one object whose components start on line 2.
class ContentKeys : public ::testing::Test {
protected:
    // The load's error; empty when the scene loaded.
    std::string Load(const std::string& components) {
        folder.Write("scenes/build.json", R"({"scenes": ["bad"]})");
        folder.Write("scenes/bad.json",
                     "{\"objects\": [{\"name\": \"Thing\", \"components\": [\n" + components + "\n]}]}\n");
        auto store = engine::PrefStore::InMemory();
        castaway::Game game(folder.path(), *store);
        auto& engine = game.engine();
        // Capture has to be on before the load, or the error would go by unseen.
        engine.log.StartCapture();
        if (!engine.scenes().LoadBuildList() || engine.scenes().LoadSceneNow("bad")) return {};
        for (const auto& line : engine.log.Captured())
            if (line.level == engine::LogLevel::Error) return line.text;
        // A failed load that logged no error must not look like a good one, which gives the empty
        // string.
        return "(no error line)";
    }

    // Each test gets a new folder; within one test, later calls to Load overwrite the same
    // bad.json.
    testsupport::TempFolder folder{"castaway-content-keys"};
};

TEST_F(ContentKeys, aMisspeltNestedKeyIsRefusedNamingTheFileTheLineThePlaceAndTheKey) {
    struct Case {
        const char* what;
        std::string components;
        std::vector<std::string> says;
    };
    const Case cases[] = {
        {"a story page",
         R"({"type": "TyperWriter", "storyStrings": [
              {"name": "greeting", "story": ["Stop there."]},
              {"name": "asked", "stroy": ["Leave?"]}]})",
         {"bad.json:4: ", "TyperWriter.storyStrings[1]",
          R"(unknown key "stroy" of a story page (keys: name, story))"}},
        {"a sound clip",
         R"({"type": "NPCAttack",
             "fireSnd": {"name": "bow-release",
                         "lenght": 0.4}})",
         {"bad.json:4: ", "NPCAttack.fireSnd",
          R"(unknown key "lenght" of a sound clip (keys: name, length))"}},
        {"an animator state",
         R"({"type": "Animator", "states": [
              {"name": "Idle", "length": 1},
              {"name": "Walk",
               "loops": true}]})",
         {"bad.json:5: ", "Animator.states[1]", R"(unknown key "loops" of an animator state)"}},
        {"a track inside an animator state",
         R"({"type": "Animator", "states": [{"name": "Walk", "tracks": [
              {"target": "/Thing", "postion": [[0, 0, 0, 0]]}]}]})",
         {"bad.json:3: ", "Animator.states[0].tracks[0]", R"(unknown key "postion" of a track)"}},
        {"a popup entry",
         R"({"type": "GenericPopup", "popups": [{"popupName": "Saved",
             "heding": "/Thing"}]})",
         {"bad.json:3: ", "GenericPopup.popups[0]", R"(unknown key "heding" of a popup entry)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = Load(c.components);
        EXPECT_THAT(error, HasSubstr("Scene 'bad' couldn't be loaded: "));
        for (const auto& s : c.says) EXPECT_THAT(error, HasSubstr(s));
    }
}

TEST_F(ContentKeys, theSameNestedValuesWithTheirKeysRightLoad) {
    EXPECT_EQ(
        Load(R"({"type": "TyperWriter", "storyStrings": [{"name": "greeting", "story": ["Stop there."]}]},
                      {"type": "NPCAttack", "fireSnd": {"name": "bow-release", "length": 0.4}},
                      {"type": "Animator", "states": [{"name": "Walk", "loop": true,
                        "tracks": [{"target": "/Thing", "position": [[0, 0, 0, 0]]}]}]})"),
        "");
}

TEST_F(ContentKeys, everySceneOfTheGameSaysTheFormatItIsWrittenIn) {
    int scenes = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(CASTAWAY_CONTENT_DIR) / "scenes")) {
        // The build list lies among the scenes but is not one.
        if (entry.path().filename() == "build.json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        nlohmann::json doc;
        std::string error;
        ASSERT_TRUE(engine::SceneBuilder::ReadJsonFile(entry.path().string(), doc, error)) << error;
        // A scene without the key reads as 0 and is compared like the rest.
        EXPECT_EQ(doc.value("format", 0), engine::SceneBuilder::kSceneFormat);
        ++scenes;
    }
    // With no scene found the loop would pass without having checked anything.
    EXPECT_GT(scenes, 0);
}

}  // namespace
