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

// One game: an engine over a store, with the game's types registered and the build list read.
class Game {
public:
    Game(std::filesystem::path contentDir, engine::PrefStore& prefs);
    engine::Engine& engine() { return *engine_; }

    // Reads the build list and opens build index 0. False with the reason on the log.
    bool Boot();
    bool ready() const { return ready_; }

private:
    std::unique_ptr<engine::Engine> engine_;
    bool ready_ = false;
};

}  // namespace castaway
