#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace castaway {

// castaway pack FOLDER OUT [NAME [VERSION]]: builds a content package from a folder laid out
// like content/ (prefabs/*.json, scenes/*.json).
int RunPack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// A download cache of its own for one scenario run, removed with everything in it afterwards,
// so that scripts never read or fill the player's cache.
class ScratchDownloadCache {
public:
    explicit ScratchDownloadCache(engine::Engine& engine);
    ~ScratchDownloadCache();
    ScratchDownloadCache(const ScratchDownloadCache&) = delete;
    ScratchDownloadCache& operator=(const ScratchDownloadCache&) = delete;

private:
    std::string folder_;
};

}  // namespace castaway
