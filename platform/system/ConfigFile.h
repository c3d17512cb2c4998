#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/engine/DocumentReader.h"

namespace engine {
class Engine;
}

namespace castaway_system {

// content/config/NAME.json; empty (`missing` set, or `error` saying why) when it is not there.
std::filesystem::path ConfigPath(engine::Engine& engine, std::string_view name, std::string& error,
                                 bool* missing = nullptr);

// Reads content/config/NAME.json into `out` through the registration of S. False when the file
// is missing (`missing` set) or damaged, or holds a key S does not have (the reason, with file
// and line, in `error`).
template <engine::ReflectedStruct S>
bool ReadConfig(engine::Engine& engine, std::string_view name, S& out, std::string& error,
                bool* missing = nullptr) {
    const std::filesystem::path file = ConfigPath(engine, name, error, missing);
    return !file.empty() && engine::DocumentReader::ReadFile(engine, file.string(), out, error);
}

}  // namespace castaway_system
