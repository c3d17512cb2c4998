/*
 * Finds a named JSON file in the content folder's config directory and reports when it is absent.
 */
#include "platform/system/ConfigFile.h"

#include "platform/engine/Engine.h"

namespace castaway_system {

std::filesystem::path ConfigPath(engine::Engine& engine, std::string_view name, std::string& error,
                                 bool* missing) {
    std::filesystem::path file = engine.contentDir() / "config" / (std::string(name) + ".json");
    std::error_code ec;
    // With an error code, exists does not throw; a failed check counts as absent.
    const bool there = std::filesystem::exists(file, ec);
    if (missing) *missing = !there;
    if (there) return file;
    error = file.string() + ": not found";
    return {};
}

}  // namespace castaway_system
