/*
 * Runs the pack command in-process and looks at what it leaves on disk. One test packs a small
 * folder and reads the package back, one gives it input it must refuse, and one puts something
 * other than a regular file where the package should go. Throughout, the exit code, the message
 * and the files are checked together, including that no temporary OUT.part is left behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "platform/system/ContentPackage.h"
#include "tests/support/TempFolder.h"

namespace {

// Standard input is empty, and the error text is appended to the normal output, so a test can look
// for a message without knowing which stream carried it.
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
    // The arguments after the command are folder, target, name and version; the "4" must come back
    // as manifest.version below.
    ASSERT_EQ(Cli({"pack", (dir.path() / "cove").string(), target, "cove", "4"}, out), 0) << out;
    EXPECT_NE(out.find("packed cove version 4 (1 objects, 1 scenes"), std::string::npos) << out;
    std::ifstream in(target, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    castaway_system::ContentPackage pkg;
    std::string error;
    ASSERT_TRUE(castaway_system::ReadPackage(bytes.str(), pkg, error)) << error;
    EXPECT_EQ(pkg.manifest.version, 4);
    EXPECT_FALSE(std::filesystem::exists(target + ".part"));
}

// Exit code 1 stands for a folder that cannot be packed, 2 for a wrong command line. The case with
// version "one" also names the empty folder, yet expects 2, so the arguments are judged before the
// folder's contents.
TEST(PackCommand, refusesWhatItCannotPackAndWritesNothing) {
    testsupport::TempFolder dir;
    dir.Write("empty/readme.txt", "nothing to pack");
    const std::string target = (dir.path() / "out.pkg").string();
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    };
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

// OUT names something that is not a regular file: it is left as it was, and no OUT.part stays.
TEST(PackCommand, writesOnlyOverARegularFileOrNothing) {
    testsupport::TempFolder dir;
    dir.Write("cove/prefabs/Rock.json", R"({"name": "Rock"})");
    dir.Write("kept.txt", "the player's own file");
    namespace fs = std::filesystem;
    const fs::path out = dir.path() / "out";
    struct Case {
        const char* what;
        std::function<bool()> place;  // false: cannot be set up here
        fs::file_type stays;
    };
    // The lambdas hold `out` by reference and run later, inside the loop, once the previous case's
    // leftovers are gone.
    const Case cases[] = {
        {"a pipe", [&] { return mkfifo(out.c_str(), 0644) == 0; }, fs::file_type::fifo},
        {"a folder", [&] { return fs::create_directory(out); }, fs::file_type::directory},
        {"a link to a file",
         [&] {
             fs::create_symlink(dir.path() / "kept.txt", out);
             return true;
         },
         fs::file_type::symlink},
        // Only root may make a device; as root the old command replaced /dev/full so.
        {"a device", [&] { return geteuid() == 0 && mknod(out.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0; },
         fs::file_type::character},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // Removing a link takes away the link itself, so kept.txt survives the change of case. The
        // error code keeps a missing file from throwing.
        fs::remove(out, ec);
        fs::remove(out.string() + ".part", ec);
        if (!c.place()) continue;
        std::string said;
        EXPECT_EQ(Cli({"pack", (dir.path() / "cove").string(), out.string()}, said), 1) << said;
        EXPECT_NE(said.find("nothing was written"), std::string::npos) << said;
        EXPECT_NE(said.find(out.string()), std::string::npos) << said;
        // symlink_status does not follow links; status would report the link case as a regular
        // file.
        EXPECT_EQ(fs::symlink_status(out).type(), c.stays);
        EXPECT_FALSE(fs::exists(fs::symlink_status(out.string() + ".part"))) << "no temporary file stays";
        // In the link case a write through OUT would land in this file.
        std::ifstream kept(dir.path() / "kept.txt");
        std::string text;
        std::getline(kept, text);
        EXPECT_EQ(text, "the player's own file");
    }
    std::error_code ec;
    fs::remove(out, ec);
    fs::remove(out.string() + ".part", ec);
    // Now the allowed case: OUT is a regular file and gets replaced, even with a stale OUT.part in
    // the way.
    dir.Write("out", "an older package");
    fs::create_symlink(dir.path() / "kept.txt", out.string() + ".part");  // a leftover, never followed
    std::string said;
    EXPECT_EQ(Cli({"pack", (dir.path() / "cove").string(), out.string()}, said), 0) << said;
    EXPECT_EQ(fs::symlink_status(out).type(), fs::file_type::regular);
    // The old text has 16 characters and kept.txt's has 21, so a larger file can be neither of
    // them.
    EXPECT_GT(fs::file_size(out), fs::file_size(dir.path() / "kept.txt")) << "the package is in place";
    std::ifstream kept(dir.path() / "kept.txt");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "the player's own file");
}

}  // namespace
