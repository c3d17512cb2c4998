/*
 * Packs a content folder into one file, and gives a scenario run a temporary download cache.
 * RunPack builds the package in memory and reads it back before it writes anything, returning 2
 * for bad arguments, 1 for a failed step and 0 on success. ScratchDownloadCache creates a folder
 * and points the engine's DownloadSetup at it, then deletes the folder when it is destroyed.
 */
#include "app/PackCommand.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "platform/engine/Engine.h"
#include "platform/engine/Value.h"
#include "platform/system/ContentPackage.h"
#include "platform/system/DownloadSetup.h"

namespace castaway {

int RunPack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // args: "pack" FOLDER OUT [NAME [VERSION]]
    if (args.size() < 3 || args.size() > 5) {
        err << "usage: castaway pack FOLDER OUT [NAME [VERSION]]\n";
        return 2;
    }
    std::filesystem::path folder = args[1];
    std::string name = args.size() > 3 ? args[3] : folder.lexically_normal().filename().string();
    // A trailing slash leaves no file name: `mods/` gives an empty one, and the absolute form
    // `/home/mods/` then yields `mods` through its parent.
    if (name.empty())
        name = std::filesystem::absolute(folder).lexically_normal().parent_path().filename().string();
    int version = 1;
    if (args.size() > 4) {
        auto v = engine::ParseInt(args[4]);
        if (!v || *v < 0) {
            err << "castaway: pack takes a whole number as the version, not " << args[4] << "\n";
            return 2;
        }
        version = *v;
    }
    std::string bytes, error;
    if (!castaway_system::BuildPackageFromFolder(folder, name, version, bytes, error)) {
        err << "castaway: " << error << "\n";
        return 1;
    }
    castaway_system::ContentPackage check;
    if (!castaway_system::ReadPackage(bytes, check, error)) {
        err << "castaway: the package does not read back: " << error << "\n";
        return 1;
    }
    std::filesystem::path target = args[2];
    std::filesystem::path part = target;
    // Writing beside the target first means that a failed write leaves an existing OUT untouched.
    part += ".part";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        file << bytes;
        if (!file.flush()) {
            err << "castaway: cannot write " << part.string() << "\n";
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, target, ec);
    if (ec) {
        err << "castaway: cannot write " << target.string() << ": " << ec.message() << "\n";
        return 1;
    }
    out << "packed " << name << " version " << version << " (" << check.manifest.objects.size()
        << " objects, " << check.manifest.scenes.size() << " scenes, " << bytes.size() << " bytes) into "
        << target.string() << "\n";
    return 0;
}

ScratchDownloadCache::ScratchDownloadCache(engine::Engine& engine) {
    std::string pattern = (std::filesystem::temp_directory_path() / "castaway-cache-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    castaway_system::DownloadSetup::Of(engine).cache = castaway_system::PackageCache(folder_);
}

ScratchDownloadCache::~ScratchDownloadCache() {
    // Empty when mkdtemp failed; the engine's cache was then not replaced and there is nothing to
    // delete.
    if (folder_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace castaway
