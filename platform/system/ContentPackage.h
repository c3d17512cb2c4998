#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace castaway_system {

// A content package of our own format, one file:
//
//   CASTAWAY-PACKAGE 1\n
//   {manifest as one line of JSON}\n
//   payload
//
// The manifest names the package, its version, the objects and scenes it holds, and the size
// and SHA-256 of the payload. The payload is JSON: {"prefabs": {NAME: object tree},
// "scenes": {PATH: scene document}}, the same data the engine reads from content/.
struct PackageManifest {
    std::string name;
    int version = 1;
    std::vector<std::string> objects;
    std::vector<std::string> scenes;
    std::int64_t payloadBytes = 0;
    std::string sha256;
};

// NOLINTNEXTLINE(bugprone-exception-escape): nlohmann::json moves without throwing
struct ContentPackage {
    PackageManifest manifest;
    nlohmann::json payload;  // {"prefabs": {...}, "scenes": {...}}
};

inline constexpr std::string_view kPackageMagic = "CASTAWAY-PACKAGE 1";
// The most objects one package may hold, its scenes' and prefabs' together: far above what we
// ship, and low enough that checking one never stalls the game.
inline constexpr std::size_t kMostPackageObjects = 20000;

// Checks and reads a package: the header, the manifest, the payload's size and checksum, its
// nesting and object count, and that every object and scene the manifest lists is in the
// payload. False with a clear reason.
bool ReadPackage(std::string_view bytes, ContentPackage& out, std::string& error);

// A package holding `payload`; the manifest's lists, size and checksum are worked out here.
std::string WritePackage(const std::string& name, int version, const nlohmann::json& payload);

// Builds a package from a folder laid out like content/: prefabs/NAME.json become the objects
// NAME, scenes/NAME.json the scenes "scenes/NAME". False with the file at fault in `error`.
bool BuildPackageFromFolder(const std::filesystem::path& folder, const std::string& name, int version,
                            std::string& bytes, std::string& error);

}  // namespace castaway_system
