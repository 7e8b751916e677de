// Decoding untrusted image bytes: formats, caps checked before decoding, pixel layout.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>

#include "support/TestImages.h"
#include "platform/ImageDecoder.h"
#include "platform/Sprite.h"

namespace {

// The most memory this process has held so far.
long peakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // On Linux this field is in kilobytes and is a high-water mark that never falls, so the
    // difference between two readings shows only growth beyond the earlier peak.
    return u.ru_maxrss;
}

// Every case is a picture two pixels wide and one high, so whatever the source format, the decoder
// must return 2 * 1 * 4 = 8 bytes in RGBA order.
TEST(ImageDecoder, PngOfEachColourTypeBecomesRgba) {
    struct Case {
        const char* what;
        int colorType;
        std::vector<uint8_t> samples;  // 2x1 pixels
        std::vector<png_color> palette;
        // One alpha value per palette entry, counted from entry 0; entries past the end of the
        // list are opaque. In the palette case {0} makes entry 0 transparent and leaves entry 1 at
        // 255, so samples {0, 1} become {255, 0, 0, 0} and {0, 0, 255, 255}.
        std::vector<uint8_t> trns;
        std::vector<uint8_t> rgba;     // expected, both pixels
    };
    // what, colour type, samples, palette, transparency, expected RGBA
    const Case cases[] = {
        {"rgb gets opaque alpha", PNG_COLOR_TYPE_RGB, {10, 20, 30, 40, 50, 60}, {}, {}, {10, 20, 30, 255, 40, 50, 60, 255}},
        {"rgba kept", PNG_COLOR_TYPE_RGB_ALPHA, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"grey spread to rgb", PNG_COLOR_TYPE_GRAY, {0, 200}, {}, {}, {0, 0, 0, 255, 200, 200, 200, 255}},
        {"palette with transparency", PNG_COLOR_TYPE_PALETTE, {0, 1}, {{255, 0, 0}, {0, 0, 255}}, {0},
         {255, 0, 0, 0, 0, 0, 255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string png = twtest::makePng(2, 1, c.colorType, c.samples, c.palette, c.trns);
        // Stops here if the picture could not be built, so that a failure of the helper is not
        // taken for one of the decoder.
        ASSERT_FALSE(png.empty());
        tw::DecodedImage img = tw::decodeImage(png, {}, "t.png");
        ASSERT_TRUE(img.ok()) << img.error;
        EXPECT_EQ(img.texture->width, 2);
        EXPECT_EQ(img.texture->height, 1);
        EXPECT_EQ(img.texture->pixels, c.rgba);
        EXPECT_EQ(img.texture->name, "t.png");
    }
}

TEST(ImageDecoder, JpegDecodesToRgba) {
    std::string jpg = twtest::makeJpeg(16, 8, 200, 40, 40);
    tw::DecodedImage img = tw::decodeImage(jpg);
    ASSERT_TRUE(img.ok()) << img.error;
    EXPECT_EQ(img.texture->width, 16);
    EXPECT_EQ(img.texture->height, 8);
    // 16 * 8 * 4 = 512 bytes. This has to be an ASSERT because the checks below index into the
    // pixels.
    ASSERT_EQ(img.texture->pixels.size(), 16u * 8 * 4);
    // JPEG is lossy, so colours are compared with a margin of 8: red may come back as 192 to 208.
    // Alpha does not exist in the file and is filled in by the decoder, so it must be exactly 255.
    EXPECT_NEAR(img.texture->pixels[0], 200, 8);
    EXPECT_NEAR(img.texture->pixels[1], 40, 8);
    EXPECT_EQ(img.texture->pixels[3], 255);
}

TEST(ImageDecoder, BadOrOversizedBytesAreRefusedWithAReason) {
    std::vector<uint8_t> px(4 * 4 * 3, 128);
    std::string good = twtest::makePng(4, 4, PNG_COLOR_TYPE_RGB, px);
    struct Case {
        const char* what;
        std::string bytes;
        // Filled in the order width, height, bytes; {} keeps the defaults, whose 4096x4096 appears
        // in the message for the huge header. {2, 4096, 1u << 20} refuses the 4x4 picture on its
        // width alone, and {4096, 4096, 10} on its byte count alone.
        tw::ImageLimits limits;
        const char* errorFragment;
    };
    // what, bytes, limits, expected error fragment
    const Case cases[] = {
        {"html error page", "<html>404</html>", {}, "not a PNG or JPEG image"},
        {"empty body", "", {}, "not a PNG or JPEG image"},
        {"header claims 100000x100000",  // refused before libpng allocates a row
         twtest::makePng(100000, 100000, PNG_COLOR_TYPE_RGB, {}, {}, {}, true), {}, "larger than the cap of 4096x4096"},
        {"wider than a tight cap", good, {2, 4096, 1u << 20}, "larger than the cap of 2x4096"},
        {"more bytes than the cap", good, {4096, 4096, 10}, "bytes is larger than the cap"},
        {"png cut inside its pixels", good.substr(0, good.size() - 20), {}, "could not be decoded"},
        {"jpeg header only", twtest::makeJpeg(8, 8, 0, 0, 0).substr(0, 20), {}, "JPEG image could not be decoded"},
        {"jpeg larger than the cap", twtest::makeJpeg(64, 8, 0, 0, 0), {32, 32, 1u << 20}, "larger than the cap of 32x32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tw::DecodedImage img = tw::decodeImage(c.bytes, c.limits);
        EXPECT_FALSE(img.ok());
        // Only a fragment is searched for, so the rest of the message may change, but a refusal
        // for the wrong reason still fails the case.
        EXPECT_NE(img.error.find(c.errorFragment), std::string::npos) << img.error;
    }
}

// Pictures within the byte and pixel caps that were built to exhaust memory or time.
TEST(ImageDecoder, HostilePicturesInsideTheCapsAreCutShort) {
    // Each text chunk inflated to 7 MB and was kept: 300 of them held 2 GB for one pixel.
    const std::string textBomb = twtest::makeTextChunkPng(40, 7u << 20);
    // The text has to compress to less than 4 MiB; a bigger file could be turned away for its
    // size, and the memory check below would then prove nothing.
    ASSERT_LT(textBomb.size(), 4u << 20);
    // Read after the picture is built, so the memory spent on building it is not charged to the
    // decoder.
    const long before = peakKilobytes();
    tw::DecodedImage png = tw::decodeImage(textBomb);
    ASSERT_TRUE(png.ok()) << png.error;  // the pixel is still there
    EXPECT_EQ(png.texture->pixels, (std::vector<uint8_t>{1, 2, 3, 255}));
    // The limit is 64 MiB of growth. Keeping all 40 inflated chunks would take 40 * 7 = 280 MiB.
    EXPECT_LT(peakKilobytes() - before, 64 * 1024) << "kilobytes more at the peak";

    // At 64x64 the picture is far below the pixel cap, so only the number of scans can get it
    // refused.
    tw::DecodedImage manyScans = tw::decodeImage(twtest::makeManyScanJpeg(64, 64, 5000));
    EXPECT_FALSE(manyScans.ok());
    EXPECT_NE(manyScans.error.find("more than 64 scans"), std::string::npos) << manyScans.error;
    // A normal progressive picture is well within the scan cap.
    EXPECT_TRUE(tw::decodeImage(twtest::makeManyScanJpeg(64, 64, 0)).ok());
}

TEST(ImageDecoder, DecodingStopsWhenAbandonedOrOutOfTime) {
    const std::string jpg = twtest::makeManyScanJpeg(64, 64, 0);
    const std::string png = twtest::makePng(1, 1, PNG_COLOR_TYPE_RGB, {1, 2, 3});
    // Already true before decoding starts, so the outcome does not depend on timing between
    // threads. The limits hold only a pointer to this flag, which therefore has to outlive the
    // decodeImage calls.
    std::atomic<bool> abandon{true};
    tw::ImageLimits abandoned;
    abandoned.abandon = &abandon;
    tw::ImageLimits noTime;
    // A negative budget is used up before the first check, so even a one-pixel picture runs out of
    // time on a fast machine.
    noTime.maxSeconds = -1;
    // Both formats are run through both limits, because a check present in one decoding path says
    // nothing about the other.
    for (const std::string* bytes : {&jpg, &png}) {
        tw::DecodedImage a = tw::decodeImage(*bytes, abandoned);
        EXPECT_FALSE(a.ok());
        EXPECT_NE(a.error.find("abandoned"), std::string::npos) << a.error;
        tw::DecodedImage t = tw::decodeImage(*bytes, noTime);
        EXPECT_FALSE(t.ok());
        EXPECT_NE(t.error.find("time budget"), std::string::npos) << t.error;
    }
}

TEST(Sprite, IsCutOnlyFromARectangleInsideTheTexture) {
    auto tex = std::make_shared<tw::Texture>();
    tex->width = 64;
    tex->height = 32;
    tex->pixels.assign(64 * 32 * 4, 0);
    struct Case {
        tw::Rect rect;
        bool ok;
    };
    // rectangle, accepted
    const Case cases[] = {
        {{0, 0, 64, 32}, true},    // the whole texture
        {{10, 5, 20, 10}, true},   // a part
        {{10, 0, 64, 32}, false},  // placeholder offset plus the full size runs out of the texture
        {{0, 0, 0, 10}, false},    // empty
        {{-1, 0, 10, 10}, false},  // starts outside
    };
    for (const auto& c : cases) {
        std::string err;
        // A refused rectangle gives a null sprite and a reason in err. With {10, 0, 64, 32} the
        // right edge would be 10 + 64 = 74, past the texture's width of 64.
        auto s = tw::Sprite::create(tex, c.rect, {0.5f, 0.5f}, &err);
        EXPECT_EQ(s != nullptr, c.ok) << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
        if (s) {
            EXPECT_EQ(s->rect, c.rect);
            // Compares pointers, not pixels: the sprite shares the texture it was cut from.
            EXPECT_EQ(s->texture, tex);
        } else {
            EXPECT_FALSE(err.empty());
        }
    }
    EXPECT_EQ(tw::Sprite::create(nullptr, {0, 0, 1, 1}, {}), nullptr);
}

}  // namespace
