#pragma once

namespace engine {
class Engine;
}

// Reaches the engine's state for a private type of another file (StaticsOtherFile.cpp).
namespace enginetest {
void OtherFileCacheTouch(engine::Engine& e, long amount);
long OtherFileCacheSum(engine::Engine& e);
void* OtherFileCacheAddress(engine::Engine& e);
}  // namespace enginetest
