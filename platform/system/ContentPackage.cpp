/*
 * Reads, writes and builds content packages held as one string of bytes. ReadPackage works from
 * the outside in: header line, manifest line, payload size, checksum, then the payload's JSON and
 * what it contains, so each step can rely on those before it. BuildPackageFromFolder gathers JSON
 * files into a payload and hands it to WritePackage, which derives the manifest from that payload.
 * Failures are told through a false result and a text in the error argument.
 */
#include "platform/system/ContentPackage.h"

#include <algorithm>

#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/SceneBuilder.h"
#include "platform/system/Sha256.h"

namespace castaway_system {

namespace {
// Objects in one object tree of a payload; the parse has bounded its depth.
std::size_t CountObjects(const nlohmann::json& node) {
    // The node itself counts as one, whatever its type. A node with two children, one of which has
    // a child of its own, gives 4.
    std::size_t n = 1;
    if (auto kids = node.find("children"); node.is_object() && kids != node.end() && kids->is_array())
        for (const auto& c : *kids) n += CountObjects(c);
    return n;
}

// Needs both parts to be present as objects, which ReadPackage makes sure of before calling:
// indexing a const json with a key it lacks is undefined.
std::size_t CountPayloadObjects(const nlohmann::json& payload) {
    std::size_t n = 0;
    for (const auto& [name, object] : payload["prefabs"].items()) n += CountObjects(object);
    for (const auto& [name, scene] : payload["scenes"].items())
        if (auto objects = scene.find("objects");
            scene.is_object() && objects != scene.end() && objects->is_array())
            for (const auto& o : *objects) n += CountObjects(o);
    return n;
}

// Appends the names under the key to the list. An absent key is fine and leaves the list empty;
// one bad entry refuses the whole manifest. The returns here and below use the comma operator: the
// error text is assigned first, then false is the value returned.
bool NameList(const nlohmann::json& m, const char* key, std::vector<std::string>& out, std::string& error) {
    auto it = m.find(key);
    if (it == m.end()) return true;
    if (!it->is_array())
        return error = std::string("damaged manifest: \"") + key + "\" must be a list", false;
    for (const auto& n : *it) {
        if (!n.is_string() || !engine::PrefabLibrary::IsSafeName(n.get<std::string>()))
            return error = std::string("damaged manifest: a bad name in \"") + key + "\"", false;
        out.push_back(n.get<std::string>());
    }
    return true;
}
}  // namespace

// The output is reset first and then filled step by step, so after a false result it may hold a
// manifest or payload that has not passed every check. Use it only when this returns true.
bool ReadPackage(std::string_view bytes, ContentPackage& out, std::string& error) {
    out.manifest = PackageManifest{};
    out.payload = nullptr;
    auto headerEnd = bytes.find('\n');
    // The whole first line must match, so a header ending in a carriage return and newline is
    // refused too.
    if (headerEnd == std::string_view::npos || bytes.substr(0, headerEnd) != kPackageMagic)
        return error = "not a content package (no package header)", false;
    auto manifestEnd = bytes.find('\n', headerEnd + 1);
    if (manifestEnd == std::string_view::npos) return error = "damaged manifest: it has no end", false;
    // Parsed as content is, so nesting the readers cannot walk is refused here.
    nlohmann::json m;
    std::string why;
    if (!engine::SceneBuilder::ParseJson(
            "manifest", std::string(bytes.substr(headerEnd + 1, manifestEnd - headerEnd - 1)), m, why))
        return error = "damaged manifest: " + why, false;
    if (!m.is_object()) return error = "damaged manifest: not a JSON object", false;
    PackageManifest& man = out.manifest;
    auto name = m.find("name");
    auto version = m.find("version");
    auto size = m.find("payloadBytes");
    auto sha = m.find("sha256");
    if (name == m.end() || !name->is_string() || name->get<std::string>().empty())
        return error = "damaged manifest: no \"name\"", false;
    if (version == m.end() || !version->is_number_integer())
        return error = "damaged manifest: no \"version\"", false;
    // The integer test accepts negative numbers as well, hence the separate sign check.
    if (size == m.end() || !size->is_number_integer() || size->get<std::int64_t>() < 0)
        return error = "damaged manifest: no \"payloadBytes\"", false;
    // Only the length is checked here: SHA-256 is 32 bytes, written as 64 hex digits. The text
    // itself is judged when it is compared with the payload's own hash.
    if (sha == m.end() || !sha->is_string() || sha->get<std::string>().size() != 64)
        return error = "damaged manifest: no \"sha256\"", false;
    man.name = name->get<std::string>();
    man.version = version->get<int>();
    man.payloadBytes = size->get<std::int64_t>();
    man.sha256 = sha->get<std::string>();
    if (!NameList(m, "objects", man.objects, error) || !NameList(m, "scenes", man.scenes, error))
        return false;

    // If nothing follows the manifest's newline, the start equals the size, which substr allows,
    // and the payload is empty.
    std::string_view payload = bytes.substr(manifestEnd + 1);
    // Comparing sizes before hashing lets a cut-off file get a message with both byte counts
    // instead of a bare checksum failure.
    if (static_cast<std::int64_t>(payload.size()) != man.payloadBytes)
        return error = "package \"" + man.name + "\" is cut or padded: the payload is " +
                       std::to_string(payload.size()) + " bytes, the manifest says " +
                       std::to_string(man.payloadBytes),
               false;
    // The hash is taken over the raw bytes before they are parsed, so a payload altered in
    // transfer never reaches the parser.
    if (Sha256::Hex(payload) != man.sha256)
        return error = "package \"" + man.name + "\" fails its checksum (SHA-256 of the payload differs)",
               false;
    if (!engine::SceneBuilder::ParseJson("payload", std::string(payload), out.payload, why))
        return error =
                   "package \"" + man.name + "\": the payload is not a JSON object it can hold (" + why + ")",
               false;
    if (!out.payload.is_object())
        return error = "package \"" + man.name + "\": the payload is not a JSON object", false;
    // An absent part becomes an empty object, so the count and the lookups below can index both
    // parts without testing for them again.
    for (const char* part : {"prefabs", "scenes"}) {
        if (!out.payload.contains(part)) out.payload[part] = nlohmann::json::object();
        if (!out.payload[part].is_object())
            return error = "package \"" + man.name + "\": \"" + part + "\" must be an object", false;
    }
    // Exactly the limit still passes; one object more is refused.
    if (std::size_t objects = CountPayloadObjects(out.payload); objects > kMostPackageObjects)
        return error = "package \"" + man.name + "\" holds " + std::to_string(objects) +
                       " objects, more than the " + std::to_string(kMostPackageObjects) + " a package may",
               false;
    for (const auto& o : man.objects)
        if (!out.payload["prefabs"].contains(o))
            return error = "package \"" + man.name + "\" lists the object \"" + o + "\" but does not hold it",
                   false;
    for (const auto& s : man.scenes)
        if (!out.payload["scenes"].contains(s))
            return error = "package \"" + man.name + "\" lists the scene \"" + s + "\" but does not hold it",
                   false;
    return true;
}

// The payload is turned into text once, and that same string is measured, hashed and appended.
// Dumping it again or changing it afterwards would risk a size or checksum that ReadPackage
// refuses.
std::string WritePackage(const std::string& name, int version, const nlohmann::json& payload) {
    std::string body = payload.dump();
    nlohmann::json m;
    m["name"] = name;
    m["version"] = version;
    m["objects"] = nlohmann::json::array();
    m["scenes"] = nlohmann::json::array();
    if (payload.contains("prefabs"))
        for (auto it = payload["prefabs"].begin(); it != payload["prefabs"].end(); ++it)
            m["objects"].push_back(it.key());
    if (payload.contains("scenes"))
        for (auto it = payload["scenes"].begin(); it != payload["scenes"].end(); ++it)
            m["scenes"].push_back(it.key());
    m["payloadBytes"] = body.size();
    m["sha256"] = Sha256::Hex(body);
    // dump without an indent writes no line breaks and escapes those inside strings, so the
    // manifest stays on one line. ReadPackage depends on this, as it takes the next newline for
    // the manifest's end.
    return std::string(kPackageMagic) + "\n" + m.dump() + "\n" + body;
}

// The bytes are assigned only once every file has been read, so a failure leaves the caller's
// string as it was.
bool BuildPackageFromFolder(const std::filesystem::path& folder, const std::string& name, int version,
                            std::string& bytes, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return error = folder.string() + ": not a folder", false;
    nlohmann::json payload = {{"prefabs", nlohmann::json::object()}, {"scenes", nlohmann::json::object()}};
    bool any = false;
    // The prefix goes into the payload key: prefabs/tree.json is stored as "tree",
    // scenes/island.json as "scenes/island".
    for (const auto& [sub, key, prefix] :
         {std::tuple{"prefabs", "prefabs", ""}, std::tuple{"scenes", "scenes", "scenes/"}}) {
        fs::path dir = folder / sub;
        // Either subfolder may be absent; only a folder that yields no file from both is an error,
        // caught after the loop.
        if (!fs::is_directory(dir, ec)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
        std::sort(files.begin(), files.end());  // the same folder always makes the same package
        for (const auto& f : files) {
            std::string stem = f.stem().string();
            if (!engine::PrefabLibrary::IsSafeName(stem))
                return error = f.string() + ": not a usable name", false;
            nlohmann::json doc;
            if (!engine::SceneBuilder::ReadJsonFile(f.string(), doc, error)) return false;
            payload[key][prefix + stem] = std::move(doc);
            any = true;
        }
    }
    if (!any) return error = folder.string() + ": no prefabs/*.json or scenes/*.json to pack", false;
    bytes = WritePackage(name, version, payload);
    return true;
}

}  // namespace castaway_system
