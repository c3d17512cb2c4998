// Whatever may stand in a cache entry's slot: a file of any bytes (with or without the slot's
// own first line), a link, a pipe or a folder. Reading must never block, must take only a
// regular file carrying the slot's line, and must leave nothing else in the slot.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "fuzz/FuzzContent.h"
#include "platform/system/PackageCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::Content content({});
    namespace fs = std::filesystem;
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(content.dir())) fs::remove_all(e.path(), ignored);
    const castaway_system::PackageCache cache(content.dir() / "cache");
    fs::create_directories(cache.root());
    const std::string url = "http://127.0.0.1/a.pkg";
    const int version = 3;
    const fs::path slot = cache.EntryPath(url, version);
    const fs::path elsewhere = content.dir() / "elsewhere";

    FuzzedDataProvider in(data, size);
    const int kind = in.ConsumeIntegralInRange(0, 4);
    const bool withHeader = in.ConsumeBool();
    const std::string bytes =
        (withHeader ? castaway_system::PackageCache::EntryHeader(url, version) : std::string()) +
        in.ConsumeRemainingBytesAsString();
    auto write = [&](const fs::path& p) { std::ofstream(p, std::ios::binary) << bytes; };
    switch (kind) {
        case 0:
            write(slot);
            break;
        case 1:
            write(elsewhere);
            fs::create_symlink(elsewhere, slot);
            break;
        case 2:
            mkfifo(slot.c_str(), 0644);
            break;
        case 3:
            fs::create_directory(slot);
            break;
        default:
            fs::create_symlink("/dev/zero", slot);
            break;
    }
    std::string got;
    const bool read = cache.Read(url, version, got);
    const std::string header = castaway_system::PackageCache::EntryHeader(url, version);
    const bool acceptable = kind == 0 && bytes.compare(0, header.size(), header) == 0;
    if (read != acceptable) abort();
    if (read && got != bytes.substr(header.size())) abort();
    if (!read && fs::exists(fs::symlink_status(slot))) abort();  // dropped, whatever it was
    if (kind == 1 && !fs::is_regular_file(elsewhere)) abort();   // a link's target is never touched
    return 0;
}
