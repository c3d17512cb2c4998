#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// A small HTTP/1.1 server for download tests. It listens on 127.0.0.1 only, on a port the
// system picks, answers one connection at a time (every answer closes its connection), and
// stops by itself when dropped or when its lifetime is up, whichever comes first.
class LoopbackHttpServer {
public:
    struct Response {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        bool announceLength = true;  // send Content-Length (else the body ends with the connection)
        // Send only this many bytes of the body, then ...
        std::size_t sendOnly = std::string::npos;
        // ... close at once (a cut), or hold the connection open this long first (a stall).
        double holdSeconds = 0;
        // Send this many bytes, then wait for Release() before sending the rest.
        std::size_t pauseAt = std::string::npos;

        // Chained set-up: Response::Of("body").Status(404).Cut(10)
        static Response Of(std::string body = {}) {
            Response r;
            r.body = std::move(body);
            return r;
        }
        Response& Status(int s) { return status = s, *this; }
        Response& Header(std::string k, std::string v) {
            return headers.emplace_back(std::move(k), std::move(v)), *this;
        }
        Response& NoLength() { return announceLength = false, *this; }
        Response& Cut(std::size_t bytes) { return sendOnly = bytes, *this; }
        Response& Hold(double seconds) { return holdSeconds = seconds, *this; }
        Response& PauseAt(std::size_t bytes) { return pauseAt = bytes, *this; }
    };
    using Handler = std::function<Response(const std::string& path)>;

    explicit LoopbackHttpServer(Handler handler, std::chrono::seconds lifetime = std::chrono::seconds(60))
        : handler_(std::move(handler)), deadline_(std::chrono::steady_clock::now() + lifetime) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listen_ < 0) throw std::runtime_error("no socket for the test server");
        int yes = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listen_, 8) != 0) {
            ::close(listen_);
            throw std::runtime_error("the test server cannot listen on the loopback interface");
        }
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }

    ~LoopbackHttpServer() {
        stop_ = true;
        Release();
        if (thread_.joinable()) thread_.join();
        ::close(listen_);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_; }
    // Lets a paused answer send the rest of its body.
    void Release() {
        std::lock_guard lock(gateMutex_);
        released_ = true;
        gate_.notify_all();
    }

    // A port on the loopback interface with nothing listening (for "connection refused"); 0
    // when the system gives none, to which a connection fails all the same.
    static int ClosedPort() {
        int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0) return 0;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        const bool bound = ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                           ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
        ::close(s);
        return bound ? ntohs(addr.sin_port) : 0;
    }

private:
    bool Over() const { return stop_ || std::chrono::steady_clock::now() > deadline_; }

    void Serve() {
        while (!Over()) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            Answer(c);
            ::close(c);
        }
    }

    // Reads the request head (bounded), then sends what the handler says.
    void Answer(int c) {
        std::string head;
        char buf[1024];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384 && !Over()) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            head.append(buf, static_cast<std::size_t>(n));
        }
        auto sp1 = head.find(' ');
        auto sp2 = head.find(' ', sp1 + 1);
        if (sp1 == std::string::npos || sp2 == std::string::npos) return;
        std::string path = head.substr(sp1 + 1, sp2 - sp1 - 1);
        ++requests_;
        Response r = handler_(path);
        std::string out = "HTTP/1.1 " + std::to_string(r.status) + " Test\r\nConnection: close\r\n";
        if (r.announceLength) out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
        for (auto& [k, v] : r.headers) out += k + ": " + v + "\r\n";
        out += "\r\n";
        if (!Send(c, out)) return;
        std::size_t end = std::min(r.sendOnly, r.body.size());
        std::size_t pause = std::min(r.pauseAt, end);
        if (!Send(c, r.body.substr(0, pause))) return;
        if (pause < end) {
            std::unique_lock lock(gateMutex_);
            gate_.wait_until(lock, deadline_, [this] { return released_ || stop_.load(); });
            lock.unlock();
            if (!Send(c, r.body.substr(pause, end - pause))) return;
        }
        auto holdUntil = std::chrono::steady_clock::now() + std::chrono::duration<double>(r.holdSeconds);
        while (std::chrono::steady_clock::now() < holdUntil && !Over())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    static bool Send(int c, const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::send(c, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    Handler handler_;
    std::chrono::steady_clock::time_point deadline_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::mutex gateMutex_;
    std::condition_variable gate_;
    bool released_ = false;
    std::thread thread_;
};

}  // namespace testsupport
