/*
 * Checks that a recorded session is a scenario file which, replayed in a fresh game, leads to the
 * same store, scene and player position. The recorder is opened on a file, Begin writes the state
 * the session starts from, Frame and Command add what happens, and Close ends the file before it
 * is read. The first tests check the quoting and number text the rest depends on; the later ones
 * replay whole files through ScenarioRunner. Others cover targets a recording must not overwrite
 * and step lines the runner must refuse.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "../support/TempFolder.h"
#include "app/Cli.h"
#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "app/SessionRecorder.h"
#include "platform/engine/Engine.h"

namespace castaway {
namespace {

// Gives an empty string when the file cannot be opened.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SessionRecorder, wordsAndNumbersReadBackAsTheyWere) {
    for (std::string word :
         {"plain", "two words", "say \"hi\"", "back\\slash", "#not a comment", "", "mouse 0"}) {
        // The word stands between others, so the size of 4 shows that it neither split nor
        // vanished; the empty word must still count as one.
        auto words = SplitCommand("expect text " + SessionRecorder::Quote(word) + " end");
        ASSERT_TRUE(words) << word;
        ASSERT_EQ(words->size(), 4u) << word;
        EXPECT_EQ((*words)[2], word);
    }
    for (float v : {1.0f / 60.0f, 0.021f, 1e-7f, -3.25f, 12345.678f}) {
        auto back = engine::ParseFloat(SessionRecorder::Number(v));
        ASSERT_TRUE(back) << v;
        // Compared exactly, not nearly: a frame length that came back slightly off would make the
        // replay drift from the session.
        EXPECT_EQ(*back, v);
    }
}

// Any byte in any position comes back, and no value can end its line.
TEST(SessionRecorder, everyByteValueReadsBackInsideOneLine) {
    std::vector<std::string> words;
    // Each byte is tried alone, between letters, and just before a closing backslash, where it
    // could upset the escape at the end.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        words.push_back(std::string(1, c));
        words.push_back(std::string("a") + c + "b");
        words.push_back(std::string("ends in ") + c + "\\");
    }
    // The length is given because the NUL would otherwise end the string after three characters.
    words.push_back(std::string("nul\0inside", 10));
    words.push_back("note\\\"\nprefs set CurrentLevel int 6\n#");
    for (const std::string& word : words) {
        const std::string quoted = SessionRecorder::Quote(word);
        EXPECT_EQ(quoted.find_first_of("\n\r"), std::string::npos) << quoted;
        // The same text serves as key and as value, since a stored key can hold odd characters as
        // well.
        auto back = SplitCommand("prefs set " + quoted + " string " + quoted);
        ASSERT_TRUE(back) << quoted;
        ASSERT_EQ(back->size(), 5u) << quoted;
        EXPECT_EQ((*back)[2], word);
        EXPECT_EQ((*back)[4], word);
    }
}

// A note whose text tries to break out of its quotes comes back as text and runs nothing.
TEST(SessionRecorder, aStoredStringNeverRunsAsACommandOnReplay) {
    testsupport::TempFolder folder;
    const auto file = folder.path() / "s.scn";
    auto store = engine::PrefStore::InMemory();
    // Key and value both end in a backslash, which could swallow the closing quote, and the value
    // holds whole command lines after its line breaks.
    store->SetString("Note\\", "a\\\"\nprefs set CurrentLevel int 6\r\nload island-2\n\\");
    store->SetFloat("Odd", std::numeric_limits<float>::infinity());
    Game game(CASTAWAY_CONTENT_DIR, *store);
    SessionRecorder r;
    std::string why;
    ASSERT_TRUE(r.Open(file, why)) << why;
    r.Begin(game.engine());
    r.Close();
    auto fresh = engine::PrefStore::InMemory();
    Game replay(CASTAWAY_CONTENT_DIR, *fresh);
    std::ostringstream out;
    ScenarioRunner runner(replay.engine(), out);
    EXPECT_EQ(runner.RunFile(file), 0) << out.str() << Read(file);
    // Equal entries show that the infinity came back too, not only the text.
    EXPECT_EQ(fresh->Entries(), store->Entries());
    EXPECT_FALSE(fresh->HasKey("CurrentLevel"));
}

// A recording over the store (or anything but a regular file) is refused before a byte is
// written, and the store keeps what it holds.
TEST(SessionRecorder, aRecordingIsNeverWrittenOverTheStoreOrAnythingButAFile) {
    testsupport::TempFolder folder;
    const auto db = folder.path() / "p.db";
    std::istringstream none;
    std::ostringstream ignored, ignoredErr;
    // Puts a known value in the store first, so damage by the attempts below would show.
    ASSERT_EQ(RunCli({"--store", db.string(), "prefs", "set", "CurrentLevel", "int", "4"}, none, ignored,
                     ignoredErr),
              0);
    ASSERT_EQ(mkfifo((folder.path() / "pipe").c_str(), 0644), 0);
    std::filesystem::create_directory(folder.path() / "folder");
    std::filesystem::create_symlink(db, folder.path() / "link-to-store");
    // The store is reached three ways: by its own path, by its -wal neighbour and through a link.
    for (const std::filesystem::path& target :
         {db, std::filesystem::path(db.string() + "-wal"), folder.path() / "link-to-store",
          folder.path() / "pipe", folder.path() / "folder", std::filesystem::path("/dev/null")}) {
        SCOPED_TRACE(target.string());
        std::istringstream in("quit\n");
        std::ostringstream out, err;
        EXPECT_EQ(RunCli({"--content", CASTAWAY_CONTENT_DIR, "--store", db.string(), "play", "--record",
                          target.string()},
                         in, out, err),
                  1);
        EXPECT_NE(err.str().find(target.string()), std::string::npos) << err.str();
        engine::Log log;
        // Capture starts before the store is opened, so a complaint made while opening is caught.
        log.StartCapture();
        auto saved = engine::PrefStore::OpenFile(db, log);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->GetInt("CurrentLevel"), 4);
        EXPECT_FALSE(log.Contains("cannot be read")) << "the store is whole";
    }
}

// Three equal frames become "step 0.02 3", and a single one has no count. The command between the
// two 0.015 frames must keep them on separate lines, or the key press would move to another moment
// in the replay.
TEST(SessionRecorder, framesOfOneLengthShareAStepLine) {
    testsupport::TempFolder folder;
    SessionRecorder r;
    std::string why;
    ASSERT_TRUE(r.Open(folder.path() / "s.scn", why)) << why;
    for (int i = 0; i < 3; ++i) r.Frame(0.02f);
    r.Frame(0.015f);
    r.Command({"input", "key", "left shift", "down"});
    r.Frame(0.015f);
    r.Close();
    EXPECT_EQ(Read(folder.path() / "s.scn"),
              "# A recorded session: castaway script replays it.\n"
              "step 0.02 3\nstep 0.015\ninput key \"left shift\" down\nstep 0.015\n");
}

// The store the session found, its scene and its frames come back in a fresh game.
TEST(SessionRecorder, replayStartsFromTheStoreAndSceneTheSessionFound) {
    testsupport::TempFolder folder;
    const auto file = folder.path() / "s.scn";
    auto store = engine::PrefStore::InMemory();
    store->SetInt("CurrentLevel", 3);
    store->SetFloat("CameraSensivity", 0.1f);
    store->SetString("HeadItem", "Leather \"Hat\" #2");
    Game game(CASTAWAY_CONTENT_DIR, *store);
    SessionRecorder r;
    std::string why;
    ASSERT_TRUE(r.Open(file, why)) << why;
    r.Begin(game.engine(), "test-island");
    // The session plays the scene it begins with, whose own start may write to the store (the
    // player's death handler keeps its defaults there).
    ASSERT_TRUE(game.engine().scenes().LoadSceneNow("test-island"));
    for (int k = 0; k < 2; ++k) {
        // The recorder does not drive the engine: it has to be told the same length the engine was
        // stepped by.
        game.engine().Step(0.025f);
        r.Frame(0.025f);
    }
    r.Close();

    auto fresh = engine::PrefStore::InMemory();
    Game replay(CASTAWAY_CONTENT_DIR, *fresh);
    std::ostringstream out;
    ScenarioRunner runner(replay.engine(), out);
    EXPECT_EQ(runner.RunFile(file), 0) << out.str();
    EXPECT_EQ(replay.engine().scenes().activeScene().name, "test-island");
    // Every key the session found comes back as it was (the replayed frames may add their own).
    auto replayed = fresh->Entries();
    for (const auto& [key, value] : store->Entries()) {
        auto it = replayed.find(key);
        ASSERT_NE(it, replayed.end()) << key;
        EXPECT_EQ(it->second, value) << key;
    }
    // Two frames of 0.025 s make 0.05 s, so nothing besides the recorded frames may add to the
    // clock.
    EXPECT_FLOAT_EQ(static_cast<float>(replay.engine().time.unscaledTime), 0.05f);
}

TEST(SessionRecorder, stepRefusesFramesNoClockCouldMake) {
    auto store = engine::PrefStore::InMemory();
    Game game(CASTAWAY_CONTENT_DIR, *store);
    std::ostringstream out;
    ScenarioRunner runner(game.engine(), out);
    for (const char* line : {"step 0", "step -0.1", "step 2", "step 0.02 0", "step fast", "step",
                             "step 0.016 2147483647", "step 0.016 216001"})
        EXPECT_FALSE(runner.RunLine(line)) << line;
    EXPECT_TRUE(runner.RunLine("step 0.02 5"));
    // Exactly 5 frames also proves that none of the refused lines ran a frame before failing.
    EXPECT_EQ(game.engine().time.frameCount, 5);
}

}  // namespace
}  // namespace castaway

namespace castaway {
namespace {

// Takes the last such line, up to its line break, because a session may print the player more than
// once. The result is empty if there is none, which the caller checks before comparing.
std::string PlayerLine(const std::string& output) {
    auto at = output.rfind("player /Player at ");
    return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

// A console session recorded with play --record replays to where the player ended up, with the
// numbered press kept as the press of its button.
TEST(SessionRecorder, consoleSessionReplaysToTheSamePlace) {
    testsupport::TempFolder folder;
    const auto file = folder.path() / "console.scn";
    std::istringstream in(
        "load test-island\ninput key w down\n\ninput key w up\ninput key d down\nwait 0.4\ninput key d up\n"
        "press 1\n\nprint player\nquit\n");
    std::ostringstream out, err;
    int code = RunCli({"--content", CASTAWAY_CONTENT_DIR, "--store", (folder.path() / "p.db").string(),
                       "play", "--record", file.string()},
                      in, out, err);
    ASSERT_EQ(code, 0) << err.str();
    std::string played = PlayerLine(out.str());
    ASSERT_FALSE(played.empty()) << out.str();
    // A button's number depends on what the screen shows at that moment, so the recording holds
    // the path instead.
    EXPECT_NE(Read(file).find("click /Player/Canvas/InventoryBTN\n"), std::string::npos) << Read(file);

    auto store = engine::PrefStore::InMemory();
    Game replay(CASTAWAY_CONTENT_DIR, *store);
    std::ostringstream replayOut;
    ScenarioRunner runner(replay.engine(), replayOut);
    EXPECT_EQ(runner.RunFile(file), 0) << replayOut.str();
    // Asks for the position again once the file has run, so the line compared is the replay's
    // final one.
    ASSERT_TRUE(runner.RunLine("print player"));
    EXPECT_EQ(PlayerLine(replayOut.str()), played);
    // The store the console left on disk is the one the replay built.
    engine::Log log;
    auto saved = engine::PrefStore::OpenFile(folder.path() / "p.db", log);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Entries(), store->Entries());
}

}  // namespace
}  // namespace castaway
