#pragma once
// SHA-256 of a byte string, as lowercase hex. Names bundle cache files (so no address can
// name a path) and checks bundle payloads; no secret is involved, so a small local
// implementation saves the project a crypto library.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

class Sha256 {
public:
    Sha256();
    void update(std::string_view bytes);
    /// The digest; the object is spent afterwards.
    std::array<uint8_t, 32> finish();

    /// One-shot: the digest of `bytes` in lowercase hex (64 characters).
    static std::string hex(std::string_view bytes);

private:
    void block(const uint8_t* p);
    uint32_t h_[8];
    uint8_t buf_[64];
    size_t bufLen_ = 0;
    uint64_t total_ = 0;
};

}  // namespace tw
