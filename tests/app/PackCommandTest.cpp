/*
 * Runs the pack command through the command line entry point, in this process, on temporary
 * folders. One test packs a small folder and reads the package back; the other checks that a
 * refusal gives the right exit code and message and leaves no output file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "platform/system/ContentPackage.h"
#include "tests/support/TempFolder.h"

namespace {

// Joins both output streams, so a test need not know which one a message went to.
int Cli(std::vector<std::string> args, std::string& output) {
    std::istringstream in;
    std::ostringstream out, err;
    int code = castaway::RunCli(args, in, out, err);
    output = out.str() + err.str();
    return code;
}

TEST(PackCommand, buildsAPackageTheGameReadsFromAFolder) {
    testsupport::TempFolder dir;
    dir.Write("cove/prefabs/Rock.json", R"({"name": "Rock"})");
    dir.Write("cove/scenes/bay.json", R"({"objects": []})");
    const std::string target = (dir.path() / "cove.pkg").string();
    std::string out;
    ASSERT_EQ(Cli({"pack", (dir.path() / "cove").string(), target, "cove", "4"}, out), 0) << out;
    EXPECT_NE(out.find("packed cove version 4 (1 objects, 1 scenes"), std::string::npos) << out;
    std::ifstream in(target, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    castaway_system::ContentPackage pkg;
    std::string error;
    ASSERT_TRUE(castaway_system::ReadPackage(bytes.str(), pkg, error)) << error;
    EXPECT_EQ(pkg.manifest.version, 4);
    // No partial file may stay beside the finished package.
    EXPECT_FALSE(std::filesystem::exists(target + ".part"));
}

TEST(PackCommand, refusesWhatItCannotPackAndWritesNothing) {
    testsupport::TempFolder dir;
    dir.Write("empty/readme.txt", "nothing to pack");
    const std::string target = (dir.path() / "out.pkg").string();
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    };
    // Exit code 1 means the folder cannot be packed, 2 that the command was written wrongly. The
    // third row gives 2 although its folder is empty as well, so the version is checked before the
    // folder's content.
    const std::vector<Case> cases{
        {{"pack", (dir.path() / "empty").string(), target}, 1, "no prefabs"},
        {{"pack", (dir.path() / "missing").string(), target}, 1, "not a folder"},
        {{"pack", (dir.path() / "empty").string(), target, "x", "one"}, 2, "whole number"},
        {{"pack", (dir.path() / "empty").string()}, 2, "usage"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(Cli(c.args, out), c.code) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

}  // namespace
