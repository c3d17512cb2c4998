#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/system/ContentPackage.h"
#include "platform/system/Download.h"
#include "platform/system/PackageCache.h"

namespace castaway_system {

// Gets one package by address and version, off the main thread: from the cache when it holds
// a sound entry (no request is made), else downloaded and checked. The main thread polls it
// each frame; once the engine has loaded the package, `Keep` writes it to the cache, so a
// package that fails to load is never cached.
class PackageFetch {
public:
    static std::unique_ptr<PackageFetch> Start(std::string url, int version, PackageCache cache,
                                               DownloadLimits limits);
    ~PackageFetch();
    PackageFetch(const PackageFetch&) = delete;
    PackageFetch& operator=(const PackageFetch&) = delete;

    bool finished() const { return finished_.load(std::memory_order_acquire); }
    float progress() const { return progress_.load(std::memory_order_relaxed); }
    // Once finished.
    bool succeeded() const { return finished() && error_.empty(); }
    const std::string& error() const { return error_; }
    bool fromCache() const { return fromCache_; }
    bool requested() const { return requested_; }
    ContentPackage& package() { return package_; }

    // The engine loaded it: remember it for next time (a cached entry is already there).
    bool Keep(std::string& error);
    // The engine could not load it: make sure no entry is left to fail again.
    void Forget();

private:
    PackageFetch(std::string url, int version, PackageCache cache, DownloadLimits limits);
    void Run();

    std::string url_;
    int version_;
    PackageCache cache_;
    DownloadLimits limits_;
    std::atomic<bool> finished_{false};
    std::atomic<bool> cancel_{false};
    std::atomic<float> progress_{0};
    // Written by the worker before `finished_`, read by the main thread after it.
    std::string error_;
    std::string bytes_;
    bool fromCache_ = false;
    bool requested_ = false;
    ContentPackage package_;
    std::thread worker_;
};

}  // namespace castaway_system
