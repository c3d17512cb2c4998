/*
 * Checks the package format from writing to reading, together with the SHA-256 digest it depends
 * on. WritePackage and BuildPackageFromFolder produce the bytes and ReadPackage takes them apart
 * again; the refusal tests damage good bytes or build odd ones by hand and look for the reason in
 * the error. The last test rebuilds the game's own packages from their sources and compares them
 * byte for byte, which works because the same folder gives the same package.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/ContentPackage.h"
#include "platform/system/Sha256.h"
#include "tests/support/TempFolder.h"

namespace {

using castaway_system::ContentPackage;
using castaway_system::ReadPackage;
using castaway_system::WritePackage;

// Two prefabs keyed by name and one scene keyed by path; the manifest lists are expected to repeat
// these keys. The empty object list is spelled with array() because empty braces do not make a
// JSON list.
nlohmann::json SmallPayload() {
    return {{"prefabs", {{"Crate", {{"name", "Crate"}}}, {"Rock", {{"name", "Rock"}}}}},
            {"scenes", {{"scenes/cove", {{"objects", nlohmann::json::array()}}}}}};
}

std::string Slurp(const std::filesystem::path& p) {
    // Binary mode keeps line ends as they are in the file, which the byte comparison with a fresh
    // package needs.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(Sha256, matchesTheStandardDigestsWholeOrInPieces) {
    struct Case {
        std::string input, hex;
    };
    // The 56-character text is the case where padding spills over: 56 bytes, one marker byte and
    // an 8-byte length make 65, one more than a 64-byte block holds, so a second block is needed.
    const std::vector<Case> cases{
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(castaway_system::Sha256::Hex(c.input), c.hex) << c.input;
        castaway_system::Sha256 h;
        // Feeding one character at a time checks that the state kept between Update calls adds up
        // to the same digest as a single call.
        for (char ch : c.input) h.Update(std::string_view(&ch, 1));
        EXPECT_EQ(h.FinishHex(), c.hex) << "byte by byte: " << c.input;
    }
}

TEST(ContentPackage, aWrittenPackageReadsBackWithItsManifest) {
    std::string bytes = WritePackage("cove", 3, SmallPayload());
    ContentPackage pkg;
    std::string error;
    ASSERT_TRUE(ReadPackage(bytes, pkg, error)) << error;
    EXPECT_EQ(pkg.manifest.name, "cove");
    EXPECT_EQ(pkg.manifest.version, 3);
    EXPECT_EQ(pkg.manifest.objects, (std::vector<std::string>{"Crate", "Rock"}));
    EXPECT_EQ(pkg.manifest.scenes, (std::vector<std::string>{"scenes/cove"}));
    EXPECT_EQ(pkg.payload["prefabs"]["Rock"]["name"], "Rock");
}

TEST(ContentPackage, aDamagedPackageIsRefusedSayingWhy) {
    const std::string good = WritePackage("cove", 1, SmallPayload());
    // A package is a header line, a manifest on one line, and then the payload, so the first two
    // line ends are the places to cut it.
    const auto headerEnd = good.find('\n');
    const auto manifestEnd = good.find('\n', headerEnd + 1);
    const std::string header = good.substr(0, headerEnd + 1);
    const std::string payload = good.substr(manifestEnd + 1);
    nlohmann::json manifest = nlohmann::json::parse(good.substr(headerEnd + 1, manifestEnd - headerEnd - 1));
    auto withManifest = [&](const nlohmann::json& m, const std::string& body) {
        return header + m.dump() + "\n" + body;
    };

    std::string flipped = good;
    // manifestEnd + 1 is the first byte of the payload, so this flips one bit in its tenth. The
    // length stays right, which leaves the checksum to catch the change.
    flipped[manifestEnd + 10] ^= 0x01;
    nlohmann::json noSha = manifest;
    noSha.erase("sha256");
    // The payload is untouched, so its size and checksum still fit; the fault is the extra name
    // alone.
    nlohmann::json listsMore = manifest;
    listsMore["objects"].push_back("Boat");
    nlohmann::json badName = manifest;
    // A name with path steps in it must be refused while the manifest is read, before it could be
    // used to find anything.
    badName["objects"] = {"../../etc/passwd"};
    nlohmann::json notJsonPayload = manifest;
    // Size and checksum are made to fit "hello", so the refusal has to come from the payload not
    // being JSON.
    notJsonPayload["payloadBytes"] = 5;
    notJsonPayload["sha256"] = castaway_system::Sha256::Hex("hello");

    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    // Cutting 7 bytes or adding two spaces would also change the checksum, but the expected reason
    // is the size, so the size must be compared first.
    const std::vector<Case> cases{
        {"empty file", "", "no package header"},
        {"another kind of file", "{\"objects\": []}\n", "no package header"},
        {"manifest is not JSON", header + "{\"name\": \"cove\",\n" + payload, "damaged manifest"},
        {"manifest without an end", header + manifest.dump(), "damaged manifest"},
        {"manifest without its checksum", withManifest(noSha, payload), "damaged manifest"},
        {"a bad object name", withManifest(badName, payload), "damaged manifest"},
        {"payload cut short", good.substr(0, good.size() - 7), "cut or padded"},
        {"payload padded", good + "  ", "cut or padded"},
        {"a byte of the payload changed", flipped, "fails its checksum"},
        {"manifest lists an object the payload lacks", withManifest(listsMore, payload), "does not hold it"},
        {"payload is not JSON", withManifest(notJsonPayload, "hello"), "not a JSON object"},
    };
    for (const auto& c : cases) {
        ContentPackage pkg;
        std::string error;
        EXPECT_FALSE(ReadPackage(c.bytes, pkg, error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

// A package around payload text written by hand (a JSON value too deep to dump, say), with a
// manifest that fits it and `extra` spliced into the manifest.
std::string RawPackage(const std::string& payload, const std::string& extra = "") {
    // The spliced text comes first inside the braces, so it must end with its own comma, and it
    // must hold no line break, because the manifest is a single line.
    return std::string(castaway_system::kPackageMagic) + "\n{" + extra +
           "\"name\":\"deep\",\"version\":1,\"payloadBytes\":" + std::to_string(payload.size()) +
           ",\"sha256\":\"" + castaway_system::Sha256::Hex(payload) + "\"}\n" + payload;
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Packages small on the wire that no reader could walk or hold: refused before anything
// walks them, saying why.
TEST(ContentPackage, aPackageThatExplodesIsRefusedSayingWhy) {
    const int deep = 100000;
    // The opening text is repeated 100,000 times around one innermost object and closed as often,
    // so the JSON is well formed and its depth is the only fault.
    const std::string nestedObjects =
        "{\"prefabs\":{\"Deep\":" + Repeat("{\"name\":\"a\",\"children\":[", deep) + "{\"name\":\"b\"}" +
        Repeat("]}", deep) + "}}";
    // Here the depth sits in the value of a component's field, not in the children, so a limit on
    // nested objects alone would miss it.
    const std::string deepField =
        "{\"prefabs\":{\"Deep\":{\"name\":\"a\",\"components\":[{\"type\":\"Text\",\"text\":" +
        Repeat("[", deep) + Repeat("]", deep) + "}]}}}";
    nlohmann::json wide = {{"name", "Wide"}, {"children", nlohmann::json::array()}};
    // The children fill the limit exactly and the root is one more: with a limit of 20000 that
    // makes 20,001 objects.
    for (std::size_t i = 0; i < castaway_system::kMostPackageObjects; ++i)
        wide["children"].push_back({{"name", "x"}});
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    // The deep packages carry a fitting size and checksum, so they are not turned away for damage.
    // The wide one is shallow enough to go through WritePackage.
    const Case cases[] = {
        {"a manifest nested 100,000 deep",
         RawPackage("{}", "\"notes\":" + Repeat("[", deep) + Repeat("]", deep) + ","), "nested deeper than"},
        {"objects nested 100,000 deep", RawPackage(nestedObjects), "nested deeper than"},
        {"a field value nested 100,000 deep", RawPackage(deepField), "nested deeper than"},
        {"more objects than a package may hold", WritePackage("wide", 1, {{"prefabs", {{"Wide", wide}}}}),
         "more than the 20000"},
    };
    for (const Case& c : cases) {
        ContentPackage pkg;
        std::string error;
        EXPECT_FALSE(ReadPackage(c.bytes, pkg, error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ContentPackage, aFolderPacksItsPrefabsAndScenesInNameOrder) {
    testsupport::TempFolder dir;
    // Rock is written before Crate, yet the manifest must list Crate first: the order comes from
    // the names and not from when the files were made.
    dir.Write("prefabs/Rock.json", R"({"name": "Rock"})");
    dir.Write("prefabs/Crate.json", R"({"name": "Crate"})");
    dir.Write("scenes/cove.json", R"({"objects": []})");
    // Its content is not JSON and it sits beside the prefabs, so the build only succeeds if files
    // of this kind are passed over.
    dir.Write("prefabs/notes.txt", "not packed");
    std::string bytes, error;
    ASSERT_TRUE(castaway_system::BuildPackageFromFolder(dir.path(), "cove", 2, bytes, error)) << error;
    ContentPackage pkg;
    ASSERT_TRUE(ReadPackage(bytes, pkg, error)) << error;
    EXPECT_EQ(pkg.manifest.objects, (std::vector<std::string>{"Crate", "Rock"}));
    EXPECT_EQ(pkg.manifest.scenes, (std::vector<std::string>{"scenes/cove"}));
    EXPECT_EQ(pkg.manifest.version, 2);

    std::string again;
    ASSERT_TRUE(castaway_system::BuildPackageFromFolder(dir.path(), "cove", 2, again, error));
    EXPECT_EQ(again, bytes) << "the same folder makes the same package";
}

TEST(ContentPackage, aFolderThatCannotBePackedNamesTheFault) {
    testsupport::TempFolder empty;
    std::string bytes, error;
    EXPECT_FALSE(castaway_system::BuildPackageFromFolder(empty.path(), "x", 1, bytes, error));
    EXPECT_NE(error.find("no prefabs"), std::string::npos) << error;

    testsupport::TempFolder broken;
    // The text breaks off after the comma, so it cannot be parsed, and the error must name the
    // file it came from.
    broken.Write("prefabs/Rock.json", R"({"name": "Rock",)");
    EXPECT_FALSE(castaway_system::BuildPackageFromFolder(broken.path(), "x", 1, bytes, error));
    EXPECT_NE(error.find("Rock.json"), std::string::npos) << error;
}

TEST(ContentPackage, theGamesPackagesAreBuiltFromTheirSources) {
    const std::filesystem::path content = CASTAWAY_CONTENT_DIR;
    int checked = 0;
    for (const auto& e : std::filesystem::directory_iterator(content / "package-sources")) {
        std::string name = e.path().filename().string();
        std::string bytes, error;
        // The version is part of the manifest, so the stored packages must have been made with
        // version 1 as well or the bytes would differ.
        ASSERT_TRUE(castaway_system::BuildPackageFromFolder(e.path(), name, 1, bytes, error)) << error;
        // A package that does not exist is read as an empty string, so it is reported as stale
        // too.
        EXPECT_EQ(Slurp(content / "packages" / (name + ".pkg")), bytes)
            << name << ".pkg is stale: castaway pack content/package-sources/" << name << " content/packages/"
            << name << ".pkg";
        ++checked;
    }
    // An empty source folder would skip the loop and pass without comparing anything.
    EXPECT_GT(checked, 0);
}

}  // namespace
