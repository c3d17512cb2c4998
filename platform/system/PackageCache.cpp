/*
 * Stores downloaded bytes on disk under a name derived from address and version, and hands them
 * back on request. Write, Read and Remove share EntryPath, so the three agree on the file without
 * an index. Read does not judge the contents; the caller has to check them and call Remove on a
 * bad entry.
 */
#include "platform/system/PackageCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/system/Sha256.h"

namespace castaway_system {

namespace fs = std::filesystem;

namespace {
constexpr const char* kEntryExtension = ".pkg";
constexpr const char* kPartMark = ".part-";

// Loops because write may take fewer bytes than offered; a call broken off by a signal is
// repeated. Empty input succeeds without a call.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

// A relative XDG_CACHE_HOME is passed over: "/var/c" gives "/var/c/castaway", while "c" falls
// through to HOME, and without that to the temporary directory.
fs::path PackageCache::DefaultRoot() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "castaway";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / "castaway";
    return fs::temp_directory_path() / "castaway-cache";
}

// The line break keeps the two parts apart: "a1" with version 2 and "a" with version 12 would
// otherwise hash the same text.
fs::path PackageCache::EntryPath(const std::string& url, int version) const {
    // Hashed, so that no address can name a path of its own.
    return root_ / (Sha256::Hex(url + "\n" + std::to_string(version)) + kEntryExtension);
}

bool PackageCache::Read(const std::string& url, int version, std::string& bytes) const {
    std::ifstream in(EntryPath(url, version), std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    bytes = ss.str();
    return static_cast<bool>(in) || in.eof();
}

bool PackageCache::Write(const std::string& url, int version, const std::string& bytes,
                         std::string& error) const {
    // Together with the process id this gives each write its own part file, so two writers of one
    // entry do not truncate each other's data.
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    fs::create_directories(root_, ec);
    if (ec) return error = root_.string() + ": " + ec.message(), false;
    fs::path final = EntryPath(url, version);
    fs::path part = final;
    part += std::string(kPartMark) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return error = part.string() + ": " + std::strerror(errno), false;
    // Synced before the rename, so the final name does not appear ahead of its data on disk.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        fs::rename(part, final, ec);
        ok = !ec;
    }
    if (!ok) {
        error = final.string() + ": the cache entry could not be written";
        fs::remove(part, ec);
        return false;
    }
    return true;
}

void PackageCache::Remove(const std::string& url, int version) const {
    std::error_code ec;
    fs::remove(EntryPath(url, version), ec);
}

void PackageCache::Clear() const {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(root_, ec)) {
        std::string name = e.path().filename().string();
        // A leftover such as "x.pkg.part-41-0" has the extension ".part-41-0", so it needs the
        // second test.
        if (e.path().extension() == kEntryExtension || name.find(kPartMark) != std::string::npos)
            fs::remove(e.path(), ec);
    }
}

}  // namespace castaway_system
