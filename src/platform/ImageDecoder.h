#pragma once
// Decoding of downloaded pictures. The bytes come from the network and are untrusted: the
// byte count and the dimensions in the header are checked against caps before any pixel is
// decoded, and decoding goes through libpng and libjpeg-turbo, which get security fixes.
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
};

/// PNG or JPEG bytes to an RGBA8 texture named `name`. Anything else, anything over the
/// caps, and anything the decoder rejects is a failure with a readable error.
DecodedImage decodeImage(std::string_view bytes, const ImageLimits& limits = {}, std::string name = {});
inline DecodedImage decodeImage(std::string_view bytes, int maxWidth, int maxHeight, size_t maxBytes,
                                std::string name = {}) {
    return decodeImage(bytes, ImageLimits{maxWidth, maxHeight, maxBytes}, std::move(name));
}

}  // namespace tw
