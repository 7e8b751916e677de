// Frames drawn through the real renderer into an offscreen framebuffer (llvmpipe where there
// is no GPU), checked for what must be there rather than against golden pictures.
#include <gtest/gtest.h>

#include <memory>

#include "GlTestContext.h"
#include "desktop/FrameRenderer.h"
#include "desktop/PngFile.h"
#include "platform/Image.h"
#include "platform/Material.h"
#include "platform/Renderer.h"
#include "platform/Rigidbody.h"
#include "platform/ScrollBar.h"
#include "support/TestWorld.h"

namespace {

constexpr int kW = 640, kH = 360;

using twtest::Rgb;

// A level as the renderer sees it: a camera behind a red ship on the sea, looking 12° down.
const char* kLevel = R"([
  {"name": "Cam", "tag": "MainCamera", "position": [0, 6, -24], "rotation": [12, 0, 0],
   "components": [{"type": "Camera", "cullingMask": {"except": ["Radar", "Invisible"]}}]},
  {"name": "Ship", "tag": "Player", "position": [0, 2.2, 0],
   "components": [{"type": "Renderer", "mesh": "ship", "size": [8, 7, 30], "color": [0.9, 0.1, 0.1, 1]}]}
])";

bool reddish(const uint8_t* p) { return p[0] > 110 && p[1] < 70 && p[2] < 70; }

int countWhere(const std::vector<uint8_t>& px, float x0, float y0, float x1, float y1, bool (*pred)(const uint8_t*)) {
    int n = 0;
    for (int y = static_cast<int>(y0 * kH); y < static_cast<int>(y1 * kH); ++y)
        for (int x = static_cast<int>(x0 * kW); x < static_cast<int>(x1 * kW); ++x)
            n += pred(&px[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4]);
    return n;
}

}  // namespace

namespace fixture {

// One GL context and renderer for the suite; each test builds its own world.
class FrameRenderer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        context_ = std::make_unique<twtest::GlTestContext>(kW, kH);
        if (!context_->ok()) return;
        renderer_ = std::make_unique<::FrameRenderer>();
        std::string err;
        if (!renderer_->init(TW_ASSET_DIR, err)) {
            initError_ = err;
            renderer_.reset();
        }
    }
    static void TearDownTestSuite() {
        renderer_.reset();
        context_.reset();
    }
    void SetUp() override {
        if (!context_->ok()) GTEST_SKIP() << "no GL context: " << context_->error();
        ASSERT_TRUE(renderer_) << initError_;
    }
    std::vector<uint8_t> draw(twtest::TestWorld& w, const std::string& tag = {}) {
        w->input().setScreenSize({kW, kH});
        context_->bind();
        renderer_->render(w.world(), kW, kH);
        auto px = context_->pixels();
        // TW_TEST_SHOTS=DIR keeps each frame as DIR/<test>.png, to look at by eye.
        if (const char* dir = std::getenv("TW_TEST_SHOTS")) {
            std::string err;
            PngFile::write(std::string(dir) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + tag + ".png",
                           kW, kH, px, err);
        }
        return px;
    }
    static inline std::unique_ptr<twtest::GlTestContext> context_;
    static inline std::unique_ptr<::FrameRenderer> renderer_;
    static inline std::string initError_;
};

TEST_F(FrameRenderer, LevelShowsSkyAboveSeaBelowAndTheShipInTheMiddle) {
    twtest::TestWorld w;
    w.spawn(kLevel);
    w.stepFrame();
    auto px = draw(w);
    const Rgb sky = twtest::meanColour(px, kW, kH, 0, 0, 1, 0.15f);
    const Rgb sea = twtest::meanColour(px, kW, kH, 0, 0.8f, 0.25f, 1);
    const Rgb seaRight = twtest::meanColour(px, kW, kH, 0.75f, 0.8f, 1, 1);
    EXPECT_GT(sky.b, sky.r + 0.15f) << "the sky is blue";
    EXPECT_GT(sky.luma(), 0.5f) << "and bright";
    for (const Rgb& s : {sea, seaRight}) {
        EXPECT_GT(s.b, s.r + 0.05f) << "the sea is blue";
        EXPECT_GT(s.g, s.r) << "with some green in it";
        EXPECT_LT(s.luma(), sky.luma() - 0.2f) << "and darker than the sky";
    }
    EXPECT_GT(countWhere(px, 0.4f, 0.35f, 0.6f, 0.75f, reddish), 150) << "the red hull is in the middle";
    EXPECT_EQ(countWhere(px, 0, 0, 0.3f, 1, reddish), 0) << "and nowhere at the sides";
}

TEST_F(FrameRenderer, CamerasDrawByDepthIntoTheirViewportsWithTheirLayers) {
    // A radar camera over the right fifth draws only the "Radar" layer on its green clear
    // colour; the main camera must not draw the radar's yellow marker, which sits in its view.
    twtest::TestWorld w;
    w.spawn(kLevel);
    w.spawn(R"([
      {"name": "RadarCam", "position": [0, 100, 0], "rotation": [90, 0, 0],
       "components": [{"type": "Camera", "depth": 5, "orthographic": true, "orthographicSize": 30,
                       "rect": [0.8, 0.6, 1, 0.3], "cullingMask": ["Radar"], "clearColor": [0, 0.6, 0, 1]}]},
      {"name": "Marker", "layer": "Radar", "position": [0, 10, 0],
       "components": [{"type": "Renderer", "mesh": "box", "size": [12, 1, 12], "color": [1, 1, 0, 1],
                       "material": {"name": "MarkerMat", "shader": "unlit"}}]},
      {"name": "Ghost", "layer": "Invisible", "position": [0, 4, -8],
       "components": [{"type": "Renderer", "mesh": "box", "size": [3, 3, 3], "color": [1, 0, 1, 1]}]}
    ])");
    w.stepFrame();
    auto px = draw(w);
    // Radar viewport: x 0.8 … 1 (clipped at the edge), y 0.6 … 0.9 from the bottom.
    const Rgb radarEdge = twtest::meanColour(px, kW, kH, 0.81f, 0.11f, 0.84f, 0.14f);
    EXPECT_LT(radarEdge.r, 0.1f);
    EXPECT_NEAR(radarEdge.g, 0.6f, 0.05f) << "the radar clears to its own colour";
    EXPECT_GT(twtest::countNear(px, kW, kH, 0.8f, 0.1f, 1, 0.4f, {1, 1, 0}, 0.1f), 100) << "and shows its marker";
    EXPECT_EQ(twtest::countNear(px, kW, kH, 0, 0, 0.79f, 1, {1, 1, 0}, 0.15f), 0) << "the main view does not";
    EXPECT_EQ(twtest::countNear(px, kW, kH, 0, 0, 1, 1, {1, 0, 1}, 0.2f), 0) << "nor the Invisible layer";
}

TEST_F(FrameRenderer, DisabledRendererAndInactiveObjectDrawNothing) {
    twtest::TestWorld w;
    w.spawn(kLevel);
    w->find("Ship")->getComponent<tw::Renderer>()->setEnabled(false);
    w.spawn(R"({"name": "Off", "active": false, "position": [0, 2, 0],
                "components": [{"type": "Renderer", "mesh": "sphere", "size": [6, 6, 6], "color": [0.9, 0.1, 0.1, 1]}]})");
    w.stepFrame();
    auto px = draw(w);
    EXPECT_EQ(countWhere(px, 0, 0, 1, 1, reddish), 0);
}

TEST_F(FrameRenderer, SkyFollowsTheSkyMaterialsTint) {
    // "_Tint" reads as a sky-box tint: 0.5 grey leaves the sky as painted, lower darkens it.
    auto skyWith = [&](float tint) {
        twtest::TestWorld w;
        w.spawn(kLevel);
        w->materials().get("Sky")->setColor("_Tint", {tint, tint, tint, 1});
        w.stepFrame();
        auto px = draw(w);
        return twtest::meanColour(px, kW, kH, 0, 0, 1, 0.15f).luma();
    };
    const float neutral = skyWith(0.5f), dark = skyWith(0.1f);
    EXPECT_GT(neutral, 0.5f);
    EXPECT_LT(dark, neutral * 0.4f);
}

TEST_F(FrameRenderer, TintColorOfATransparentMaterialShows) {
    // The parking area: a plane tinted through "_TintColor", drawn in the transparent queue.
    twtest::TestWorld w;
    w.spawn(kLevel);
    w->find("Ship")->setActive(false);
    w.spawn(R"({"name": "ParkHere", "position": [0, 1, 0],
                "components": [{"type": "Renderer", "mesh": "plane", "size": [30, 1, 40],
                                "material": {"name": "Parking", "shader": "unlit", "renderQueue": 3000,
                                             "colors": {"_TintColor": [0, 1, 1, 0.8]}}}]})");
    w.stepFrame();
    auto px = draw(w);
    const Rgb mid = twtest::meanColour(px, kW, kH, 0.45f, 0.45f, 0.55f, 0.55f);
    EXPECT_GT(mid.g, 0.7f);
    EXPECT_GT(mid.b, 0.7f);
    EXPECT_LT(mid.r, 0.2f);
}

TEST_F(FrameRenderer, UiImagesFillTextsAndLeversLandWhereTheLayoutPutsThem) {
    // Reference canvas 1920 × 1080 on a 640 × 360 screen: one canvas unit is a third of a pixel.
    twtest::TestWorld w;
    w.spawn(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Fuel", "position": [-600, 300, 0],
       "components": [{"type": "Image", "size": [400, 100], "color": [0, 1, 0, 1], "fillAmount": 0.5}]},
      {"name": "Plate", "position": [0, 0, 0],
       "components": [{"type": "Image", "size": [900, 240], "color": [0, 0, 0, 1]}],
       "children": [{"name": "Label", "components": [{"type": "Text", "text": "HELLO CAPTAIN", "fontSize": 120,
                                                       "size": [900, 240], "color": [1, 1, 1, 1]}]}]},
      {"name": "Lever", "position": [750, 0, 0],
       "components": [{"type": "ScrollBar", "size": [120, 600], "direction": "bottomToTop", "value": 1,
                       "handleSize": 0.2}]}
    ]})");
    w.stepFrame();
    auto px = draw(w);
    // Fuel bar: canvas centre (360, 840) → pixels x 53 … 187, y from the top 63 … 97; half filled.
    auto frac = [](float px, float total) { return px / total; };
    const Rgb filled = twtest::meanColour(px, kW, kH, frac(60, kW), frac(68, kH), frac(115, kW), frac(92, kH));
    const Rgb empty = twtest::meanColour(px, kW, kH, frac(125, kW), frac(68, kH), frac(180, kW), frac(92, kH));
    EXPECT_GT(filled.g, 0.95f);
    EXPECT_LT(filled.r, 0.05f);
    EXPECT_LT(empty.g, 0.9f) << "the unfilled half shows what is behind";
    // The label: white glyphs on the black plate (x 170 … 470, y 140 … 220).
    const int white = twtest::countNear(px, kW, kH, frac(170, kW), frac(140, kH), frac(470, kW), frac(220, kH), {1, 1, 1}, 0.1f);
    const int black = twtest::countNear(px, kW, kH, frac(170, kW), frac(140, kH), frac(470, kW), frac(220, kH), {0, 0, 0}, 0.1f);
    EXPECT_GT(white, 300) << "the text is drawn";
    EXPECT_GT(black, white) << "inside its plate";
    // The lever at the top: handle in the upper fifth of its track (x 550 … 590, y 80 … 280).
    const int top = twtest::countNear(px, kW, kH, frac(555, kW), frac(82, kH), frac(585, kW), frac(115, kH), {0.97f, 0.97f, 0.94f}, 0.08f);
    const int bottom = twtest::countNear(px, kW, kH, frac(555, kW), frac(245, kH), frac(585, kW), frac(278, kH), {0.97f, 0.97f, 0.94f}, 0.08f);
    EXPECT_GT(top, 200);
    EXPECT_EQ(bottom, 0);
}

TEST_F(FrameRenderer, RainAndLightningShowWhileTheWeatherObjectsAreOn) {
    // The weather events switch the cameras' "...Rain" children and their "...Lightning" lights.
    auto frame = [&](bool rain, bool flash) {
        twtest::TestWorld w;
        w.spawn(kLevel);
        w.spawn(std::string(R"({"name": "OrbitRain", "active": )") + (rain ? "true" : "false") + R"(, "children": [
                    {"name": "OrbitLightning", "components": [{"type": "Light", "lightType": "point", "intensity": 2,
                                                               "enabled": )" + (flash ? "true" : "false") + "}]}]}");
        w.stepFrame();
        return draw(w);
    };
    const auto clear = frame(false, false), rain = frame(true, false), flash = frame(true, true);
    const Rgb clearSky = twtest::meanColour(clear, kW, kH, 0, 0, 1, 0.15f), rainSky = twtest::meanColour(rain, kW, kH, 0, 0, 1, 0.15f);
    EXPECT_LT(rainSky.b - rainSky.r, (clearSky.b - clearSky.r) * 0.6f) << "a rainy sky is grey";
    int streaks = 0;
    for (size_t i = 0; i < rain.size(); i += 4) streaks += rain[i] != clear[i] && rain[i] > clear[i];
    EXPECT_GT(streaks, 500) << "rain streaks lighten the view";
    EXPECT_GT(twtest::meanColour(flash, kW, kH, 0, 0, 1, 1).luma(), twtest::meanColour(rain, kW, kH, 0, 0, 1, 1).luma() + 0.2f)
        << "lightning lights everything up";
}

TEST_F(FrameRenderer, HighQualityMultisamplesTheViewsAndResolvesThemIntoTheTarget) {
    // A yellow diamond in a radar view on its green clear colour, unlit: single-sampled every
    // pixel is one or the other; multisampled, the diamond's slanted edges blend the two. The
    // UI drawn after the resolve still lands on top.
    auto frame = [&](int quality) {
        twtest::TestWorld w;
        w.spawn(kLevel);
        w.spawn(R"([
          {"name": "RadarCam", "position": [0, 100, 0], "rotation": [90, 0, 0],
           "components": [{"type": "Camera", "depth": 5, "orthographic": true, "orthographicSize": 30,
                           "rect": [0.6, 0.5, 0.4, 0.5], "cullingMask": ["Radar"], "clearColor": [0, 0.6, 0, 1]}]},
          {"name": "Marker", "layer": "Radar", "position": [0, 10, 0], "rotation": [0, 30, 0],
           "components": [{"type": "Renderer", "mesh": "box", "size": [20, 1, 20], "color": [1, 1, 0, 1],
                           "material": {"name": "MarkerMat", "shader": "unlit"}}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Badge", "position": [0, 0, 0], "components": [{"type": "Image", "size": [200, 200], "color": [1, 0, 1, 1]}]}]}
        ])");
        w->prefs().setInt("Quality", quality);
        w.stepFrame();
        return draw(w);
    };
    auto blended = [](const std::vector<uint8_t>& px) {
        int n = 0;  // radar pixels (right 40 %, top half) that are neither the green nor the yellow
        for (int y = kH / 20; y < kH / 2 - kH / 20; ++y)
            for (int x = kW * 13 / 20; x < kW * 19 / 20; ++x) {
                const uint8_t* p = &px[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
                const bool green = p[0] < 8 && p[2] < 8, yellow = p[0] > 247 && p[1] > 247 && p[2] < 8;
                n += !green && !yellow;
            }
        return n;
    };
    renderer_->multisampleInSoftware = true;  // the test machine may have no GPU
    const auto low = frame(0);
    EXPECT_EQ(renderer_->samples(), 1);
    const auto high = frame(2);
    renderer_->multisampleInSoftware = false;
    if (renderer_->samples() < 2) GTEST_SKIP() << "the driver has no multisampled framebuffers";
    EXPECT_LT(blended(low), 10) << "single-sampled edges are hard";
    EXPECT_GT(blended(high), 150) << "multisampled edges blend";
    for (const auto* px : {&low, &high}) {
        EXPECT_GT(twtest::countNear(*px, kW, kH, 0.65f, 0.05f, 0.95f, 0.45f, {1, 1, 0}, 0.05f), 2000) << "the marker is there";
        EXPECT_GT(twtest::countNear(*px, kW, kH, 0.45f, 0.45f, 0.55f, 0.55f, {1, 0, 1}, 0.05f), 1000) << "the UI lands on top";
        EXPECT_GT(twtest::meanColour(*px, kW, kH, 0, 0, 0.5f, 0.15f).luma(), 0.5f) << "the main view's sky is resolved too";
    }
}

TEST_F(FrameRenderer, LighthouseAndBuoyLampsShineAtNightAndInStormsOnly) {
    // By day the lantern is glass and the buoy's lamp a yellow cap; after dark (the sky's tint
    // low), at a low sun or in rain, a halo glows round each and the beam sweeps out.
    enum class When { Day, Night, Dusk, Storm };
    auto frame = [&](When when) {
        twtest::TestWorld w;
        w.spawn(kLevel);
        w->find("Ship")->setActive(false);
        w.spawn(R"([
          {"name": "Light", "position": [-12, 0, 40], "components": [{"type": "Renderer", "mesh": "lighthouse", "size": [5, 16, 5],
                                                                      "color": [0.95, 0.95, 0.92, 1], "center": [0, 8, 0]}]},
          {"name": "Buoy", "position": [6, 0.5, 10], "components": [{"type": "Renderer", "mesh": "buoy", "size": [1.6, 3, 1.6],
                                                                     "color": [0.1, 0.6, 0.2, 1]}]}
        ])");
        if (when == When::Night) w->materials().get("Sky")->setColor("_Tint", {0.05f, 0.05f, 0.05f, 1});
        if (when == When::Dusk)
            w.spawn(R"({"name": "Sun", "rotation": [4, 30, 0], "components": [{"type": "Light", "lightType": "directional"}]})");
        if (when == When::Storm) w.spawn(R"({"name": "OrbitRain"})");
        w.stepFrame();
        return draw(w, std::to_string(static_cast<int>(when)));
    };
    // Lamplight: yellow to orange, red well above blue (neither the sea, the sky nor the red bands).
    auto warm = [](const uint8_t* p) { return p[0] > 90 && p[0] > p[2] + 40 && 2 * p[1] > p[0]; };
    struct Case {
        When when;
        bool lit;
    };
    int dayLantern = 0;
    float dayWarmth = 0;  // red over blue just above the buoy's lamp
    for (const Case c : {Case{When::Day, false}, Case{When::Night, true}, Case{When::Dusk, true}, Case{When::Storm, true}}) {
        SCOPED_TRACE(static_cast<int>(c.when));
        const auto px = frame(c.when);
        // The lantern stands left of the middle near the horizon; the buoy's lamp right of the
        // middle, a little below it, with open water just above it.
        const int lantern = countWhere(px, 0.2f, 0.1f, 0.45f, 0.45f, warm);
        const Rgb aboveLamp = twtest::meanColour(px, kW, kH, 0.572f, 0.402f, 0.597f, 0.42f);
        if (!c.lit) {
            dayLantern = lantern;
            EXPECT_LT(lantern, 5) << "no light in the lantern by day";
            EXPECT_LT(aboveLamp.r, aboveLamp.b) << "nor round the buoy's lamp: the sea shows blue";
            dayWarmth = aboveLamp.r - aboveLamp.b;
            continue;
        }
        EXPECT_GT(lantern, dayLantern + 60) << "the lantern's halo and beam";
        EXPECT_GT(aboveLamp.r - aboveLamp.b, dayWarmth + 0.08f) << "the buoy's lamp glows warm round itself";
    }
}

TEST_F(FrameRenderer, ShipsWithoutAWakeOfTheirOwnTrailOneAsFastAsTheyGo) {
    // An AI ferry's template has no wake: the renderer lays one behind it from its speed,
    // whether its body moves it or a script moves its transform.
    enum class Moving { No, Body, Script };
    auto frame = [&](Moving moving) {
        twtest::TestWorld w;
        w.spawn(R"({"name": "Cam", "tag": "MainCamera", "position": [0, 12, -36], "rotation": [20, 0, 0],
                    "components": [{"type": "Camera", "cullingMask": {"except": ["Radar", "Invisible"]}}]})");
        w.spawn(std::string(R"({"name": "Ferry", "position": [0, 0, 0], "components": [)") +
                (moving == Moving::Script ? "" : R"({"type": "Rigidbody", "useGravity": false, "drag": 0})") + R"(],
                    "children": [{"name": "FerryHull", "components": [{"type": "Renderer", "mesh": "lineferry",
                                  "size": [3.5, 6.4, 11.043], "center": [0, 2.15, 0], "color": [0.15, 0.45, 0.75, 1]}]}]})");
        tw::GameObject* ferry = w->find("Ferry");
        if (moving == Moving::Body) ferry->getComponent<tw::Rigidbody>()->setVelocity({0, 0, 8});
        w.stepFrame();
        draw(w);
        if (moving == Moving::Script) ferry->transform().setPosition({0, 0, 8.0f / 60});
        w.stepFrame();
        return draw(w, std::to_string(static_cast<int>(moving)));
    };
    // Pixels that foam lightens, against the ship at rest: behind the stern, below the ship on
    // the screen, and none beside it.
    const auto still = frame(Moving::No);
    auto lightened = [&](const std::vector<uint8_t>& px, int x0, int x1) {
        int n = 0;
        for (int y = kH * 11 / 20; y < kH * 19 / 20; ++y)
            for (int x = x0; x < x1; ++x) {
                const size_t i = (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
                n += px[i] + px[i + 1] + px[i + 2] > still[i] + still[i + 1] + still[i + 2] + 60;
            }
        return n;
    };
    for (Moving m : {Moving::Body, Moving::Script}) {
        SCOPED_TRACE(static_cast<int>(m));
        const auto px = frame(m);
        EXPECT_GT(lightened(px, kW * 2 / 5, kW * 3 / 5), 400) << "white water in its wake";
        EXPECT_EQ(lightened(px, 0, kW / 5), 0) << "and only there";
    }
}

// The title card's lower third is a sea of rolling swells, not a flat band under a straight
// edge: its top line rises and falls across the screen, and the water darkens towards the
// screen's bottom.
TEST_F(FrameRenderer, TheTitleCardsSeaRollsAndDeepensTowardsTheBottom) {
    twtest::TestWorld w;
    renderer_->titleCard = 1;
    auto px = draw(w);
    renderer_->titleCard = 0;
    const auto luma = [&](int x, int y) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
        return (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255;
    };
    // Down each column from the sky just under the tagline to where the sea begins.
    int highest = kH, lowest = 0;
    for (int x = 4; x < kW; x += 8) {
        const int from = static_cast<int>(0.67f * kH);
        const float sky = luma(x, from);
        int y = from;
        while (y < kH - 1 && std::fabs(luma(x, y) - sky) < 0.04f) ++y;
        highest = std::min(highest, y), lowest = std::max(lowest, y);
    }
    EXPECT_GT(highest, static_cast<int>(0.67f * kH)) << "the sea lies below the tagline";
    EXPECT_LT(highest, static_cast<int>(0.8f * kH)) << "and fills the lower third";
    EXPECT_GE(lowest - highest, 3) << "its top edge rolls, it is not a straight line";
    const Rgb top = twtest::meanColour(px, kW, kH, 0, 0.74f, 1, 0.77f);
    const Rgb bottom = twtest::meanColour(px, kW, kH, 0, 0.96f, 1, 1);
    EXPECT_GT(top.luma(), bottom.luma() + 0.04f) << "the water darkens towards the bottom";
    EXPECT_GT(bottom.b, bottom.r) << "and stays blue";
}


// A camera that went under with its ship (a wreck's bridge view): it sees the sea's underside
// and deep water all round, whatever the target held before, not black where no sky is drawn.
TEST_F(FrameRenderer, ACameraUnderTheSeaSeesWaterAllRound) {
    {  // A stale frame: the whole target magenta.
        twtest::TestWorld w;
        w.spawn(R"([{"name": "Fill", "components": [{"type": "Camera", "cullingMask": ["Invisible"], "clearColor": [1, 0, 1, 1]}]}])");
        w.stepFrame();
        auto px = draw(w, "-stale");
        ASSERT_GT(twtest::countNear(px, kW, kH, 0, 0, 1, 1, {1, 0, 1}, 0.1f), kW * kH / 2);
    }
    twtest::TestWorld w;
    w.spawn(R"([{"name": "Cam", "tag": "MainCamera", "position": [0, -6, -24], "rotation": [-20, 0, 0],
                 "components": [{"type": "Camera", "cullingMask": {"except": ["Radar", "Invisible"]}}]}])");
    w.stepFrame();
    auto px = draw(w);
    EXPECT_EQ(twtest::countNear(px, kW, kH, 0, 0, 1, 1, {1, 0, 1}, 0.2f), 0) << "nothing of the stale frame";
    for (float y0 : {0.0f, 0.45f, 0.9f}) {
        SCOPED_TRACE(y0);
        const Rgb water = twtest::meanColour(px, kW, kH, 0, y0, 1, y0 + 0.1f);
        EXPECT_GT(water.b, water.r + 0.05f) << "blue-green water";
        EXPECT_GT(water.g, water.r + 0.05f);
        EXPECT_EQ(countWhere(px, 0, y0, 1, y0 + 0.1f, [](const uint8_t* p) { return p[0] < 8 && p[1] < 8 && p[2] < 8; }), 0)
            << "no black";
    }
}

}  // namespace fixture

