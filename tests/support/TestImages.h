#pragma once
// Pictures made in memory with the real encoders, for the decoder and fetch tests.
#include <png.h>
#include <cstdio>
#include <jpeglib.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace twtest {

namespace detail {
inline void appendPng(png_structp png, png_bytep data, png_size_t n) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
inline void flushPng(png_structp) {}
}  // namespace detail

/// A PNG of the given colour type and bit depth 8; `rows` holds the raw samples, row by row.
/// `palette` and `trns` are used for palette images. With `headerOnly` only the signature
/// and the header chunk are written (enough to claim any size).
inline std::string makePng(int w, int h, int colorType, const std::vector<uint8_t>& samples,
                           const std::vector<png_color>& palette = {}, const std::vector<uint8_t>& trns = {},
                           bool headerOnly = false) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, detail::appendPng, detail::flushPng);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!trns.empty()) png_set_tRNS(png, info, trns.data(), int(trns.size()), nullptr);
    png_write_info(png, info);
    if (!headerOnly) {
        const size_t stride = samples.size() / size_t(h);
        for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(samples.data() + stride * size_t(y)));
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

namespace detail {
/// A JPEG of `w` x `h` whose every row is `row` (RGB), baseline or progressive.
inline std::string encodeJpeg(int w, int h, std::vector<uint8_t> row, bool progressive) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    if (progressive) jpeg_simple_progression(&c);
    else jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&c, &p, 1);
    }
    jpeg_finish_compress(&c);
    std::string out(reinterpret_cast<const char*>(buf), size);
    jpeg_destroy_compress(&c);
    free(buf);
    return out;
}
}  // namespace detail

/// A baseline JPEG filled with one colour.
inline std::string makeJpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> row(size_t(w) * 3);
    for (int x = 0; x < w; ++x) { row[size_t(x) * 3] = r; row[size_t(x) * 3 + 1] = g; row[size_t(x) * 3 + 2] = b; }
    return detail::encodeJpeg(w, h, std::move(row), false);
}

namespace detail {
inline std::string be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
}  // namespace detail

/// A 1x1 PNG carrying `chunks` compressed text chunks, each inflating to `inflated` bytes:
/// small on the wire, gigabytes for a decoder that keeps the text.
inline std::string makeTextChunkPng(int chunks, size_t inflated) {
    std::string png = makePng(1, 1, PNG_COLOR_TYPE_RGB, {1, 2, 3});
    std::string text(inflated, 'a');
    uLongf n = compressBound(uLong(text.size()));
    std::string z(n, '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 9);
    z.resize(n);
    const std::string body = std::string("zTXtComment") + '\0' + '\0' + z;  // keyword, NUL, method 0
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    const std::string chunk = detail::be32(uint32_t(body.size() - 4)) + body + detail::be32(uint32_t(crc));
    std::string all;
    for (int i = 0; i < chunks; ++i) all += chunk;
    png.insert(33, all);  // after the signature and the header chunk
    return png;
}

/// A progressive JPEG whose last scan is repeated `repeats` more times: each repeat makes the
/// decoder go over the whole picture again.
inline std::string makeManyScanJpeg(int w, int h, int repeats) {
    std::vector<uint8_t> row(size_t(w) * 3);
    for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(i * 7);
    std::string out = detail::encodeJpeg(w, h, std::move(row), true);
    // Entropy-coded bytes stuff every 0xFF, so the last FF DA is the last scan's marker.
    const size_t sos = out.rfind("\xff\xda");
    const size_t eoi = out.size() - 2;
    const std::string scan = out.substr(sos, eoi - sos);
    std::string many;
    for (int i = 0; i < repeats; ++i) many += scan;
    out.insert(eoi, many);
    return out;
}

}  // namespace twtest
