/*
 * Loads one named JSON settings file from the content folder's config directory and tells an
 * absent file apart from an unusable one, so callers can treat absence as normal.
 */
#include "platform/system/ConfigFile.h"

#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneBuilder.h"

namespace castaway_system {

bool ReadConfig(engine::Engine& engine, std::string_view name, nlohmann::json& out, std::string& error,
                bool* missing) {
    std::filesystem::path file = engine.contentDir() / "config" / (std::string(name) + ".json");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        if (missing) *missing = true;
        error = file.string() + ": not found";
        return false;
    }
    if (missing) *missing = false;
    if (!engine::SceneBuilder::ReadJsonFile(file.string(), out, error)) return false;
    // A valid file may still hold a list or a bare number, which callers that look settings up by
    // key could not use.
    if (!out.is_object()) {
        error = file.string() + ": expected an object of settings";
        return false;
    }
    return true;
}

}  // namespace castaway_system
