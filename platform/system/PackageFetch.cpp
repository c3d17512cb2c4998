/*
 * Runs one fetch on its own thread: Run tries the cache, then polls a download, and parses the
 * bytes into a package. The results are plain members; the release store to finished_ publishes
 * them to whoever reads finished() first. Keep and Forget then let the owner store or remove the
 * cache entry according to how the load went.
 */
#include "platform/system/PackageFetch.h"

#include <chrono>

namespace castaway_system {

std::unique_ptr<PackageFetch> PackageFetch::Start(std::string url, int version, PackageCache cache,
                                                  DownloadLimits limits) {
    std::unique_ptr<PackageFetch> f(new PackageFetch(std::move(url), version, std::move(cache), limits));
    f->worker_ = std::thread([raw = f.get()] { raw->Run(); });
    return f;
}

PackageFetch::PackageFetch(std::string url, int version, PackageCache cache, DownloadLimits limits)
    : url_(std::move(url)), version_(version), cache_(std::move(cache)), limits_(limits) {}

PackageFetch::~PackageFetch() {
    cancel_.store(true, std::memory_order_relaxed);
    // Run works through a raw pointer to this object, so the thread must end before the members
    // go; the cancel flag cuts a download's wait short.
    if (worker_.joinable()) worker_.join();
}

void PackageFetch::Run() {
    std::string why;
    if (cache_.Read(url_, version_, bytes_, limits_.maxBytes)) {
        if (ReadPackage(bytes_, package_, why)) {
            fromCache_ = true;
            progress_.store(1);
            finished_.store(true, std::memory_order_release);
            return;
        }
        // A damaged entry is dropped and fetched again.
        cache_.Remove(url_, version_);
    }
    requested_ = true;
    auto download = Download::Start(url_, limits_);
    while (!download->finished()) {
        if (cancel_.load(std::memory_order_relaxed)) {
            download.reset();
            error_ = url_ + ": cancelled";
            finished_.store(true, std::memory_order_release);
            return;
        }
        progress_.store(download->progress(), std::memory_order_relaxed);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (download->state() != Download::State::Succeeded) {
        error_ = download->error();
    } else {
        bytes_ = download->TakeBody();
        progress_.store(1, std::memory_order_relaxed);
        if (!ReadPackage(bytes_, package_, why)) error_ = url_ + ": " + why;
    }
    // A failed fetch holds no bytes, and its non-empty error_ is what makes succeeded() false.
    if (!error_.empty()) bytes_.clear();
    finished_.store(true, std::memory_order_release);
}

bool PackageFetch::Keep(std::string& error) {
    if (!succeeded()) return error = "nothing to keep", false;
    if (fromCache_) return true;
    return cache_.Write(url_, version_, bytes_, error);
}

void PackageFetch::Forget() {
    // While the worker still runs this does nothing, as Run uses the same entry.
    if (finished()) cache_.Remove(url_, version_);
}

}  // namespace castaway_system
