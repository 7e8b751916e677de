#pragma once
// Pictures made in memory with the real encoders, for the decoder and fetch tests.
#include <png.h>
#include <cstdio>
#include <jpeglib.h>

#include <cstdint>
#include <string>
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

/// A baseline JPEG filled with one colour.
inline std::string makeJpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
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
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(size_t(w) * 3);
    for (int x = 0; x < w; ++x) { row[size_t(x) * 3] = r; row[size_t(x) * 3 + 1] = g; row[size_t(x) * 3 + 2] = b; }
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

}  // namespace twtest
