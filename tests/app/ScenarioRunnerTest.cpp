/*
 * Tests the scenario language from the splitting of a line into words up to the command line that
 * runs scenario files and the play console. The fixture builds a small content folder with one
 * working scene and two damaged ones, and its Run helper plays a script in a new game and returns
 * what the runner printed. Many tests pair a failure count with the text of the messages, so both
 * the verdict and the reason are held fixed. Tests of player-level commands use the game's own
 * content instead, as the small scene has no player.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/Cli.h"
#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A small content folder: one menu-like scene built only from engine widgets, and a broken one.
class ScenarioFixture : public ::testing::Test {
protected:
    // The scene "first" holds one of each thing the scripts touch: a text, a button that switches
    // its own panel off, a slider limited to 1 to 60, and a button that starts inactive. The
    // messages quote its paths, so renaming an object here breaks expectations further down.
    void SetUp() override {
        Write("scenes/build.json", R"({"scenes": ["first", "broken", "typo"]})");
        Write("scenes/first.json", R"({"objects": [
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Panel", "children": [
              {"name": "Title", "components": [{"type": "Text", "text": "Hello there"}]},
              {"name": "CloseBTN", "components": [{"type": "Button",
                 "onClick": [{"target": "/Canvas/Panel", "component": "Object", "op": "SwitchOn", "args": [false]}]}],
               "children": [{"name": "Label", "components": [{"type": "Text", "text": "Close"}]}]},
              {"name": "Age", "components": [{"type": "Slider", "minValue": 1, "maxValue": 60}]}
            ]},
            {"name": "Hidden", "active": false, "components": [{"type": "Button"}]}
          ]}
        ]})");
        // The doubled comma is on the second line of the file, which is where the load error must
        // point.
        Write("scenes/broken.json", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}");
        // This one is valid JSON, so it gets past the parser and fails on the component type.
        Write("scenes/typo.json", R"({"objects": [{"name": "A", "components": [{"type": "Txet"}]}]})");
    }
    void Write(const std::string& rel, const std::string& text) { folder.Write(rel, text); }

    // Runs the lines as one scenario file; returns the runner's output.
    std::string Run(const std::string& script, int* failures = nullptr) {
        Write("test.scn", script);
        // Each run has its own store and game; just the content folder is shared between runs of
        // one test.
        auto store = engine::PrefStore::InMemory();
        castaway::Game game(dir, *store);
        std::ostringstream out;
        castaway::ScenarioRunner runner(game.engine(), out);
        int f = runner.RunFile(dir / "test.scn");
        // The count is optional, for callers that want the output alone.
        if (failures) *failures = f;
        return out.str();
    }

    testsupport::TempFolder folder{"castaway-scenario"};
    // Initialised from `folder`, so it must stay declared after it: members are built in order of
    // declaration.
    fs::path dir = folder.path();
};

// A line without words gives an empty list, while an unclosed quote gives no value, so the two can
// be told apart.
TEST(SplitCommand, wordsQuotesEscapesAndComments) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // Inside quotes, \" is a quote and \x with two hex digits is that byte: "a\x0Ab\x22\x00"
    // becomes a, newline, b, quote, NUL. Unknown or short escapes such as \q and \x4 stay as
    // typed. The # starts a comment outside quotes only. The expected string with the NUL needs
    // its length of 5 spelled out, or it would end before that byte.
    const Case cases[] = {
        {"click /Canvas/A", {"click", "/Canvas/A"}},
        {"  expect text /T \"0 %\"  ", {"expect", "text", "/T", "0 %"}},
        {"expect text /T \"say \\\"hi\\\"\"", {"expect", "text", "/T", "say \"hi\""}},
        {"expect text /T \"\"", {"expect", "text", "/T", ""}},
        {"expect text /T \"a\\x0Ab\\x22\\x00\"", {"expect", "text", "/T", std::string("a\nb\"\0", 5)}},
        {"expect text /T \"\\q \\x4\"", {"expect", "text", "/T", "\\q \\x4"}},
        {"wait 2 # two seconds", {"wait", "2"}},
        {"expect text /T \"# not a comment\"", {"expect", "text", "/T", "# not a comment"}},
        {"# only a comment", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        auto got = castaway::SplitCommand(c.line);
        // Stops here without a value, as the next line dereferences it.
        ASSERT_TRUE(got.has_value()) << c.line;
        EXPECT_EQ(*got, c.words) << c.line;
    }
    EXPECT_FALSE(castaway::SplitCommand("expect text /T \"open").has_value());
}

TEST_F(ScenarioFixture, passingScenarioReportsNothing) {
    // Starts at -1 so that a 0 afterwards must have come from the run.
    int failures = -1;
    // Some lines lean on the scene's rules. Setting the slider to 99 must read back as 60, its
    // maximum. The button's text is found on its child Label. The click switches off Panel alone,
    // yet Title under it must count as inactive too.
    std::string out = Run(R"(
load first
expect scene first
expect text /Canvas/Panel/Title "Hello there"
expect text /Canvas/Panel/CloseBTN "Close"
expect active /Canvas/Hidden false
set /Canvas/Panel/Age Slider value 99
expect field /Canvas/Panel/Age Slider value 60
prefs set PlayerAge int 15
prefs set Name string "Jo Smith"
expect prefs PlayerAge 15
expect prefs Name "Jo Smith"
prefs delete PlayerAge
expect absent PlayerAge
click /Canvas/Panel/CloseBTN
expect active /Canvas/Panel false
expect active /Canvas/Panel/Title false
expect log "Scene 'first' loaded"
)",
                          &failures);
    EXPECT_EQ(failures, 0) << out;
    // A passing run prints nothing.
    EXPECT_EQ(out, "");
}

TEST_F(ScenarioFixture, eachFailureNamesFileAndLine) {
    int failures = 0;
    std::string out =
        Run("load first\n"
            "expect text /Canvas/Panel/Title \"Goodbye\"\n"
            "jump high\n"
            "click /Canvas/Hidden\n"
            "expect prefs Missing 1\n"
            "expect scene other\n"
            "click /Canvas/Nowhere\n"
            "wait soon\n"
            "expect text /Canvas/Panel/Title \"unclosed\n",
            &failures);
    EXPECT_EQ(failures, 8) << out;
    std::string file = (dir / "test.scn").string();
    for (const char* expected :
         {":2: expected /Canvas/Panel/Title to read \"Goodbye\", found \"Hello there\"",
          ":3: unknown command \"jump\"", ":4: /Canvas/Hidden is not visible",
          ":5: expected Missing = 1, but it is absent", ":6: expected scene other, found first",
          ":7: no object at /Canvas/Nowhere", ":8: wait takes a number of seconds",
          ":9: a double quote is not closed"})
        EXPECT_NE(out.find(file + expected), std::string::npos) << expected << "\n" << out;
}

TEST_F(ScenarioFixture, waitUntilLetsTimePassTillAnObjectShowsOrGoesAndFailsPastItsLimit) {
    int failures = 0;
    std::string out =
        Run("load first\n"
            "wait until /Canvas/Panel shown\n"
            "click /Canvas/Panel/CloseBTN\n"
            "wait until /Canvas/Panel gone 5\n"
            "wait until /Canvas/Nowhere gone\n"
            "wait until /Canvas/Hidden shown 2.5\n"
            "wait until /Canvas/Panel visible\n"
            "wait until /Canvas/Panel gone 4000\n",
            &failures);
    EXPECT_EQ(failures, 3) << out;
    std::string file = (dir / "test.scn").string();
    for (const char* expected :
         {"wait until: /Canvas/Panel shown after 0.00 s", "wait until: /Canvas/Panel gone after",
          "wait until: /Canvas/Nowhere gone after 0.00 s", ":6: /Canvas/Hidden was not shown within 2.50 s",
          ":7: usage: wait until PATH shown|gone [SECONDS]", ":8: wait until takes at most"})
        EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
    EXPECT_NE(out.find(file + ":6:"), std::string::npos);
}

// A load that fails must leave the scene before it in place: both `expect scene first` lines pass,
// so the two failures are the loads themselves.
TEST_F(ScenarioFixture, damagedScenesNameTheFileAndTheProblem) {
    int failures = 0;
    std::string out =
        Run("load first\nload broken\nexpect scene first\nload typo\nexpect scene first\n", &failures);
    EXPECT_EQ(failures, 2) << out;
    EXPECT_NE(out.find("broken.json:2:"), std::string::npos) << out;
    EXPECT_NE(out.find("typo.json"), std::string::npos) << out;
    EXPECT_NE(out.find("unknown component type \"Txet\""), std::string::npos) << out;
}

TEST_F(ScenarioFixture, scriptCommandExitsNonZeroOnFailureAndCountsFiles) {
    Write("good.scn", "load first\nexpect scene first\n");
    Write("bad.scn", "load first\nexpect scene nowhere\n");
    std::istringstream in;
    std::ostringstream out, err;
    int code =
        castaway::RunCli({"--content", dir.string(), "script", (dir / "good.scn").string()}, in, out, err);
    EXPECT_EQ(code, 0) << out.str() << err.str();
    EXPECT_NE(out.str().find("scenarios: 1 passed, 0 failed"), std::string::npos) << out.str();

    std::ostringstream out2, err2;
    // One bad file makes the exit code 1, but the good one is still run and counted.
    code = castaway::RunCli(
        {"--content", dir.string(), "script", (dir / "good.scn").string(), (dir / "bad.scn").string()}, in,
        out2, err2);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out2.str().find("bad.scn:2: expected scene nowhere"), std::string::npos) << out2.str();
    EXPECT_NE(out2.str().find("scenarios: 1 passed, 1 failed"), std::string::npos) << out2.str();
}

TEST_F(ScenarioFixture, outOfBoundsAndNonNumbersAreRefusedSayingWhy) {
    struct Case {
        const char* line;
        const char* says;
    };
    // Covers too large, infinite, NaN and negative numbers. NaN needs a case of its own because it
    // compares false with both ends of a range, so a test for "below or above" would let it in.
    const Case cases[] = {
        {"wait 71582789", "from 0 to 3600"},
        {"wait inf", "from 0 to 3600"},
        {"wait nan", "from 0 to 3600"},
        {"wait -1", "from 0 to 3600"},
        {"frames 2147483647", "from 0 to 216000"},
        {"set /Canvas/Panel/Age Slider value nan", "nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        int failures = 0;
        std::string out = Run(std::string("load first\n") + c.line + "\n", &failures);
        EXPECT_EQ(failures, 1) << out;
        EXPECT_NE(out.find("test.scn:2: "), std::string::npos) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
    }
}

// A scenario that checks nothing must not count as passed, or a wrong path or an emptied file
// would go unnoticed.
TEST_F(ScenarioFixture, aFolderADeviceOrAFileWithoutCommandsIsNoPassedScenario) {
    Write("empty.scn", "");
    Write("comments.scn", "# nothing here\n\n");
    fs::create_directories(dir / "folder.scn");
    for (const fs::path& file : {dir / "empty.scn", dir / "comments.scn", dir / "folder.scn",
                                 fs::path("/dev/null"), dir / "missing.scn"}) {
        SCOPED_TRACE(file.string());
        std::istringstream in;
        std::ostringstream out, err;
        int code = castaway::RunCli({"--content", dir.string(), "script", file.string()}, in, out, err);
        EXPECT_EQ(code, 1) << out.str();
        EXPECT_NE(out.str().find("scenarios: 0 passed, 1 failed"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find(file.string() + ":0: "), std::string::npos) << out.str();
    }
}

// A comparison with NaN is false, so a check that just asks whether the distance is too large
// would accept this position. Run is no help here, since it makes its own game and the test has to
// move the object from code before the script starts.
TEST_F(ScenarioFixture, aPositionThatIsNotANumberNeverMatches) {
    Write("test.scn", "expect position /Canvas 0 0 0 1000\n");
    auto store = engine::PrefStore::InMemory();
    castaway::Game game(dir, *store);
    ASSERT_TRUE(game.engine().scenes().LoadSceneNow("first"));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    game.engine().FindByPath("/Canvas")->SetPosition({nan, 0, 0});
    std::ostringstream out;
    castaway::ScenarioRunner runner(game.engine(), out);
    EXPECT_EQ(runner.RunFile(dir / "test.scn"), 1) << out.str();
}

// The game's own content: the player-level commands refuse what no player could do.
TEST(ScenarioCommands, unknownItemsCollectionsAndNonNumbersFailSayingWhat) {
    struct Case {
        const char* scene;
        const char* line;
        const char* says;
    };
    // The misspelt item with a count of 0 matters most: there are indeed none of it, so without a
    // check of the name the line would pass. The 1e30 cases are finite numbers and so get past a
    // test for NaN and infinity; they must fail on distance.
    const Case cases[] = {
        {"inventory-test", "inventory add Stonne 2", "no item named \"Stonne\""},
        {"inventory-test", "inventory add Stone 2 Backpak", "no collection named \"Backpak\""},
        {"inventory-test", "expect count Stonne 0", "no item named \"Stonne\""},
        {"inventory-test", "teleport nan 0 0", "teleport"},
        {"inventory-test", "look inf 0", "look"},
        {"inventory-test", "input axis Horizontal nan", "nan"},
        {"inventory-test", "input key spcae down", "no key \"spcae\""},
        {"inventory-test", "input key \"left shfit\" up", "no key \"left shfit\""},
        {"inventory-test", "input axis Horizonal 1", "no input axis \"Horizonal\""},
        {"crafting-test", "build Floors Floor nan 0 0 0", "nan"},
        {"inventory-test", "inventory add Wood -5", "a count of at least 1"},
        {"inventory-test", "inventory add Wood 0", "a count of at least 1"},
        {"inventory-test", "teleport 1e30 0 1e30", "within a million metres"},
        {"crafting-test", "build Floors Floor 1e30 0 1e30 0", "within a million metres"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        testsupport::TempFolder folder{"castaway-scenario"};
        folder.Write("test.scn", std::string("load ") + c.scene + "\nframes 1\n" + c.line + "\n");
        auto store = engine::PrefStore::InMemory();
        castaway::Game game(CASTAWAY_CONTENT_DIR, *store);
        std::ostringstream out;
        castaway::ScenarioRunner runner(game.engine(), out);
        EXPECT_EQ(runner.RunFile(folder.path() / "test.scn"), 1) << out.str();
        EXPECT_NE(out.str().find(":3: "), std::string::npos) << out.str();
        EXPECT_NE(out.str().find(c.says), std::string::npos) << out.str();
    }
}

TEST_F(ScenarioFixture, prefsCommandWorksOnTheChosenStore) {
    // The "data" folder is not made by this test, so the first command has to create it.
    std::string store = (dir / "data" / "prefs.db").string();
    // Each call opens the store anew, so a value can reach the next command only through the file.
    // The --store option goes in front of the command's own words.
    auto cli = [&](std::vector<std::string> args, std::string* output = nullptr) {
        args.insert(args.begin(), {"--store", store});
        std::istringstream in;
        std::ostringstream out, err;
        int code = castaway::RunCli(args, in, out, err);
        if (output) *output = out.str() + err.str();
        return code;
    };
    std::string out;
    EXPECT_EQ(cli({"prefs", "set", "CurrentLevel", "int", "4"}), 0);
    EXPECT_EQ(cli({"prefs", "set", "CameraSensivity", "float", "2.5"}), 0);
    EXPECT_EQ(cli({"prefs", "set", "HeadItem", "string", "Leather Hat"}), 0);
    // A value that does not fit its type is a usage error, code 2, and the get that follows shows
    // the stored 4 untouched.
    EXPECT_EQ(cli({"prefs", "set", "CurrentLevel", "int", "four"}, &out), 2);
    EXPECT_EQ(cli({"prefs", "get", "CurrentLevel"}, &out), 0);
    EXPECT_EQ(out, "4\n");
    EXPECT_EQ(cli({"prefs", "dump"}, &out), 0);
    // The dump is sorted by key, not by when a key was set: CurrentLevel was written first but
    // comes second.
    EXPECT_EQ(out, "CameraSensivity\tfloat\t2.5\nCurrentLevel\tint\t4\nHeadItem\tstring\tLeather Hat\n");
    EXPECT_EQ(cli({"prefs", "reset"}), 0);
    // A missing key is an ordinary failure, code 1, unlike the 2 for a wrong command.
    EXPECT_EQ(cli({"prefs", "get", "CurrentLevel"}, &out), 1);
    EXPECT_NE(out.find("CurrentLevel is absent"), std::string::npos);
}

TEST_F(ScenarioFixture, playStopsCleanlyWhenTheFirstSceneIsDamaged) {
    // Replaces the fixture's build list so that the damaged scene comes first, which is the one
    // play starts with.
    Write("scenes/build.json", R"({"scenes": ["typo", "first"]})");
    std::istringstream in("quit\n");
    std::ostringstream out, err;
    int code = castaway::RunCli({"--content", dir.string(), "--store", (dir / "p.db").string(), "play"}, in,
                                out, err);
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.str().find("unknown component type \"Txet\""), std::string::npos) << err.str();
}

// The message must name the folder that is missing, rather than some later trouble that follows
// from it.
TEST_F(ScenarioFixture, aMissingContentFolderIsTheReasonGivenWhenTheGameCannotStart) {
    std::istringstream in("quit\n");
    std::ostringstream out, err;
    const std::string missing = (dir / "no-such-content").string();
    int code =
        castaway::RunCli({"--content", missing, "--store", (dir / "p.db").string(), "play"}, in, out, err);
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.str().find("The content folder " + missing + " does not exist"), std::string::npos)
        << err.str();
}

TEST(CommandLine, versionAndEachCommandsHelp) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--version"}, "castaway 0."},
        {{"--help"}, "usage: castaway [options] [play"},
        {{"play", "--help"}, "An empty line"},
        {{"script", "--help"}, "usage: castaway [options] script FILE..."},
        {{"prefs", "--help"}, "prefs dump | get KEY"},
        {{"events", "--help"}, "analytics events"},
        {{"pack", "--help"}, "usage: castaway pack FOLDER OUT"},
        {{"help", "--help"}, "usage: castaway help [--markdown]"},
        {{"help"}, "The scenario language:\n  prefs set KEY int|float|string VALUE"},
        {{"help", "--markdown"},
         "### Inventory commands\n\n| command | what it does |\n|---|---|\n| `inventory add"},
    };
    // Help that was asked for is a success: it exits with 0 and goes to the normal output, not to
    // the error stream.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(castaway::RunCli(c.args, in, out, err), 0);
        EXPECT_NE(out.str().find(c.says), std::string::npos) << out.str();
    }
}

TEST_F(ScenarioFixture, printWithoutWhatListsEverythingItCanShow) {
    int failures = 0;
    std::string out = Run("load first\nprint\n", &failures);
    // Leaving out the topic counts as a failed line, though its message is the useful list.
    EXPECT_EQ(failures, 1);
    EXPECT_NE(out.find("print prefs|ui|log|scene"), std::string::npos) << out;
    // The leading bar ties each match to the start of a topic in the list, so the same word
    // elsewhere in the text does not count.
    for (const char* what : {"ads", "buildings", "events", "inventory", "player", "queue"})
        EXPECT_NE(out.find(std::string("|") + what), std::string::npos) << what << " in " << out;
}

TEST_F(ScenarioFixture, consoleShowsPanelsTextsAndButtonsAfterEachStep) {
    // Leaves the two damaged scenes out of the build list, so the console has just the good one.
    Write("scenes/build.json", R"({"scenes": ["first"]})");
    // `print ui` gives the long view with full paths, and `press 1` uses the number from the short
    // view, where [1] is the Close button. That press runs the button's onClick, which switches
    // the panel off.
    std::istringstream in("print ui\npress 1\nquit\n");
    std::ostringstream out, err;
    int code = castaway::RunCli({"--content", dir.string(), "--store", (dir / "p.db").string(), "play"}, in,
                                out, err);
    EXPECT_EQ(code, 0) << err.str();
    std::string s = out.str();
    auto first = s.find("panel /Canvas/Panel");
    ASSERT_NE(first, std::string::npos) << s;
    EXPECT_NE(s.find("text   /Canvas/Panel/Title \"Hello there\""), std::string::npos) << s;
    EXPECT_NE(s.find("button /Canvas/Panel/CloseBTN \"Close\""), std::string::npos) << s;
    EXPECT_NE(s.find("slider /Canvas/Panel/Age 1 (1 to 60)"), std::string::npos) << s;
    // The screen after each step is the short one, its buttons numbered for press.
    auto compact = s.find("panel Panel\n  Hello there\n  [1] Close Age 1 (1 to 60, /Canvas/Panel/Age)\n");
    ASSERT_NE(compact, std::string::npos) << s;
    // After the press the panel is gone from the view.
    EXPECT_EQ(s.find("panel /Canvas/Panel", first + 1), std::string::npos) << s;
    // The last header marks the screen drawn after the press; the panel must be missing from there
    // on, though earlier screens show it.
    auto last = s.rfind("== first");
    ASSERT_NE(last, std::string::npos) << s;
    EXPECT_EQ(s.find("panel Panel", last), std::string::npos) << s;
}

}  // namespace
