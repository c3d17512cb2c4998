#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace castaway_system {

// Reads content/config/NAME.json into `out` (an object). False when the file is missing
// (`missing` set) or damaged (the reason, with file and position, in `error`).
bool ReadConfig(engine::Engine& engine, std::string_view name, nlohmann::json& out, std::string& error,
                bool* missing = nullptr);

}  // namespace castaway_system
