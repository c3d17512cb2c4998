#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace castaway_system {

// SHA-256 over a stream of bytes, as lower-case hex (over the system's crypto library on the
// desktop, our own in the browser build).
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Update(std::string_view bytes);
    // The digest of everything given so far; the object starts over afterwards.
    std::string FinishHex();

    static std::string Hex(std::string_view bytes) {
        Sha256 sha;
        sha.Update(bytes);
        return sha.FinishHex();
    }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace castaway_system
