#pragma once

#include <filesystem>
#include <memory>

#include "platform/engine/PrefStore.h"

namespace engine {

class Log;

// How far a flush pushes its commit before returning. Both survive a killed process (WAL);
// only Full also survives a power cut, at the price of one fsync per flush.
enum class PrefSync { Normal, Full };

// The SQLite store behind PrefStore::OpenFile, which uses PrefSync::Normal. Benchmarks open it
// directly to compare the two settings. `log` must outlive the store.
std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::filesystem::path& path, Log& log, PrefSync sync);

}  // namespace engine
