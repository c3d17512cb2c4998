/*
 * Builds a content package in memory, reads it back as a check, and only then touches the disk:
 * the bytes go to a sibling ".part" file that is flushed and renamed over the target, so the
 * target name holds either the old file or the whole new one. RunPack returns 2 for wrong
 * arguments and 1 when building, checking or writing fails. The scratch cache is separate: its
 * constructor makes a temporary folder and points the engine's download setup at it, and its
 * destructor deletes that folder.
 */
#include "app/PackCommand.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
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
    // A FOLDER that ends in a slash has no filename: "game/content/" stays slash-ended when made
    // absolute, and the parent path of that is ".../game/content", which gives "content".
    if (name.empty())
        name = std::filesystem::absolute(folder).lexically_normal().parent_path().filename().string();
    int version = 1;
    if (args.size() > 4) {
        auto v = engine::ParseInt(args[4]);
        // Text that does not parse and negative numbers are refused alike; 0 passes.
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
    // Besides proving that the bytes parse, `check` supplies the object and scene counts of the
    // closing message.
    castaway_system::ContentPackage check;
    if (!castaway_system::ReadPackage(bytes, check, error)) {
        err << "castaway: the package does not read back: " << error << "\n";
        return 1;
    }
    const std::filesystem::path target = args[2];
    // Kept in the target's own folder, so the rename stays within one file system: "out.pkg" is
    // written as "out.pkg.part".
    std::filesystem::path part = target;
    part += ".part";
    // Only a regular file (or nothing) is ever replaced: renaming over a pipe, a device, a link
    // or a folder would put a package file where something else belongs.
    struct stat st {};
    // lstat judges a link itself, not what it points at. When the call fails, as it does for a
    // missing target, the write goes ahead.
    if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        err << "castaway: cannot write " << target.string()
            << ": it is not a regular file; nothing was written\n";
        return 1;
    }
    ::unlink(part.c_str());  // a leftover of a killed run (a link goes, never what it points at)
    // O_EXCL makes this fail if the name came back after the unlink, so the bytes go only into a
    // file created here.
    int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        err << "castaway: cannot write " << part.string() << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    std::string why;
    // One write may take only part of the bytes: if 6 of 10 go, the next call offers the 4 from
    // offset 6. An interrupted call is repeated with `done` unchanged, and a result of 0 counts as
    // an error because the loop would otherwise never end.
    for (std::size_t done = 0; why.empty() && done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) why = n < 0 ? std::strerror(errno) : "the disk took nothing";
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    // Flushing before the rename brings out late write errors while the old target is still in
    // place. The file is closed even after a failure, and `why` keeps the first reason.
    if (::fsync(fd) != 0 && why.empty()) why = std::strerror(errno);
    if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
    // Looked at again just before the rename, in case something took the name meanwhile.
    if (why.empty() && ::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        why = "it is not a regular file";
    if (why.empty() && ::rename(part.c_str(), target.c_str()) != 0) why = std::strerror(errno);
    if (!why.empty()) {
        err << "castaway: cannot write " << target.string() << ": " << why << "; nothing was written\n";
        ::unlink(part.c_str());
        return 1;
    }
    out << "packed " << name << " version " << version << " (" << check.manifest.objects.size()
        << " objects, " << check.manifest.scenes.size() << " scenes, " << bytes.size() << " bytes) into "
        << target.string() << "\n";
    return 0;
}

ScratchDownloadCache::ScratchDownloadCache(engine::Engine& engine) {
    std::string pattern = (std::filesystem::temp_directory_path() / "castaway-cache-XXXXXX").string();
    // mkdtemp overwrites the X's in `pattern` with the real name. On failure folder_ stays empty
    // and the engine keeps the cache it had.
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    castaway_system::DownloadSetup::Of(engine).cache = castaway_system::PackageCache(folder_);
}

ScratchDownloadCache::~ScratchDownloadCache() {
    // Empty means the constructor made no folder, so there is nothing to delete.
    if (folder_.empty()) return;
    std::error_code ignored;
    // The overload with an error code reports file system errors there instead of throwing out of
    // the destructor.
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace castaway
