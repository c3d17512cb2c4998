#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace castaway_system {

// Downloaded packages on disk, one file per address and version. An entry is written to a
// temporary file beside it and renamed into place only when complete, so a cut or a kill
// leaves either the whole entry or none. Each entry starts with a line naming the address and
// version it was stored for: only a regular file carrying its own slot's line is ever read, so
// a pipe, a device, a link or another entry (or package) put in a slot is dropped, never taken.
class PackageCache {
public:
    explicit PackageCache(std::filesystem::path root) : root_(std::move(root)) {}

    // $XDG_CACHE_HOME/castaway, else ~/.cache/castaway.
    static std::filesystem::path DefaultRoot();

    // The largest entry read unless the caller says otherwise (the largest download by default).
    static constexpr std::int64_t kMostEntryBytes = std::int64_t{64} * 1024 * 1024;
    // The first line of the entry for `url` and `version`.
    static std::string EntryHeader(const std::string& url, int version);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path EntryPath(const std::string& url, int version) const;

    // The package stored for `url` and `version`; false when there is none. Anything in the slot
    // that is not a regular file of at most `maxBytes` carrying the slot's own first line is
    // removed (a link itself, never what it points at) so that it is fetched again.
    bool Read(const std::string& url, int version, std::string& bytes,
              std::int64_t maxBytes = kMostEntryBytes) const;
    // False with the reason when the entry could not be written; nothing half-written stays.
    bool Write(const std::string& url, int version, const std::string& bytes, std::string& error) const;
    void Remove(const std::string& url, int version) const;
    // Removes every entry (and any temporary file a kill left behind).
    void Clear() const;

private:
    std::filesystem::path root_;
};

}  // namespace castaway_system
