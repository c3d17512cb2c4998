#include "platform/system/PackageCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/system/Sha256.h"

namespace castaway_system {

namespace fs = std::filesystem;

namespace {
constexpr const char* kEntryExtension = ".pkg";
constexpr const char* kPartMark = ".part-";
constexpr std::string_view kEntryMagic = "CASTAWAY-CACHE 1 ";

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

// Takes whatever has the entry's name out of the slot without following it: a link goes, not
// what it points at; an empty folder goes too, a full one is left for the player to look at.
void Drop(const fs::path& path) {
    if (::unlink(path.c_str()) != 0 && (errno == EISDIR || errno == EPERM)) ::rmdir(path.c_str());
}

// The whole file behind `fd`, or false when it holds more than `maxBytes`.
bool ReadAll(int fd, std::int64_t maxBytes, std::string& bytes) {
    bytes.clear();
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (static_cast<std::int64_t>(bytes.size()) + n > maxBytes) return false;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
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

std::string PackageCache::EntryHeader(const std::string& url, int version) {
    // The address is hex-coded, so no byte of it can end the line or pass for the version.
    static constexpr char kHex[] = "0123456789abcdef";
    std::string header(kEntryMagic);
    header += std::to_string(version);
    header += ' ';
    for (unsigned char c : url) {
        header += kHex[c >> 4];
        header += kHex[c & 15];
    }
    header += '\n';
    return header;
}

bool PackageCache::Read(const std::string& url, int version, std::string& bytes,
                        std::int64_t maxBytes) const {
    bytes.clear();
    const fs::path path = EntryPath(url, version);
    // Never blocks (a pipe in the slot opens at once) and never follows a link.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT) Drop(path);
        return false;
    }
    struct stat st {};
    const std::string header = EntryHeader(url, version);
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                         st.st_size <= maxBytes + static_cast<std::int64_t>(header.size());
    const bool whole = regular && ReadAll(fd, maxBytes + static_cast<std::int64_t>(header.size()), bytes);
    ::close(fd);
    if (!whole || bytes.compare(0, header.size(), header) != 0) {
        bytes.clear();
        Drop(path);
        return false;
    }
    bytes.erase(0, header.size());
    return true;
}

bool PackageCache::Write(const std::string& url, int version, const std::string& bytes,
                         std::string& error) const {
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    fs::create_directories(root_, ec);
    if (ec) return error = root_.string() + ": " + ec.message(), false;
    fs::path final = EntryPath(url, version);
    fs::path part = final;
    part += std::string(kPartMark) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return error = part.string() + ": " + std::strerror(errno), false;
    bool ok = WriteAll(fd, EntryHeader(url, version)) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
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

void PackageCache::Remove(const std::string& url, int version) const { Drop(EntryPath(url, version)); }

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
