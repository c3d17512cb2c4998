#pragma once

#include <filesystem>

#include "platform/system/Download.h"
#include "platform/system/PackageCache.h"

namespace engine {
class Engine;
}

namespace castaway_system {

// The download settings of one game: the limits (content/config/downloads.json) and the cache
// folder (the user's cache folder unless the executable or a test chose another).
struct DownloadSetup {
    DownloadLimits limits;
    PackageCache cache{PackageCache::DefaultRoot()};

    static DownloadSetup& Of(engine::Engine& engine);
};

}  // namespace castaway_system
