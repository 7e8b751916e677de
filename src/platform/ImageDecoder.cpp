/*
 * Turns PNG or JPEG bytes into an RGBA8 texture, or into an error text. decodeImage checks the
 * encoded size, picks a decoder by the leading bytes and passes the limits on. Each decoder splits
 * in two: an outer function owns the library structs, the pixel buffer and the error text, and an
 * inner one holds the setjmp and makes the calls that may fail. Library errors, an expired time
 * budget and the abandon flag all end in a longjmp to that inner function, which reports failure,
 * and the outer one then frees the structs and builds the result.
 */
#include "platform/ImageDecoder.h"

#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

namespace tw {

namespace {

std::string dims(uint64_t w, uint64_t h) { return std::to_string(w) + "x" + std::to_string(h); }

// PNG stores its numbers high byte first: 00 00 01 00 gives 256. The casts come before the shifts
// so that a top byte of 0x80 or more does not shift into the sign of an int.
uint32_t be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The time budget and the owner's abandon flag, checked as the decoders read.
struct Budget {
    // Time runs from the construction of the Budget, on a clock that changes to the system time do
    // not move. A zero or negative maxSeconds puts the deadline at now, so the first stop()
    // already reports it.
    std::chrono::steady_clock::time_point deadline;
    const std::atomic<bool>* abandon;
    explicit Budget(const ImageLimits& l)
        : deadline(std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       std::chrono::duration<double>(l.maxSeconds > 0 ? l.maxSeconds : 0))),
          abandon(l.abandon) {}
    /// Why decoding must stop now, or null.
    const char* stop() const {
        // Relaxed order is enough because the flag guards no other data; a set flag only has to be
        // noticed at some later check.
        if (abandon && abandon->load(std::memory_order_relaxed)) return "abandoned";
        if (std::chrono::steady_clock::now() >= deadline) return "decoding took longer than its time budget";
        return nullptr;
    }
};

// --- PNG -------------------------------------------------------------------------------------

struct PngSource {
    const unsigned char* data;
    size_t size;
    size_t pos;
    const Budget* budget;
    char error[256];
};

// libpng does not allow its error handler to return, so this jumps to the setjmp in decodePngRows.
// The message is copied first, cut to 255 characters, into the PngSource that decodePng still
// holds after the jump.
void pngError(png_structp png, png_const_charp msg) {
    auto* src = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(src->error, sizeof src->error, "%s", msg ? msg : "unknown error");
    png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, png_size_t n) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // pos never passes size, so the subtraction cannot wrap, whereas pos + n might overflow. With
    // 100 bytes and pos at 90, a request for 11 is refused.
    if (n > src->size - src->pos) png_error(png, "image data ends early");
    if (const char* why = src->budget->stop()) png_error(png, why);
    std::memcpy(out, src->data + src->pos, n);
    src->pos += n;
}

// Only plain data lives in this frame across setjmp; the outputs are reached by pointer.
bool decodePngRows(png_structp png, png_infop info, const ImageLimits* limits, int* outW, int* outH,
                   std::vector<uint8_t>* pixels, std::vector<png_bytep>* rows) {
    // A png_error in the calls below comes back here as a second return from setjmp. The vectors
    // belong to the caller, so their destructors still run after a jump.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, static_cast<png_uint_32>(limits->maxWidth), static_cast<png_uint_32>(limits->maxHeight));
    png_set_chunk_cache_max(png, 256);
    // Text and profile chunks are never shown; compressed ones could inflate to gigabytes.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_malloc_max(png, 1u << 20);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
    bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // The next steps bring each PNG layout to four 8-bit channels. A 2-bit gray picture without
    // transparency is widened to 8 bits, copied to three channels and given 0xff as alpha. One
    // with a tRNS chunk gets its alpha from there, so the filler is left out.
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (trns) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !trns) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Makes the transformations above count in the row size, so it has to follow them and precede
    // the check below.
    png_read_update_info(png, info);
    // The buffer is sized for four bytes a pixel, so a 100 pixel row must be exactly 400 bytes; a
    // longer one would be written past its place.
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected pixel layout");
    pixels->resize(size_t(w) * h * 4);
    rows->resize(h);
    // The row pointers point into pixels, which must not be resized from here until the read is
    // over.
    for (png_uint_32 y = 0; y < h; ++y) (*rows)[y] = pixels->data() + size_t(y) * w * 4;
    png_read_image(png, rows->data());
    *outW = static_cast<int>(w);
    *outH = static_cast<int>(h);
    return true;
}

DecodedImage decodePng(std::string_view bytes, const ImageLimits& limits, std::string name) {
    auto u = reinterpret_cast<const unsigned char*>(bytes.data());
    // The header is checked by hand first, so a huge claim is refused before libpng allocates.
    if (bytes.size() < 33 || be32(u + 8) != 13 || std::memcmp(u + 12, "IHDR", 4) != 0)
        return {nullptr, "PNG image without a valid header"};
    // The size test above covers the 8 signature bytes and the whole 25 byte IHDR chunk: length 4,
    // type 4, data 13, checksum 4. Width and height open the data, hence offsets 16 and 20.
    uint32_t w = be32(u + 16), h = be32(u + 20);
    if (w == 0 || h == 0) return {nullptr, "PNG image with no pixels"};
    // Compared unsigned, so a claimed width of 0x80000000 counts as huge and not as negative.
    if (w > uint32_t(limits.maxWidth) || h > uint32_t(limits.maxHeight))
        return {nullptr, "image of " + dims(w, h) + " pixels is larger than the cap of " +
                             dims(limits.maxWidth, limits.maxHeight)};

    Budget budget(limits);
    PngSource src{u, bytes.size(), 0, &budget, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, pngError, pngWarning);
    if (!png) return {nullptr, "PNG decoder could not start"};
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return {nullptr, "PNG decoder could not start"};
    }
    png_set_read_fn(png, &src, pngRead);
    int outW = 0, outH = 0;
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    bool ok = decodePngRows(png, info, &limits, &outW, &outH, &pixels, &rows);
    // Runs for success and failure alike, before ok is looked at. The error text lives in src, not
    // in the png struct, so it can still be read afterwards.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return {nullptr, std::string("PNG image could not be decoded: ") + src.error};
    auto t = std::make_shared<Texture>();
    t->width = outW;
    t->height = outH;
    t->pixels = std::move(pixels);
    t->name = std::move(name);
    return {std::move(t), {}};
}

// --- JPEG ------------------------------------------------------------------------------------

struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to mgr, and the handlers cast it to
    // the whole JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr c) {
    auto* e = reinterpret_cast<JpegError*>(c->err);
    (*c->err->format_message)(c, e->message);
    // libjpeg expects error_exit not to return; the jump lands in decodeJpegRows, which answers
    // Failed.
    std::longjmp(e->jump, 1);
}
void jpegQuiet(j_common_ptr) {}

// Runs between scans and row groups: a picture that repeats its scans thousands of times
// would otherwise keep the decoder busy for minutes.
struct JpegProgress {
    // First member for the same reason as in JpegError: jpegProgress casts the pointer back.
    jpeg_progress_mgr mgr;
    const Budget* budget;
    int maxScans;
};

// Nothing with a destructor may live in these frames: the jump skips it.
void jpegProgress(j_common_ptr c) {
    auto* p = reinterpret_cast<JpegProgress*>(c->progress);
    auto* e = reinterpret_cast<JpegError*>(c->err);
    const char* why = p->budget->stop();
    // With maxScans at 64, decoding stops once the 65th scan is being read. This reason wins over
    // the budget's when both apply.
    if (reinterpret_cast<j_decompress_ptr>(c)->input_scan_number > p->maxScans)
        std::snprintf(e->message, sizeof e->message, "more than %d scans", p->maxScans);
    else if (why)
        std::snprintf(e->message, sizeof e->message, "%s", why);
    else
        return;
    std::longjmp(e->jump, 1);
}

enum class JpegOutcome { Ok, TooLarge, Failed };

// As for PNG: plain data only in the frame that holds the jump buffer.
JpegOutcome decodeJpegRows(jpeg_decompress_struct* cinfo, JpegError* err, std::string_view bytes,
                           const ImageLimits* limits, int* outW, int* outH, std::vector<uint8_t>* pixels) {
    if (setjmp(err->jump)) return JpegOutcome::Failed;
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(cinfo, TRUE);
    *outW = static_cast<int>(cinfo->image_width);
    *outH = static_cast<int>(cinfo->image_height);
    // Tested between reading the header and jpeg_start_decompress, which allocates the working
    // buffers. The size is already stored by then, so the caller can name it in the error.
    if (cinfo->image_width > unsigned(limits->maxWidth) || cinfo->image_height > unsigned(limits->maxHeight))
        return JpegOutcome::TooLarge;
    // A libjpeg-turbo extension that writes RGBA directly with alpha at 255, so no second pass
    // over the pixels is needed.
    cinfo->out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(cinfo);
    if (cinfo->output_components != 4) ERREXIT(cinfo, JERR_CONVERSION_NOTIMPL);
    const size_t stride = size_t(cinfo->output_width) * 4;
    pixels->resize(stride * cinfo->output_height);
    // libjpeg advances output_scanline itself by the rows it delivered, so it serves as both the
    // loop counter and the row's place in the buffer.
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = pixels->data() + stride * cinfo->output_scanline;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    *outW = static_cast<int>(cinfo->output_width);
    *outH = static_cast<int>(cinfo->output_height);
    return JpegOutcome::Ok;
}

DecodedImage decodeJpeg(std::string_view bytes, const ImageLimits& limits, std::string name) {
    jpeg_decompress_struct cinfo;
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.output_message = jpegQuiet;
    // This call clears the struct except for err, so the error manager goes in before it, and the
    // memory cap and progress hook after it.
    jpeg_create_decompress(&cinfo);
    // Enough for the coefficients of a full-size progressive picture, no more.
    cinfo.mem->max_memory_to_use = 160l << 20;
    Budget budget(limits);
    JpegProgress progress{{}, &budget, limits.maxScans};
    progress.mgr.progress_monitor = jpegProgress;
    cinfo.progress = &progress.mgr;
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    JpegOutcome r = decodeJpegRows(&cinfo, &err, bytes, &limits, &w, &h, &pixels);
    // Reached on all three outcomes, since errors inside decodeJpegRows return here as Failed.
    jpeg_destroy_decompress(&cinfo);
    if (r == JpegOutcome::TooLarge)
        return {nullptr, "image of " + dims(unsigned(w), unsigned(h)) + " pixels is larger than the cap of " +
                             dims(limits.maxWidth, limits.maxHeight)};
    if (r == JpegOutcome::Failed) return {nullptr, std::string("JPEG image could not be decoded: ") + err.message};
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->pixels = std::move(pixels);
    t->name = std::move(name);
    return {std::move(t), {}};
}

}  // namespace

DecodedImage decodeImage(std::string_view bytes, const ImageLimits& limits, std::string name) {
    if (bytes.size() > limits.maxBytes)
        return {nullptr, "image data of " + std::to_string(bytes.size()) + " bytes is larger than the cap of " +
                             std::to_string(limits.maxBytes)};
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto u = reinterpret_cast<const unsigned char*>(bytes.data());
    // The format is told by content alone; the name is only passed on to the texture.
    if (bytes.size() >= 8 && std::memcmp(u, kPng, 8) == 0) return decodePng(bytes, limits, std::move(name));
    if (bytes.size() >= 3 && u[0] == 0xff && u[1] == 0xd8 && u[2] == 0xff) return decodeJpeg(bytes, limits, std::move(name));
    return {nullptr, "not a PNG or JPEG image"};
}

}  // namespace tw
