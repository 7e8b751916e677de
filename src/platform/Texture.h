#pragma once
// A decoded picture in memory: RGBA, 8 bits per channel, rows top to bottom.
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  ///< width × height × 4 bytes
    std::string name;             ///< where it came from (an address or a file name)

    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace tw
