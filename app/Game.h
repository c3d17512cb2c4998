#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"

namespace castaway {

// Registers every component type of the game with the engine's registry.
void RegisterGameTypes(engine::TypeRegistry& registry);

// The content folder: --content, else $CASTAWAY_CONTENT, else the source tree's content/.
std::filesystem::path DefaultContentDir();

// Where a played game keeps what it can rebuild (navigation meshes): $XDG_CACHE_HOME (when
// absolute), else ~/.cache, then castaway/. Empty when neither is known.
std::filesystem::path DefaultCacheDir();

// One game: an engine over a store, with the game's types registered and the build list read.
class Game {
public:
    Game(std::filesystem::path contentDir, engine::PrefStore& prefs);
    engine::Engine& engine() { return *engine_; }

    // Reads the build list and opens build index 0. False with the reason on the log.
    bool Boot();
    bool ready() const { return ready_; }
    // Navigation meshes are kept under `folder` and reused while the geometry stays the same.
    void UseCache(const std::filesystem::path& folder);

private:
    std::unique_ptr<engine::Engine> engine_;
    bool ready_ = false;
};

}  // namespace castaway
