/*
 * Computes SHA-256 through OpenSSL's EVP interface, with the digest context held behind Impl. The
 * constructor readies the context, Update feeds it, and FinishHex reads the result and readies it
 * again.
 */
#include "platform/system/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace castaway_system {

struct Sha256::Impl {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~Impl() { EVP_MD_CTX_free(ctx); }
    void Reset() {
        // Covers a failed allocation as well as a failed start; both throw.
        if (!ctx || EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) != 1)
            throw std::runtime_error("SHA-256 is not available");
    }
};

Sha256::Sha256() : impl_(std::make_unique<Impl>()) { impl_->Reset(); }
Sha256::~Sha256() = default;

void Sha256::Update(std::string_view bytes) { EVP_DigestUpdate(impl_->ctx, bytes.data(), bytes.size()); }

std::string Sha256::FinishHex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(impl_->ctx, digest, &length);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(static_cast<std::size_t>(length) * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: 0x5a gives '5', then 'a'.
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 15]);
    }
    impl_->Reset();
    return out;
}

}  // namespace castaway_system
