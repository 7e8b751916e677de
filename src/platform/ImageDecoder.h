#pragma once
// Decoding of downloaded pictures. The bytes come from the network and are untrusted: the
// byte count and the dimensions in the header are checked against caps before any pixel is
// decoded, and decoding goes through libpng and libjpeg-turbo, which get security fixes.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Texture.h"

namespace tw {

struct DecodedImage {
    std::shared_ptr<const Texture> texture;  ///< null on failure
    std::string error;                        ///< why it failed; empty on success
    bool ok() const { return texture != nullptr; }
};

struct ImageLimits {
    int maxWidth = 4096;
    int maxHeight = 4096;
    size_t maxBytes = 4u << 20;  ///< encoded size
    int maxScans = 64;           ///< JPEG scans; a progressive picture needs about ten
    double maxSeconds = 5;       ///< decoding time; more means a picture built to stall us
    /// When set (by an owner shutting down), decoding gives up at its next check.
    const std::atomic<bool>* abandon = nullptr;
};

/// PNG or JPEG bytes to an RGBA8 texture named `name`. Anything else, anything over the
/// caps, and anything the decoder rejects is a failure with a readable error. PNG text,
/// colour-profile and other ancillary chunks are skipped unread (only transparency is kept).
DecodedImage decodeImage(std::string_view bytes, const ImageLimits& limits = {}, std::string name = {});
inline DecodedImage decodeImage(std::string_view bytes, int maxWidth, int maxHeight, size_t maxBytes,
                                std::string name = {}) {
    ImageLimits limits;
    limits.maxWidth = maxWidth;
    limits.maxHeight = maxHeight;
    limits.maxBytes = maxBytes;
    return decodeImage(bytes, limits, std::move(name));
}

}  // namespace tw
