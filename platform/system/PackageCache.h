#pragma once

#include <filesystem>
#include <string>

namespace castaway_system {

// Downloaded packages on disk, one file per address and version. An entry is written to a
// temporary file beside it and renamed into place only when complete, so a cut or a kill
// leaves either the whole entry or none.
class PackageCache {
public:
    explicit PackageCache(std::filesystem::path root) : root_(std::move(root)) {}

    // $XDG_CACHE_HOME/castaway, else ~/.cache/castaway.
    static std::filesystem::path DefaultRoot();

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path EntryPath(const std::string& url, int version) const;

    // False when there is no entry (or it cannot be read).
    bool Read(const std::string& url, int version, std::string& bytes) const;
    // False with the reason when the entry could not be written; nothing half-written stays.
    bool Write(const std::string& url, int version, const std::string& bytes, std::string& error) const;
    void Remove(const std::string& url, int version) const;
    // Removes every entry (and any temporary file a kill left behind).
    void Clear() const;

private:
    std::filesystem::path root_;
};

}  // namespace castaway_system
