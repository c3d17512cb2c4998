#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <fstream>

#include "platform/system/Download.h"

// The browser's transfers, on the download's own thread (a web worker): http and https through
// the browser's fetch, file:// from the game's own file system (the content folder), with the
// same limits and the same messages as the desktop's where the browser lets us tell.

namespace castaway_system {

namespace {

// Synchronous requests exist only where a page's workers have XMLHttpRequest: not under Node.
EM_JS(int, BrowserCanFetch, (), { return typeof XMLHttpRequest == 'undefined' ? 0 : 1; });

std::string SchemeOf(const std::string& url) {
    auto colon = url.find(':');
    return colon == std::string::npos ? std::string() : url.substr(0, colon);
}

}  // namespace

void Download::Run() {
    const std::string scheme = SchemeOf(url_);
    if (scheme == "file") {
        // file:///folder/name.pkg; a host part other than none or localhost is not ours to read.
        std::string rest = url_.substr(7);
        if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
        if (rest.empty() || rest[0] != '/') return Finish(State::Failed, url_ + ": not a local file address");
        std::ifstream in(rest, std::ios::binary | std::ios::ate);
        if (!in) return Finish(State::Failed, url_ + ": Couldn't open file " + rest);
        const std::int64_t size = in.tellg();
        if (size > limits_.maxBytes)
            return Finish(State::Failed,
                          url_ + ": larger than the limit of " + std::to_string(limits_.maxBytes) + " bytes");
        total_.store(size, std::memory_order_relaxed);
        in.seekg(0);
        std::string body(static_cast<std::size_t>(size), '\0');
        if (size > 0 && !in.read(body.data(), size))
            return Finish(State::Failed, url_ + ": the file could not be read");
        if (cancel_.load(std::memory_order_relaxed)) return Finish(State::Failed, url_ + ": cancelled");
        received_.store(size, std::memory_order_relaxed);
        {
            std::lock_guard lock(mutex_);
            body_ = std::move(body);
        }
        return Finish(State::Succeeded, {});
    }
    if (scheme != "http" && scheme != "https")
        return Finish(State::Failed,
                      url_ + ": Protocol \"" + scheme + "\" not supported or disabled in libcurl");
    if (!BrowserCanFetch())
        return Finish(State::Failed,
                      url_ + ": no http transfers here (the browser build fetches them in a page)");

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    // Blocking is fine on the download's own worker; the browser follows redirects itself, and
    // a page can never be sent on to a file of the player's disk.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS;
    attr.timeoutMSecs = static_cast<unsigned long>(limits_.totalTimeoutSeconds) * 1000;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url_.c_str());
    if (!fetch) return Finish(State::Failed, url_ + ": the download could not be set up");
    const unsigned short status = fetch->status;
    const std::int64_t bytes = static_cast<std::int64_t>(fetch->numBytes);
    std::string body;
    if (status >= 200 && status < 300 && bytes <= limits_.maxBytes) body.assign(fetch->data, fetch->numBytes);
    emscripten_fetch_close(fetch);
    if (status == 0) return Finish(State::Failed, url_ + ": the server could not be reached (or timed out)");
    if (status < 200 || status >= 300)
        return Finish(State::Failed, url_ + ": the server answered " + std::to_string(status));
    if (bytes > limits_.maxBytes)
        return Finish(State::Failed,
                      url_ + ": larger than the limit of " + std::to_string(limits_.maxBytes) + " bytes");
    total_.store(bytes, std::memory_order_relaxed);
    received_.store(bytes, std::memory_order_relaxed);
    if (cancel_.load(std::memory_order_relaxed)) return Finish(State::Failed, url_ + ": cancelled");
    {
        std::lock_guard lock(mutex_);
        body_ = std::move(body);
    }
    Finish(State::Succeeded, {});
}

}  // namespace castaway_system
