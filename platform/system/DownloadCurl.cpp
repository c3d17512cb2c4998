/*
 * Carries out a transfer with libcurl, blocking the worker thread until it ends. While curl runs,
 * it calls back into Write for received data and Progress for the announced size, and both also
 * watch the cancel flag. Run then turns curl's result and the HTTP status into one call to Finish.
 */
#include <curl/curl.h>

#include "platform/system/Download.h"

// The desktop's transfers: libcurl, on the download's own thread.

namespace castaway_system {

namespace {
// Several downloads may start at once on their own threads, so call_once makes the others wait
// until the global setup is done.
void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

struct DownloadCallbacks {
    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* d = static_cast<Download*>(self);
        size_t n = size * count;
        // Returning anything but the number of bytes offered makes curl abort the transfer.
        if (d->cancel_.load(std::memory_order_relaxed)) return 0;
        // The announced size is checked by curl; a body that keeps going past it is cut here.
        if (static_cast<std::int64_t>(d->body_.size() + n) > d->limits_.maxBytes) {
            d->tooLarge_ = true;
            return 0;
        }
        // No lock is needed while appending: TakeBody leaves the body alone until the state is
        // Succeeded.
        d->body_.append(data, n);
        d->received_.store(static_cast<std::int64_t>(d->body_.size()), std::memory_order_relaxed);
        return n;
    }
    // curl calls this even when no data arrives, so a cancel is noticed on a silent server too.
    // The total is 0 while the size is unknown, and a non-zero return aborts.
    static int Progress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
        auto* d = static_cast<Download*>(self);
        d->total_.store(static_cast<std::int64_t>(total), std::memory_order_relaxed);
        (void)now;
        return d->cancel_.load(std::memory_order_relaxed) ? 1 : 0;
    }
};

void Download::Run() {
    GlobalInitOnce();
    CURL* curl = curl_easy_init();
    if (!curl) return Finish(State::Failed, "the download could not be set up");
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // Never raise signals: the game's threads must not be interrupted by a name lookup.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server may send us on, but only over the network and never into the local disk.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits_.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits_.totalTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits_.lowSpeedSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &DownloadCallbacks::Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    // Progress reports are off by default; without this line the Progress callback would not run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &DownloadCallbacks::Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "castaway");
    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    std::string scheme = url_.substr(0, url_.find(':'));
    bool overHttp = scheme == "http" || scheme == "https";
    // For curl, a 404 page is a completed transfer, so the status is judged here. A file transfer
    // has no HTTP status and skips this test.
    if (code == CURLE_OK && overHttp && (status < 200 || status >= 300))
        return Finish(State::Failed, url_ + ": the server answered " + std::to_string(status));
    if (code == CURLE_OK) return Finish(State::Succeeded, {});
    std::string why;
    // A size announced as too large gives curl's own code, but a body cut off in Write ends as a
    // general write error, which only tooLarge_ tells apart.
    if (code == CURLE_FILESIZE_EXCEEDED || tooLarge_)
        why = "larger than the limit of " + std::to_string(limits_.maxBytes) + " bytes";
    else if (code == CURLE_OPERATION_TIMEDOUT)
        why = "too slow or stalled (timed out)";
    else if (code == CURLE_TOO_MANY_REDIRECTS)
        why = "too many redirects";
    else
        why = errorText[0] ? errorText : curl_easy_strerror(code);
    Finish(State::Failed, url_ + ": " + why);
}

}  // namespace castaway_system
