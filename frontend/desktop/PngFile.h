#pragma once
// RGBA pictures to and from PNG files (libpng), for screenshots and their tests.
#include <cstdint>
#include <string>
#include <vector>

class PngFile {
public:
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  ///< RGBA, rows top to bottom

    /// Writes an 8-bit RGBA PNG; false with `error` when the file cannot be written.
    static bool write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);
    /// Reads any PNG as RGBA; false with `error` when it cannot.
    bool read(const std::string& path, std::string& error);
};
