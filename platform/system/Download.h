#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/engine/StructFields.h"

namespace castaway_system {

// Bounds on one transfer, so that a slow, silent, endless or hostile server can never hang
// or fill the game. Read from content/config/downloads.json by the game.
struct DownloadLimits {
    static constexpr std::string_view TypeName = "downloads file";
    static void Reflect(engine::StructBuilder<DownloadLimits>& s);

    long connectTimeoutSeconds = 10;   // to open the connection
    long totalTimeoutSeconds = 300;    // for the whole transfer
    long lowSpeedBytesPerSecond = 64;  // slower than this ...
    long lowSpeedSeconds = 20;         // ... for this long aborts the transfer
    long maxRedirects = 5;
    std::int64_t maxBytes = std::int64_t{64} * 1024 * 1024;  // a larger body is refused
};

// One HTTP(S) or file:// transfer into memory, run on a thread of its own. The main thread
// polls it each frame (progress, finished) and takes the body once it succeeded. Dropping
// the handle stops the transfer and waits for its thread.
class Download {
public:
    enum class State { Running, Succeeded, Failed };

    static std::unique_ptr<Download> Start(std::string url, DownloadLimits limits);
    ~Download();
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;

    const std::string& url() const { return url_; }
    State state() const { return state_.load(std::memory_order_acquire); }
    bool finished() const { return state() != State::Running; }
    // 0 to 1: bytes received over the announced size (0 while the size is unknown).
    float progress() const;
    std::int64_t bytesReceived() const { return received_.load(std::memory_order_relaxed); }
    // Once finished: what went wrong (empty on success), and the body on success.
    std::string error() const;
    std::string TakeBody();

private:
    Download(std::string url, DownloadLimits limits);
    void Run();
    void Finish(State state, std::string error);

    friend struct DownloadCallbacks;

    std::string url_;
    DownloadLimits limits_;
    std::atomic<State> state_{State::Running};
    std::atomic<std::int64_t> received_{0};
    std::atomic<std::int64_t> total_{0};
    std::atomic<bool> cancel_{false};
    bool tooLarge_ = false;     // the worker's own
    mutable std::mutex mutex_;  // guards error_ and body_ against the worker
    std::string error_;
    std::string body_;
    std::thread worker_;
};

}  // namespace castaway_system
