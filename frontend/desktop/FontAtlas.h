#pragma once
// Text for the UI: the DejaVu face (shipped in the assets' fonts/ folder; the system font
// folders are the fall-back), rasterised with stb_truetype into one glyph atlas per pixel-size
// bucket on first use. Needs a current GL context for the atlases.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FontAtlas {
public:
    struct Glyph {
        float x0, y0, x1, y1;  ///< quad relative to the pen, pixels, y down
        float s0, t0, s1, t1;  ///< atlas coordinates
        float advance;
    };
    struct Face {
        float pixelSize = 0;
        unsigned texture = 0;
        float ascent = 0, descent = 0, lineGap = 0;  ///< pixels; descent negative
        std::map<uint32_t, Glyph> glyphs;
        float whiteS = 0, whiteT = 0;  ///< a fully covered texel: shapes draw with it, in the same batch
        const Glyph* glyph(uint32_t cp) const;
    };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// The font file to use: DejaVuSans.ttf, else DejaVuSans-Bold.ttf, looked up in
    /// `assetDir`/fonts and then in the fonts folders of the XDG data directories.
    static std::string findFont(const std::string& assetDir);
    /// Reads the font; false with `error` when there is none or it does not parse.
    bool load(const std::string& path, std::string& error);
    bool loaded() const;
    /// Whether the atlases hold a slot for the code point (the ranges baked).
    static bool bakes(uint32_t cp);
    /// Whether the loaded font draws the code point.
    bool hasGlyph(uint32_t cp) const;

    /// The baked face nearest above `pixels` (capped); draw it scaled by pixels / pixelSize.
    const Face& face(float pixels);
    /// Kerning between two code points in the face's pixels.
    float kerning(const Face& f, uint32_t a, uint32_t b) const;

    /// Next code point of UTF-8 text at `i` (advancing it); U+FFFD for broken bytes.
    static uint32_t decodeUtf8(std::string_view s, size_t& i);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::map<int, std::unique_ptr<Face>> faces_;
};
