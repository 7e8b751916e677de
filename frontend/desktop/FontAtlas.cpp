#include "desktop/FontAtlas.h"

#include <epoxy/gl.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {
// Pixel sizes that get their own atlas; others draw the next size up, scaled down.
constexpr int kBuckets[] = {10, 12, 14, 16, 18, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 128};

struct Range {
    int first, count;
};
// Latin with its extensions, punctuation, arrows, a few symbols the menus use.
constexpr Range kRanges[] = {{32, 95}, {160, 224}, {0x2010, 0x18}, {0x20AC, 1}, {0x2190, 4}, {0x2605, 2}, {0x2713, 2}};
}  // namespace

struct FontAtlas::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
};

FontAtlas::FontAtlas() : impl_(std::make_unique<Impl>()) {}

FontAtlas::~FontAtlas() {
    for (auto& [size, f] : faces_)
        if (f->texture) glDeleteTextures(1, &f->texture);
}

const FontAtlas::Glyph* FontAtlas::Face::glyph(uint32_t cp) const {
    auto it = glyphs.find(cp);
    if (it != glyphs.end()) return &it->second;
    it = glyphs.find('?');
    return it != glyphs.end() ? &it->second : nullptr;
}

std::string FontAtlas::findFont(const std::string& assetDir) {
    std::vector<fs::path> roots;
    if (!assetDir.empty()) roots.push_back(fs::path(assetDir) / "fonts");
    const char* xdg = std::getenv("XDG_DATA_DIRS");
    std::string dirs = xdg && *xdg ? xdg : "/usr/local/share:/usr/share";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        if (end > start) roots.push_back(fs::path(dirs.substr(start, end - start)) / "fonts");
        start = end + 1;
    }
    for (const char* wanted : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        for (const auto& root : roots) {
            std::error_code ec;
            if (!fs::is_directory(root, ec)) continue;
            for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
                 it != end; it.increment(ec)) {
                if (ec) break;
                if (it->path().filename() == wanted) return it->path().string();
            }
        }
    }
    return {};
}

bool FontAtlas::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the font " + path;
        return false;
    }
    impl_->data.assign(std::istreambuf_iterator<char>(in), {});
    const int offset = stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) {
        error = "the font " + path + " does not parse";
        impl_->data.clear();
        return false;
    }
    impl_->ok = true;
    return true;
}

bool FontAtlas::loaded() const { return impl_->ok; }

bool FontAtlas::bakes(uint32_t cp) {
    for (const Range& r : kRanges)
        if (cp >= static_cast<uint32_t>(r.first) && cp < static_cast<uint32_t>(r.first + r.count)) return true;
    return false;
}

bool FontAtlas::hasGlyph(uint32_t cp) const {
    return impl_->ok && stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) != 0;
}

const FontAtlas::Face& FontAtlas::face(float pixels) {
    int size = kBuckets[std::size(kBuckets) - 1];
    for (int b : kBuckets)
        if (b >= pixels) {
            size = b;
            break;
        }
    auto& slot = faces_[size];
    if (slot) return *slot;
    slot = std::make_unique<Face>();
    Face& f = *slot;
    f.pixelSize = static_cast<float>(size);
    if (!impl_->ok) return f;

    // Glyphs go in a dim × dim square; four fully covered rows below it serve the shapes.
    const int dim = size <= 24 ? 512 : size <= 56 ? 1024 : 2048, texH = dim + 4;
    std::vector<unsigned char> pixels8(static_cast<size_t>(dim) * static_cast<size_t>(texH));
    std::fill(pixels8.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(dim) * static_cast<size_t>(dim)), pixels8.end(), 255);
    f.whiteS = 0.5f;
    f.whiteT = (static_cast<float>(dim) + 2) / static_cast<float>(texH);
    stbtt_pack_context pc;
    stbtt_PackBegin(&pc, pixels8.data(), dim, dim, 0, 1, nullptr);
    for (const Range& r : kRanges) {
        std::vector<stbtt_packedchar> chars(static_cast<size_t>(r.count));
        stbtt_pack_range pr{};
        pr.font_size = static_cast<float>(size);
        pr.first_unicode_codepoint_in_range = r.first;
        pr.num_chars = r.count;
        pr.chardata_for_range = chars.data();
        stbtt_PackFontRanges(&pc, impl_->data.data(), 0, &pr, 1);
        for (int i = 0; i < r.count; ++i) {
            const stbtt_packedchar& c = chars[static_cast<size_t>(i)];
            if (c.x1 <= c.x0 && c.xadvance == 0) continue;  // not in the face, or did not fit
            Glyph g{c.xoff, c.yoff, c.xoff2, c.yoff2, c.x0 / float(dim), c.y0 / float(texH), c.x1 / float(dim),
                    c.y1 / float(texH), c.xadvance};
            f.glyphs.emplace(static_cast<uint32_t>(r.first + i), g);
        }
    }
    stbtt_PackEnd(&pc);

    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &asc, &desc, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(size));
    f.ascent = asc * scale;
    f.descent = desc * scale;
    f.lineGap = gap * scale;

    glGenTextures(1, &f.texture);
    glBindTexture(GL_TEXTURE_2D, f.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, dim, texH, 0, GL_RED, GL_UNSIGNED_BYTE, pixels8.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return f;
}

float FontAtlas::kerning(const Face& f, uint32_t a, uint32_t b) const {
    if (!impl_->ok) return 0;
    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, f.pixelSize);
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b)) * scale;
}

uint32_t FontAtlas::decodeUtf8(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) > s.size()) return 0xFFFD;
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        unsigned char cc = byte(i);
        if ((cc & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (cc & 0x3F);
        ++i;
    }
    return cp;
}
