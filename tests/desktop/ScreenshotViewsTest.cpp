// The game's own screens drawn by the desktop app on the offscreen driver, checked for what
// must be on them (bar colours where the layout puts the bars, sea, sky, a ship, the cabin,
// the shop's ship and buttons, the menu's title) rather than against golden pictures, which
// differ between drivers. TW_TEST_SHOTS=DIR keeps each checked frame as DIR/<name>.png.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "desktop/DesktopApp.h"
#include "desktop/PngFile.h"
#include "controls/CamSwitchManager.h"
#include "controls/SteeringWheel.h"
#include "level/HelpManager.h"
#include "level/HudFeedback.h"
#include "level/IngameUiManager.h"
#include "level/PointerScript.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/SqlitePrefs.h"
#include "platform/UiLayout.h"
#include "platform/World.h"
#include "session/LevelStaging.h"
#include "support/DesktopTestApp.h"

namespace {

constexpr int kW = 640, kH = 360;

// A frame as RGBA rows, top row first, with helpers in pixel rectangles (y from the top).
struct Shot {
    std::vector<uint8_t> px;
    const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4]; }
    template <class Pred>
    int count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(kH, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kW, x1); ++x) n += pred(at(x, y)) ? 1 : 0;
        return n;
    }
    twtest::Rgb mean(int x0, int y0, int x1, int y1) const {
        return twtest::meanColour(px, kW, kH, float(x0) / kW, float(y0) / kH, float(x1) / kW, float(y1) / kH);
    }
};

// A UI element's rectangle in picture pixels (y from the top), shrunk by `inset` on each side.
struct PixRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int area() const { return (x1 - x0) * (y1 - y0); }
};
std::optional<PixRect> rectOf(tw::GameObject* o, int inset = 2) {
    if (!o) return std::nullopt;
    auto r = tw::UiLayout::screenRect(o, {kW, kH});
    if (!r) return std::nullopt;
    PixRect p;
    p.x0 = static_cast<int>(r->x) + inset;
    p.x1 = static_cast<int>(r->x + r->width) - inset;
    p.y0 = kH - static_cast<int>(r->y + r->height) + inset;
    p.y1 = kH - static_cast<int>(r->y) - inset;
    return p;
}
std::optional<PixRect> rectOf(tw::World& w, const char* path, int inset = 2) { return rectOf(w.find(path), inset); }

// A renderer's box as a camera sees it, in picture pixels (y from the top); empty when any
// corner lies behind the camera.
PixRect onScreen(const tw::Camera& cam, const tw::Renderer& r) {
    PixRect box{kW, kH, 0, 0};
    for (const tw::Vec3& c : r.worldCorners()) {
        const tw::Vec3 sp = cam.worldToScreenPoint(c, {kW, kH});
        if (sp.z <= 0) return {};
        box = {std::min(box.x0, static_cast<int>(sp.x)), std::min(box.y0, kH - static_cast<int>(sp.y)),
               std::max(box.x1, static_cast<int>(sp.x) + 1), std::max(box.y1, kH - static_cast<int>(sp.y) + 1)};
    }
    return box;
}

class ScreenshotViews : public ::testing::Test {
protected:
    void SetUp() override {
        if (!twtest::offscreenGl()) GTEST_SKIP() << "no GL context on the offscreen driver";
    }

    // Opens the app on a scene; frames go to an own framebuffer of exactly kW × kH.
    std::unique_ptr<DesktopApp> open(const std::string& scene, int level = 0) {
        SessionOptions o = twtest::desktopOptions(dir, scene, kW, kH, level);
        o.ads = "none";
        o.screenshotFile = dir / "unused.png";
        auto app = std::make_unique<DesktopApp>(o);
        if (app->open() != DesktopApp::OpenResult::Ok) {
            ADD_FAILURE() << app->error();
            return nullptr;
        }
        return app;
    }
    static void frames(DesktopApp& app, int n) {
        for (int i = 0; i < n; ++i) app.frame(1.0f / 30);
    }
    // Level2 switched to the view from above, as the camera key does.
    std::unique_ptr<DesktopApp> openLevel2FromAbove() {
        auto app = open("Level2", 2);
        if (!app) return nullptr;
        frames(*app, 30);
        for (int i = 0; i < 3; ++i) {
            app->input().pressCamera(app->world());
            frames(*app, 10);
        }
        if (IngameUiManager::instance->camCount != 3) {
            ADD_FAILURE() << "the camera key did not reach the top view";
            return nullptr;
        }
        return app;
    }
    Shot grab(DesktopApp& app, const std::string& name) {
        const std::string path = dir / (name + ".png");
        std::string err;
        Shot s;
        EXPECT_TRUE(app.saveScreenshot(path, err)) << err;
        PngFile png;
        EXPECT_TRUE(png.read(path, err)) << err;
        s.px = png.pixels;
        s.px.resize(static_cast<size_t>(kW) * kH * 4);
        if (const char* keep = std::getenv("TW_TEST_SHOTS")) {
            std::error_code ec;
            std::filesystem::copy_file(path, std::string(keep) + "/" + name + ".png",
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        return s;
    }

    twtest::TempDir dir;
};

TEST_F(ScreenshotViews, MenuShowsItsTitleAndTapToContinueOverTheBackground) {
    auto app = open("Menu");
    ASSERT_TRUE(app);
    frames(*app, 240);  // the title and "tap to continue" come in after three seconds
    Shot s = grab(*app, "Menu");
    tw::World& w = app->world();
    for (const char* path : {"MenuCanvas/Title", "MenuCanvas/TapToContinue"}) {
        auto r = rectOf(w, path);
        ASSERT_TRUE(r) << path << " is on screen";
        ASSERT_GT(r->area(), 100) << path;
        // Plain background would be one colour: a title or a button has edges and text.
        std::vector<bool> seen(1 << 12);
        int colours = 0;
        s.count(r->x0, r->y0, r->x1, r->y1, [&](const uint8_t* p) {
            const int key = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
            if (!seen[key]) seen[key] = true, ++colours;
            return true;
        });
        EXPECT_GT(colours, 6) << path << " is drawn, not plain background";
    }
    auto title = rectOf(w, "MenuCanvas/Title");
    EXPECT_GT(s.count(title->x0, title->y0, title->x1, title->y1, [](const uint8_t* p) { return p[0] > 180 && p[1] > 140 && p[2] < 120; }),
              300)
        << "the game's name in gold letters";
}

TEST_F(ScreenshotViews, ShopShowsAShipAndItsButtons) {
    auto app = open("ShipSelection");
    ASSERT_TRUE(app);
    frames(*app, 60);
    Shot s = grab(*app, "ShipSelection");
    tw::World& w = app->world();
    // The first ship on its turntable in the middle: its red hull and white superstructure.
    EXPECT_GT(s.count(kW * 3 / 10, kH * 3 / 10, kW * 7 / 10, kH * 6 / 10, [](const uint8_t* p) { return p[0] > 140 && p[1] < 80 && p[2] < 80; }),
              800)
        << "a red hull";
    // It stands on a stage of wooden planks in front of the hull, not on a pale grey disc
    // that outshines the ship.
    const int sx0 = kW * 40 / 100, sx1 = kW * 56 / 100, sy0 = kH * 60 / 100, sy1 = kH * 68 / 100;
    const int stage = (sx1 - sx0) * (sy1 - sy0);
    EXPECT_LT(s.count(sx0, sy0, sx1, sy1, [](const uint8_t* p) { return p[0] > 140 && p[1] > 140 && p[2] > 140; }), stage / 20)
        << "a pale stage brighter than the ship";
    EXPECT_GT(s.count(sx0, sy0, sx1, sy1, [](const uint8_t* p) { return p[0] > p[2] + 25 && p[0] < 160; }), stage / 2)
        << "a deck of dark timber";
    // The buttons a player needs: back, and play in the shop's orange.
    auto back = rectOf(w, "ShopCanvas/BackButton"), play = rectOf(w, "playBtn");
    ASSERT_TRUE(back && play);
    EXPECT_GT(s.count(back->x0, back->y0, back->x1, back->y1, [](const uint8_t* p) { return p[2] > p[0] + 60; }), back->area() / 2)
        << "the blue back button";
    EXPECT_GT(s.count(play->x0, play->y0, play->x1, play->y1, [](const uint8_t* p) { return p[0] > 200 && p[1] > 100 && p[2] < 80; }),
              play->area() / 2)
        << "the orange play button";
    EXPECT_GT(s.count(play->x0, play->y0, play->x1, play->y1, [](const uint8_t* p) { return p[2] > 150; }), 20)
        << "with its white label";
}

bool reddish(const uint8_t* p) { return p[0] > 120 && p[0] > p[2] + 50 && p[1] < 90; }
bool hullOrDeck(const uint8_t* p) { return reddish(p) || (p[0] > 170 && p[1] > 160 && p[2] > 150); }

// Offline the other games' pictures never come: their buttons show a card with a ship on the
// sea, not a blank white tile that looks broken.
TEST_F(ScreenshotViews, OtherGamesWithoutTheirPicturesShowCardsNotBlankTiles) {
    auto app = open("ShipSelection");
    ASSERT_TRUE(app);
    frames(*app, 60);
    tw::World& w = app->world();
    tw::GameObject* more = w.findAny("MoreGamesBtn");
    ASSERT_TRUE(more && more->getComponent<tw::Button>() && more->getComponent<tw::Button>()->click());
    frames(*app, 30);
    const Shot s = grab(*app, "ShipSelection-other-games");
    for (const char* name : {"OtherGame1", "OtherGame2", "OtherGame3"}) {
        SCOPED_TRACE(name);
        const auto r = rectOf(w.findAny(name));
        ASSERT_TRUE(r);
        const PixRect t = *r;
        ASSERT_GT(t.area(), 400);
        EXPECT_LT(s.count(t.x0, t.y0, t.x1, t.y1, [](const uint8_t* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; }), t.area() / 10)
            << "not a white tile";
        EXPECT_GT(s.count(t.x0, t.y0, t.x1, t.y1, [](const uint8_t* p) { return p[0] > 140 && p[1] < 80 && p[2] < 80; }), 20)
            << "a red hull on it";
        EXPECT_GT(s.count(t.x0, t.y0, t.x1, t.y1, [](const uint8_t* p) { return p[2] > p[0] + 60; }), t.area() / 3) << "sea and sky";
    }
}

// The fortune wheel reads as a wheel of prizes: eight sectors, light and dark by turns, one
// under each prize, not a plain disc with numbers on it.
TEST_F(ScreenshotViews, TheFortuneWheelShowsASectorForEachPrize) {
    auto app = open("ShipSelection");
    ASSERT_TRUE(app);
    frames(*app, 60);
    tw::World& w = app->world();
    tw::GameObject* spin = w.findAny("SpinBtn");
    ASSERT_TRUE(spin && spin->getComponent<tw::Button>() && spin->getComponent<tw::Button>()->click());
    frames(*app, 15);
    const Shot s = grab(*app, "ShipSelection-fortune-wheel");
    auto disc = tw::UiLayout::screenRect(w.findAny("FortuneWheelDisc"), {kW, kH});
    ASSERT_TRUE(disc);
    const float cx = disc->x + disc->width / 2, cy = static_cast<float>(kH) - (disc->y + disc->height / 2);
    const float reach = 0.4f * std::min(disc->width, disc->height);
    std::vector<float> sectors;
    for (int k = 0; k < 8; ++k) {
        // In each prize's sector, off its label and clear of the spokes.
        const float a = (static_cast<float>(k) + 0.3f) * tw::kPi / 4;
        const int x = static_cast<int>(cx + std::sin(a) * reach), y = static_cast<int>(cy - std::cos(a) * reach);
        sectors.push_back(s.mean(x - 1, y - 1, x + 2, y + 2).luma());
    }
    for (int k = 0; k < 8; ++k) {
        EXPECT_GT(std::fabs(sectors[static_cast<size_t>(k)] - sectors[static_cast<size_t>((k + 1) % 8)]), 0.05f)
            << "sector " << k << " against the next";
    }
}

TEST_F(ScreenshotViews, Level2InEachCameraViewShowsTheHudAndThatViewsContent) {
    auto app = open("Level2", 2);
    ASSERT_TRUE(app);
    frames(*app, 60);
    tw::World& w = app->world();
    for (int view = 0; view < 4; ++view) {
        SCOPED_TRACE("view " + std::to_string(view));
        IngameUiManager* hud = IngameUiManager::instance.get();
        ASSERT_TRUE(hud);
        ASSERT_EQ(hud->camCount, view) << "the camera key steps through the views";
        if (view >= 2) frames(*app, 35);  // the outside camera swings round in about a second
        Shot s = grab(*app, "Level2-view" + std::to_string(view));
        // The HUD in every view: a full fuel bar (white fill) and a whole hull (green).
        auto fuel = rectOf(w, "LevelHUD/HUDCanvas/HUD/FuelBar"), hull = rectOf(w, "LevelHUD/HUDCanvas/HUD/DamageBar");
        ASSERT_TRUE(fuel && hull);
        ASSERT_GT(fuel->area(), 200);
        const twtest::Rgb f = s.mean(fuel->x0, fuel->y0, fuel->x1, fuel->y1), d = s.mean(hull->x0, hull->y0, hull->x1, hull->y1);
        EXPECT_GT(f.luma(), 0.65f) << "fuel bar";
        EXPECT_LT(std::abs(f.r - f.b), 0.08f) << "fuel bar is white while fuel lasts";
        EXPECT_GT(d.g, d.r + 0.3f) << "hull bar is green";
        EXPECT_GT(d.g, d.b + 0.3f) << "hull bar is green";

        const twtest::Rgb sky = s.mean(0, kH / 10, kW * 3 / 4, kH / 5), sea = s.mean(kW / 4, kH * 4 / 5, kW * 3 / 4, kH);
        const int ship = s.count(kW * 2 / 5, kH * 7 / 20, kW * 3 / 5, kH * 3 / 5, hullOrDeck);
        tw::GameObject* cabin = w.find("CabinCanvas");
        const bool cabinShown = cabin && cabin->activeInHierarchy() && cabin->findChild("CabinThrottle") &&
                                tw::UiLayout::screenRect(cabin->findChild("CabinThrottle"), {kW, kH});
        if (view == 0) {
            EXPECT_GT(sky.b, sky.r + 0.08f) << "a blue sky above";
            EXPECT_GT(sea.b, sea.r + 0.05f) << "blue-green sea below";
            EXPECT_LT(sea.luma(), sky.luma() - 0.1f) << "the sea darker than the sky";
            EXPECT_GT(ship, 400) << "the player's ship in the middle";
            EXPECT_FALSE(cabinShown);
        } else if (view == 1) {
            EXPECT_TRUE(cabinShown) << "the cabin overlay with its own lever";
            EXPECT_LT(s.count(kW * 2 / 5, kH * 7 / 20, kW * 3 / 5, kH * 3 / 5, reddish), 20) << "the hull is hidden in the cabin";
            // The radar moves to a strip near the bottom.
            const twtest::Rgb strip = s.mean(kW / 4, kH * 70 / 100, kW * 3 / 4, kH * 92 / 100);
            EXPECT_LT(strip.luma(), sea.luma() + 0.05f);
            // Under the captain's box, shown above the sill, a band of sea shows through the
            // window before the sill: water, not the sill's wood or the console.
            const twtest::Rgb below = s.mean(kW * 30 / 100, kH * 575 / 1000, kW * 45 / 100, kH * 605 / 1000);
            EXPECT_GT(below.b, below.r + 0.05f) << "sea below the horizon, above the sill";
        } else {
            EXPECT_FALSE(cabinShown);
            // What the 3D view shows where no HUD part covers it.
            auto ui = tw::UiLayout::drawList(w, {kW, kH});
            // Full-screen fades and dims, see-through in play, hide nothing.
            std::erase_if(ui, [](const tw::UiElement& e) { return e.rect.width * e.rect.height > 0.9f * kW * kH; });
            auto scene = [&](int x, int y) {
                for (const tw::UiElement& e : ui)
                    if (x >= e.rect.x && x < e.rect.x + e.rect.width && kH - y >= e.rect.y && kH - y < e.rect.y + e.rect.height)
                        return false;
                return true;
            };
            auto shipShare = [&](int x0, int y0, int x1, int y1) {
                int seen = 0, ship = 0;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                        if (scene(x, y)) ++seen, ship += hullOrDeck(s.at(x, y)) ? 1 : 0;
                return seen ? static_cast<float>(ship) / static_cast<float>(seen) : 0.0f;
            };
            if (view == 2) {
                EXPECT_LT(shipShare(0, kH / 2, kW / 3, kH), 0.05f) << "the side camera stays outside the hull";
                EXPECT_GT(shipShare(kW / 3, kH / 4, kW * 2 / 3, kH * 3 / 4), 0.2f) << "with the ship before it";
            } else {
                // Rows of the middle third with ship in them: her length on screen.
                int rows = 0;
                for (int y = 0; y < kH; ++y) {
                    bool any = false;
                    for (int x = kW / 3; x < kW * 2 / 3 && !any; ++x) any = scene(x, y) && hullOrDeck(s.at(x, y));
                    rows += any ? 1 : 0;
                }
                EXPECT_GT(rows, kH / 8) << "the ship is more than a speck from above";
                EXPECT_LT(shipShare(0, 0, kW, kH), 0.2f) << "and the sea around her shows";
            }
        }
        app->input().pressCamera(w);
        frames(*app, 10);
    }
    EXPECT_EQ(IngameUiManager::instance->camCount, 0) << "and back to the view from behind";
}

TEST_F(ScreenshotViews, TopViewShowsFlecksOfFoamOnTheSeaAroundTheShip) {
    // From above the sea must not be one flat colour: with the ship at rest, only the foam on
    // the water tells the player where the sea is going by. Counted where no HUD part covers it.
    auto app = openLevel2FromAbove();
    ASSERT_TRUE(app);
    tw::World& w = app->world();
    frames(*app, 35);
    Shot s = grab(*app, "Level2-top-flecks");
    auto ui = tw::UiLayout::drawList(w, {kW, kH});
    std::erase_if(ui, [](const tw::UiElement& e) { return e.rect.width * e.rect.height > 0.9f * kW * kH; });
    auto covered = [&](int x, int y) {
        for (const tw::UiElement& e : ui)
            if (x >= e.rect.x - 2 && x < e.rect.x + e.rect.width + 2 && kH - y >= e.rect.y - 2 && kH - y < e.rect.y + e.rect.height + 2)
                return true;
        return false;
    };
    // A fleck is a small bright spot: brighter than the water a few pixels off on all four
    // sides (the sun's broad glint is not).
    auto luma = [&](int x, int y) {
        const uint8_t* p = s.at(x, y);
        return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
    };
    constexpr int kOff = 6;
    long seen = 0, flecks = 0;
    for (int y = kOff; y < kH - kOff; ++y)
        for (int x = kOff; x < kW - kOff; ++x) {
            // The ship and her foam lie in the middle fifth across.
            if ((x > kW * 2 / 5 && x < kW * 3 / 5) || covered(x, y) || covered(x - kOff, y) || covered(x + kOff, y) ||
                covered(x, y - kOff) || covered(x, y + kOff))
                continue;
            ++seen;
            const int around = (luma(x - kOff, y) + luma(x + kOff, y) + luma(x, y - kOff) + luma(x, y + kOff)) / 4;
            flecks += luma(x, y) > around + 14;
        }
    ASSERT_GT(seen, kW * kH / 5);
    EXPECT_GT(flecks, 100) << "foam flecks brighter than the water round them";
    EXPECT_LT(flecks, seen / 12) << "flecks, not a sheet of foam";
}

// From above, with the sun high on the roofs (as when a ship heels towards it, or straight
// overhead), the pale roofs keep their tint and their edges instead of clipping to flat white,
// and their paint reads as paint: light grey-green, not a white slab.
TEST_F(ScreenshotViews, TopViewRoofsKeepTheirPaintWithTheSunOnThem) {
    auto app = openLevel2FromAbove();
    ASSERT_TRUE(app);
    tw::World& w = app->world();
    const tw::Camera* cam = w.findAny("TopCam")->getComponent<tw::Camera>();
    tw::GameObject* ship = w.findWithTag("Player");
    ASSERT_TRUE(cam && ship && ship->findChild("Hull"));
    const tw::Renderer* hull = ship->findChild("Hull")->getComponent<tw::Renderer>();
    ASSERT_TRUE(hull);
    // The level's sun, 20° higher (the flat roofs face it as a 20° heel would turn them), and
    // the sun straight overhead.
    for (float sunPitch : {70.0f, 90.0f}) {
        SCOPED_TRACE("sun " + std::to_string(static_cast<int>(sunPitch)) + "° high");
        w.find("Sun")->transform().setEulerAngles({sunPitch, -30, 0});
        frames(*app, 5);
        const Shot s = grab(*app, "Level2-top-sun-" + std::to_string(static_cast<int>(sunPitch)));
        const PixRect box = onScreen(*cam, *hull);
        ASSERT_GT(box.area(), 400) << "the ship is on the screen";
        int pale = 0, white = 0;
        float luma = 0;
        s.count(box.x0, box.y0, box.x1, box.y1, [&](const uint8_t* p) {
            if (p[0] <= 150 || p[1] <= 150 || p[2] <= 150) return false;
            ++pale;
            white += p[0] > 235 && p[1] > 235 && p[2] > 235;
            luma += (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255;
            return true;
        });
        ASSERT_GT(pale, box.area() / 5) << "pale roofs seen from above";
        EXPECT_LT(white, pale / 10) << "few of them washed out to white";
        EXPECT_LT(luma / static_cast<float>(pale), 0.82f) << "the roofs as painted, a little lit, not near white";
    }
}

TEST_F(ScreenshotViews, AHitReddensTheScreensEdgesUntilTheFlashIsOver) {
    auto app = open("Level2", 2);
    ASSERT_TRUE(app);
    frames(*app, 60);
    IngameUiManager* hud = IngameUiManager::instance.get();
    ASSERT_TRUE(hud);
    // The left and right rims halfway up, where no HUD part sits: sea and sky before the hit.
    auto rims = [](const Shot& s) {
        const twtest::Rgb l = s.mean(0, kH * 2 / 5, 6, kH * 3 / 5), r = s.mean(kW - 6, kH * 2 / 5, kW, kH * 3 / 5);
        return std::min(l.r - l.b, r.r - r.b);
    };
    const float calm = rims(grab(*app, "Level2-calm"));
    EXPECT_LT(calm, 0.05f) << "no red rim in calm water";
    hud->damageControl(0.2f);
    frames(*app, 2);
    const Shot hit = grab(*app, "Level2-hit");
    EXPECT_GT(rims(hit), calm + 0.25f) << "a plainly red rim just after the hit";
    EXPECT_LT(hit.mean(kW * 2 / 5, kH * 2 / 5, kW * 3 / 5, kH * 3 / 5).r, 0.7f) << "the middle of the view stays clear";
    frames(*app, 45);
    EXPECT_LT(rims(grab(*app, "Level2-after")), calm + 0.03f) << "gone once the flash is over";
}

// The readouts in the top-left corner are read on a dark backing, not on whatever sky, sea or
// white ship lies behind them; the low-fuel warning is a red plate, not red text on the sea.
TEST_F(ScreenshotViews, TheHudReadoutsAreDrawnOnTheirBacking) {
    auto app = open("Level2", 2);
    ASSERT_TRUE(app);
    frames(*app, 60);
    tw::World& w = app->world();
    ASSERT_TRUE(HudFeedback::instance);
    HudFeedback::instance->lowFuel = 1.01f;  // the warning shows at any fuel level
    frames(*app, 2);
    const Shot s = grab(*app, "Hud-readouts");
    for (const char* path : {"LevelHUD/HUDCanvas/HUD/FuelLabel", "LevelHUD/HUDCanvas/HUD/DamageLabel",
                             "LevelHUD/HUDCanvas/HUD/SpeedText"}) {
        auto r = rectOf(w, path, 0);
        ASSERT_TRUE(r && r->area() > 50) << path;
        // Around the glyphs (whose cores are light) the label's box is dark.
        float luma = 0;
        int n = 0;
        s.count(r->x0, r->y0, r->x1, r->y1, [&](const uint8_t* p) {
            const float l = (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255;
            if (l < 0.6f) luma += l, ++n;
            return true;
        });
        ASSERT_GT(n, r->area() / 2) << path;
        EXPECT_LT(luma / static_cast<float>(n), 0.2f) << path << " stands on a dark backing";
    }
    auto plate = rectOf(w, "LevelHUD/HUDCanvas/HUD/LowFuelWarning", 1);
    ASSERT_TRUE(plate && plate->area() > 50);
    const int red = s.count(plate->x0, plate->y0, plate->x1, plate->y1,
                            [](const uint8_t* p) { return p[0] > 140 && p[1] < 70 && p[2] < 70; });
    EXPECT_GT(red, plate->area() / 2) << "LOW FUEL on a solid red plate";
}

// The route arrow, pointing abeam or astern with the sun anywhere round the sky, is an orange
// face on a dark rim: not a slab shaded dark when the view looks into the sun. From the helm
// it stands in a window, clear of the posts and of the HUD's boxes and buttons; from outside
// nothing of the ship (a mast, a rail, a roof) covers any of it.
TEST_F(ScreenshotViews, TheRouteArrowReadsAsAnOutlinedArrowInEveryLightAndView) {
    auto app = open("Level2", 2);
    ASSERT_TRUE(app);
    frames(*app, 60);
    tw::World& w = app->world();
    PointerScript* pointer = PointerScript::instance.get();
    ASSERT_TRUE(pointer && !pointer->_pos.empty() && !pointer->gameObject()->children().empty());
    const tw::Renderer* shape = pointer->gameObject()->children().front()->getComponent<tw::Renderer>();
    tw::GameObject* berth = pointer->_pos.front().get();
    tw::GameObject* sun = w.find("Sun");
    tw::GameObject* ship = w.findWithTag("Player");
    ASSERT_TRUE(shape && berth && sun && ship);
    const auto face = [](const uint8_t* p) { return p[0] > 150 && p[1] * 3 > p[0] && p[1] * 3 < p[0] * 2 && p[2] < 60; };
    const auto rim = [](const uint8_t* p) { return p[0] < 80 && p[2] < 45 && p[0] >= p[2]; };
    const auto post = [](const uint8_t* p) { return p[0] > 150 && p[1] > 150 && std::abs(p[0] - p[2]) < 25; };
    // The ship's own renderers, the cabin's among them: hidden, they show what they covered.
    std::vector<tw::Renderer*> shipParts;
    for (const auto& o : w.objects())
        for (const tw::GameObject* g = o.get(); g; g = g->parent())
            if (g == ship) {
                for (tw::Renderer* r : o->getComponents<tw::Renderer>())
                    if (r != shape && r->enabled()) shipParts.push_back(r);
                break;
            }
    ASSERT_FALSE(shipParts.empty());
    // In the order the camera key goes round: behind, the helm, the side.
    for (const char* camera : {"OrbitCamera", "CabinCam", "OrbitCamera"}) {
        const bool cabin = std::string(camera) == "CabinCam";
        const std::string view = IngameUiManager::instance->camCount == 2 ? "side" : cabin ? "cabin" : "behind";
        SCOPED_TRACE(view);
        const tw::Camera* cam = w.findAny(camera)->getComponent<tw::Camera>();
        ASSERT_TRUE(cam);
        for (float sunYaw : {-30.0f, 60.0f, 150.0f, 240.0f})
            for (float bearing : {90.0f, 180.0f, 270.0f}) {
                SCOPED_TRACE("sun from " + std::to_string(static_cast<int>(sunYaw)) + "°, target at " +
                             std::to_string(static_cast<int>(bearing)) + "°");
                sun->transform().setEulerAngles({50, sunYaw, 0});
                const tw::Vec3 way = tw::Quat::euler(0, bearing, 0) * ship->transform().forward();
                berth->transform().setPosition(ship->transform().position() + tw::Vec3{way.x, 0, way.z}.normalized() * 300);
                frames(*app, 2);
                const std::string name = "Arrow-" + view + "-" + std::to_string(static_cast<int>(sunYaw)) + "-" +
                                         std::to_string(static_cast<int>(bearing));
                const Shot s = grab(*app, name);
                const PixRect box = onScreen(*cam, *shape);
                ASSERT_GT(box.area(), 0) << "in front of the camera";
                ASSERT_TRUE(box.x0 >= 0 && box.y0 >= 0 && box.x1 <= kW && box.y1 <= kH) << "on the screen";
                const int faces = s.count(box.x0, box.y0, box.x1, box.y1, face), rims = s.count(box.x0, box.y0, box.x1, box.y1, rim);
                EXPECT_GT(faces, 25) << "an orange face";
                EXPECT_GT(rims, faces / 8) << "on a dark rim";
                if (!cabin) {
                    for (tw::Renderer* r : shipParts) r->setEnabled(false);
                    app->frame(0);
                    const Shot bare = grab(*app, name + "-no-ship");
                    for (tw::Renderer* r : shipParts) r->setEnabled(true);
                    const int uncovered = bare.count(box.x0, box.y0, box.x1, box.y1, face);
                    EXPECT_LE(uncovered, faces + std::max(3, faces / 20)) << "nothing of the ship covers the arrow";
                    continue;
                }
                EXPECT_EQ(s.count(box.x0 - 2, box.y0 - 2, box.x1 + 2, box.y1 + 2, post), 0) << "clear of the window posts";
                for (const char* part : {"CaptainPopUp", "TargetPopUp", "HornButton", "CameraButton", "PauseButton", "CabinThrottle"}) {
                    auto r = tw::UiLayout::screenRect(w.findAny(part), {kW, kH});
                    ASSERT_TRUE(r) << part;
                    const bool apart = r->x >= box.x1 || r->x + r->width <= box.x0 || kH - r->y <= box.y0 || kH - r->y - r->height >= box.y1;
                    EXPECT_TRUE(apart) << "clear of " << part;
                }
            }
        app->input().pressCamera(w);
        frames(*app, 10);
    }
}

// The route arrow is drawn unlit, so it would glare out of a storm or the dusk at the light of
// a clear day: it takes the scene's light level, dimmer in a storm and more so at dusk, while
// its face stays plainly orange and brighter than the sea round it.
TEST_F(ScreenshotViews, TheRouteArrowDimsWithTheLightAndStaysReadable) {
    auto app = open("Level2", 2);
    ASSERT_TRUE(app);
    frames(*app, 60);
    tw::World& w = app->world();
    PointerScript* pointer = PointerScript::instance.get();
    ASSERT_TRUE(pointer && !pointer->gameObject()->children().empty());
    const tw::Renderer* shape = pointer->gameObject()->children().front()->getComponent<tw::Renderer>();
    const tw::Camera* cam = w.findAny("OrbitCamera")->getComponent<tw::Camera>();
    tw::GameObject* sun = w.find("Sun");
    ASSERT_TRUE(shape && cam && sun);
    // The face's pixels by hue alone (orange at any brightness), and their mean brightness.
    const auto orange = [](const uint8_t* p) { return p[0] > 60 && p[0] > p[1] + p[1] / 4 && p[1] > p[2] + 10 && p[2] * 3 < p[0]; };
    struct Light {
        const char* name;
        float sunPitch;
        bool rain;
    };
    float day = 0;
    for (const Light& l : {Light{"day", 50, false}, Light{"storm", 50, true}, Light{"dusk", 4, false}}) {
        SCOPED_TRACE(l.name);
        sun->transform().setEulerAngles({l.sunPitch, -30, 0});
        tw::GameObject* rain = l.rain ? w.createObject("TestRain") : nullptr;
        frames(*app, 2);
        const Shot s = grab(*app, std::string("Arrow-light-") + l.name);
        if (rain) w.destroy(rain);
        const PixRect box = onScreen(*cam, *shape);
        ASSERT_GT(box.area(), 0);
        float red = 0;
        const int faces = s.count(box.x0, box.y0, box.x1, box.y1, [&](const uint8_t* p) { return orange(p) && (red += p[0], true); });
        ASSERT_GT(faces, 25) << "an orange face";
        red /= static_cast<float>(faces);
        // The sea beside the arrow (the ship lies below it), for the contrast.
        const twtest::Rgb sea = s.mean(box.x0 - 14, box.y0, box.x0 - 4, box.y1);
        EXPECT_GT(red / 255, sea.r + 0.25f) << "brighter than the sea round it";
        EXPECT_GT(red, 95) << "still readable";
        if (l.sunPitch == 50 && !l.rain) {
            day = red;
            continue;
        }
        EXPECT_LT(red, 0.8f * day) << "dimmer than by day";
    }
}

// Under the dim of the failed screen the HUD's caption plates still read as plates: a light
// edge sets each apart from the dimmed sea round it.
TEST_F(ScreenshotViews, CaptionPlatesStandApartFromTheDimOfTheFailedScreen) {
    auto app = open("Level2", 2);
    ASSERT_TRUE(app);
    frames(*app, 60);
    tw::World& w = app->world();
    ASSERT_TRUE(IngameUiManager::instance);
    IngameUiManager::instance->damageControl(1.0f);
    tw::GameObject* failed = w.findAny("LevelFailed");
    ASSERT_TRUE(failed);
    for (int n = 0; n < 20 * 30 && !failed->activeInHierarchy(); ++n) frames(*app, 1);
    ASSERT_TRUE(failed->activeInHierarchy());
    frames(*app, 30);
    const Shot s = grab(*app, "Failed-captions");
    for (const char* name : {"HornButtonLabel", "CameraButtonLabel", "PauseButtonLabel", "LeverAhead", "LeverStop", "LeverAstern"}) {
        SCOPED_TRACE(name);
        auto r = tw::UiLayout::screenRect(w.findAny(name), {kW, kH});
        ASSERT_TRUE(r);
        const int x0 = static_cast<int>(r->x) + 4, x1 = static_cast<int>(r->x + r->width) - 4;
        const int top = kH - static_cast<int>(r->y + r->height), bottom = kH - static_cast<int>(r->y);
        ASSERT_GT(x1 - x0, 10);
        // The row just outside each long edge of the plate, against the rows a few pixels
        // further out (the darker of them: a fleck of foam may lie in one).
        const auto rowLuma = [&](int y) {
            float sum = 0;
            for (int x = x0; x < x1; ++x) sum += (0.3f * s.at(x, y)[0] + 0.59f * s.at(x, y)[1] + 0.11f * s.at(x, y)[2]) / 255;
            return sum / static_cast<float>(x1 - x0);
        };
        for (const auto& [edgeRow, step] : {std::pair{top - 1, -1}, std::pair{bottom, 1}}) {
            const float edge = rowLuma(edgeRow);
            float dim = 1;
            for (int k = 4; k <= 7; ++k) dim = std::min(dim, rowLuma(edgeRow + step * k));
            EXPECT_GT(edge, dim + 0.06f) << "the plate's edge stands out of the dim, row " << edgeRow;
        }
    }
}

// With the demo captain at the helm, the line that says so runs under the captain's box, not
// over its lower edge.
TEST_F(ScreenshotViews, TheDemoCaptainsLineRunsUnderTheCaptainsBox) {
    auto app = open("Level2", 2);
    ASSERT_TRUE(app);
    frames(*app, 150);  // the captain's box has come down
    tw::World& w = app->world();
    auto box = rectOf(w, "LevelHUD/HUDCanvas/CaptainPopUp", 0);
    ASSERT_TRUE(box);
    ASSERT_LT(box->y1, kH) << "the box is in view";
    const auto lowRow = [&](const Shot& s) { return s.mean(box->x0 + 30, box->y1 - 2, box->x1 - 30, box->y1 - 1).luma(); };
    const float plain = lowRow(grab(*app, "Level2-no-caption"));
    SDL_Event f2{};
    f2.type = SDL_KEYDOWN;
    f2.key.keysym.sym = SDLK_F2;
    f2.key.keysym.scancode = SDL_SCANCODE_F2;
    SDL_PushEvent(&f2);
    frames(*app, 1);
    ASSERT_NE(app->renderer().caption, "") << "the demo captain has the helm";
    const Shot s = grab(*app, "Level2-demo-caption");
    EXPECT_NEAR(lowRow(s), plain, 0.02f) << "the box's lower edge is not covered";
    EXPECT_GT(s.count(kW / 4, box->y1, kW * 3 / 4, kH, [](const uint8_t* p) { return p[0] > 150 && p[1] > 110 && p[2] < 120; }), 20)
        << "the line is written in gold under it";
}

// A wrecked hull's reason reads on the failed screen: white text in one line on the dark
// panel, held inside it.
TEST_F(ScreenshotViews, TheFailedScreenSaysWhyTheHullGaveOutInWhiteOnItsPanel) {
    auto app = open("Level2", 2);
    ASSERT_TRUE(app);
    frames(*app, 60);
    tw::World& w = app->world();
    ASSERT_TRUE(LevelStaging::wreckHull(w));
    tw::GameObject* failed = w.findAny("LevelFailed");
    ASSERT_TRUE(failed);
    for (int n = 0; n < 20 * 30 && !failed->activeInHierarchy(); ++n) frames(*app, 1);
    ASSERT_TRUE(failed->activeInHierarchy());
    frames(*app, 45);
    const Shot s = grab(*app, "Failed-reason");
    auto box = [&](const char* name) {
        const auto r = rectOf(w.findAny(name), 0);
        EXPECT_TRUE(r) << name;
        return r.value_or(PixRect{});
    };
    const PixRect reason = box("FailReason"), panel = box("FailPanel");
    ASSERT_GT(reason.area(), 0);
    // The panel's own colour, read at the start of the text's box, where no letter reaches.
    const float ground = s.mean(reason.x0, reason.y0, reason.x0 + 6, reason.y1).luma();
    EXPECT_LT(ground, 0.3f) << "a dark panel";
    const auto luma = [](const uint8_t* p) { return (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255; };
    int ink = 0, left = kW, right = 0, top = kH, bottom = 0;
    for (int y = reason.y0; y < reason.y1; ++y)
        for (int x = reason.x0; x < reason.x1; ++x) {
            if (luma(s.at(x, y)) < ground + 0.45f) continue;
            ++ink;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    EXPECT_GT(ink, 150) << "the reason is written, light on dark";
    EXPECT_LT(bottom - top, (reason.y1 - reason.y0) / 2) << "in one line";
    EXPECT_GT(right - left, (reason.x1 - reason.x0) / 3) << "a line of text, not a few specks";
    EXPECT_GT(left, panel.x0 + 4) << "inside the panel";
    EXPECT_LT(right, panel.x1 - 4) << "inside the panel";
}

// A new player's first tile shows three empty stars that read against it: dark stars in a
// light rim, not a shade of the tile's own blue.
TEST_F(ScreenshotViews, TheFirstTilesEmptyStarsStandOutOfTheTile) {
    auto app = open("LevelSelection");
    ASSERT_TRUE(app);
    frames(*app, 120);  // past the fade from black
    tw::World& w = app->world();
    const Shot s = grab(*app, "LevelSelection-empty-stars");
    const auto pix = [&](const char* name) {
        const auto r = rectOf(w.findAny(name), 0);
        EXPECT_TRUE(r) << name;
        return r.value_or(PixRect{});
    };
    const PixRect tile = pix("level1");
    ASSERT_GT(tile.area(), 0);
    // The tile's blue beside its stars' row, left of the first star.
    const PixRect first = pix("Level1Star1");
    const float blue = s.mean(tile.x0 + 6, first.y0, first.x0 - 2, first.y1).luma();
    const auto luma = [](const uint8_t* p) { return (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255; };
    for (const char* name : {"Level1Star1", "Level1Star2", "Level1Star3"}) {
        SCOPED_TRACE(name);
        const PixRect star = pix(name);
        ASSERT_GT(star.area(), 0);
        const int cx = (star.x0 + star.x1) / 2, cy = (star.y0 + star.y1) / 2;
        EXPECT_GT(blue - s.mean(cx - 1, cy - 1, cx + 2, cy + 2).luma(), 0.25f) << "a dark star on the tile's blue " << blue;
        EXPECT_GT(s.count(star.x0, star.y0, star.x1, star.y1, [&](const uint8_t* p) { return luma(p) > blue + 0.15f; }), 6)
            << "in a light rim";
    }
}

// Under a storm's dark sky the HUD's three empty star slots still read as stars: each in a
// light rim, not a dark star lost in the clouds.
TEST_F(ScreenshotViews, TheHudsEmptyStarsStandOutOfAStormsSky) {
    auto app = open("Level4", 4);
    ASSERT_TRUE(app);
    frames(*app, 120);
    tw::World& w = app->world();
    const Shot s = grab(*app, "Level4-empty-stars");
    const auto luma = [](const uint8_t* p) { return (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255; };
    for (const char* name : {"StarSlot1", "StarSlot2", "StarSlot3"}) {
        SCOPED_TRACE(name);
        auto r = tw::UiLayout::screenRect(w.findAny(name), {kW, kH});
        ASSERT_TRUE(r);
        const PixRect star{static_cast<int>(r->x), kH - static_cast<int>(r->y + r->height), static_cast<int>(r->x + r->width),
                           kH - static_cast<int>(r->y)};
        ASSERT_GT(star.area(), 0);
        // The sky in the slot's corners, outside the star's points.
        const float sky = s.mean(star.x0, star.y1 - 3, star.x0 + 3, star.y1).luma();
        const int cx = (star.x0 + star.x1) / 2, cy = (star.y0 + star.y1) / 2;
        EXPECT_LT(s.mean(cx - 1, cy - 1, cx + 2, cy + 2).luma(), sky + 0.1f) << "an empty, dark star";
        // Rain streaks are grey; the rim is a pale blue, well above the sky.
        EXPECT_GT(s.count(star.x0, star.y0, star.x1, star.y1,
                          [&](const uint8_t* p) { return luma(p) > sky + 0.2f && p[2] > p[0] + 25; }),
                  (star.x1 - star.x0) * 2)
            << "in a light rim on the sky " << sky;
    }
}

// A finger on a round HUD button darkens its disc, and only its disc: the sky in the corners
// of its square stays as it was.
TEST_F(ScreenshotViews, APressedRoundButtonDarkensItsDiscOnly) {
    auto app = open("Level2", 2);
    ASSERT_TRUE(app);
    frames(*app, 60);
    tw::World& w = app->world();
    for (const char* name : {"HornButton", "PauseButton"}) {
        SCOPED_TRACE(name);
        tw::GameObject* button = w.findAny(name);
        // The disc's middle (face and glyph) and a corner of its square, where it is laid out now:
        // a pressed button may grow a little.
        const auto looks = [&](const Shot& s) {
            auto r = tw::UiLayout::screenRect(button, {kW, kH});
            EXPECT_TRUE(r);
            if (!r) return std::pair{0.0f, 0.0f};
            const int x0 = static_cast<int>(r->x), y0 = kH - static_cast<int>(r->y + r->height);
            const int x1 = static_cast<int>(r->x + r->width), y1 = kH - static_cast<int>(r->y);
            const int q = (x1 - x0) / 4;
            return std::pair{s.mean(x0 + q, y0 + q, x1 - q, y1 - q).luma(), s.mean(x0 + 1, y1 - 4, x0 + 4, y1 - 1).luma()};
        };
        const auto [face, corner] = looks(grab(*app, std::string("Pressed-before-") + name));
        auto r = tw::UiLayout::screenRect(button, {kW, kH});
        ASSERT_TRUE(r);
        app->input().pointerDown(w, {r->x + r->width * 0.5f, r->y + r->height * 0.5f});
        frames(*app, 1);
        const auto [pressedFace, pressedCorner] = looks(grab(*app, std::string("Pressed-") + name));
        app->input().pointerUp(w, {-100, -100});  // let go off the button: nothing fires
        frames(*app, 10);
        EXPECT_LT(pressedFace, face - 0.05f) << "the disc darkens under the finger";
        EXPECT_NEAR(pressedCorner, corner, 0.03f) << "the corner outside the disc stays sky";
    }
}

// In the tutorial the radar comes on late; until then the console's screen in the cabin is a
// set that is off, framed in its light bezel with its rings etched on dark glass, not a black
// hole in the desk.
TEST_F(ScreenshotViews, TheCabinRadarIsAFramedDarkSetUntilTheTutorialSwitchesItOn) {
    auto app = open("Level1", 1);
    ASSERT_TRUE(app);
    frames(*app, 60);
    tw::World& w = app->world();
    // Past the opening flight, as a player may skip it.
    tw::GameObject* skip = w.findAny("SkipButton");
    ASSERT_TRUE(skip && skip->getComponent<tw::Button>() && skip->getComponent<tw::Button>()->click());
    frames(*app, 60);
    ASSERT_TRUE(LevelStaging::showView(w, 1));
    frames(*app, 15);
    tw::GameObject* radar = w.findAny("RadarCam");
    ASSERT_TRUE(radar && !radar->activeInHierarchy()) << "the tutorial has not switched the radar on yet";
    const Shot s = grab(*app, "Level1-cabin-radar-off");
    const tw::Rect f = CamSwitchManager::radarCabin({kW, kH});
    const int x0 = static_cast<int>(f.x * kW), x1 = static_cast<int>((f.x + f.width) * kW);
    const int y0 = kH - static_cast<int>((f.y + f.height) * kH), y1 = kH - static_cast<int>(f.y * kH);
    const auto luma = [&](int x, int y) { return (0.3f * s.at(x, y)[0] + 0.59f * s.at(x, y)[1] + 0.11f * s.at(x, y)[2]) / 255; };
    // The glass, read in the screen's middle band between its rings.
    float glass = 0;
    for (int x = x0 + 4; x < x0 + 10; ++x) glass += luma(x, (y0 + y1) / 2 - 3) / 6;
    const int etched = s.count(x0 + 4, y0 + 4, x1 - 4, y1 - 4, [&](const uint8_t* p) {
        return (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255 > glass + 0.06f;
    });
    EXPECT_GT(etched, 150) << "rings and a cross on the glass";
    EXPECT_LT(etched, (x1 - x0) * (y1 - y0) / 6) << "etched lines, not a lit screen";
    // The bezel round it: a light band where the viewport's edge lies once the radar is on.
    float bezel = 0;
    int n = 0;
    for (int x = x0 + 10; x < x1 - 10; ++x)
        for (int y : {y0 - 1, y0, y1 - 1, y1}) bezel += luma(x, y), ++n;
    EXPECT_GT(bezel / static_cast<float>(n), glass + 0.12f) << "a light bezel frames the dark glass";
}

// The tutorial's star lesson switches the radar off and leaves its frame up: the frame then
// holds the set unlit, dark glass with its range ring and cross etched in a light rim, not an
// empty box of sea. While the radar is on, the set gives way to it.
TEST_F(ScreenshotViews, TheTutorialRadarFrameHoldsAnUnlitSetWhileTheStarLessonKeepsTheRadarOff) {
    auto app = open("Level1", 1);
    ASSERT_TRUE(app);
    frames(*app, 60);
    tw::World& w = app->world();
    tw::GameObject* skip = w.findAny("SkipButton");
    ASSERT_TRUE(skip && skip->getComponent<tw::Button>() && skip->getComponent<tw::Button>()->click());
    frames(*app, 60);
    HelpManager* help = HelpManager::running();
    ASSERT_NE(help, nullptr);
    // The horn lesson answered, so its hint is not in the way.
    tw::GameObject* horn = w.findAny("HornButton");
    ASSERT_TRUE(horn && horn->getComponent<tw::Button>() && horn->getComponent<tw::Button>()->click());
    tw::GameObject* radar = w.findAny("RadarCam");
    tw::GameObject* glass = w.findAny("MiniMapGlass");
    ASSERT_TRUE(radar && glass);
    help->showTutorial("radar");
    frames(*app, 5);
    ASSERT_TRUE(radar->activeInHierarchy());
    EXPECT_FALSE(glass->activeInHierarchy()) << "the live radar shows in the frame";
    ASSERT_TRUE(LevelStaging::showView(w, 1));
    frames(*app, 5);
    EXPECT_FALSE(glass->activeInHierarchy()) << "in the cabin the radar is live on the console; the frame stays clear for the route arrow";
    ASSERT_TRUE(LevelStaging::showView(w, 0));
    frames(*app, 5);
    help->showTutorial("star");
    frames(*app, 5);
    ASSERT_FALSE(radar->activeInHierarchy()) << "the star lesson switches the radar off";
    EXPECT_TRUE(glass->activeInHierarchy());

    const Shot s = grab(*app, "Level1-radar-off");
    auto r = tw::UiLayout::screenRect(w.findAny("MiniMap"), {kW, kH});
    ASSERT_TRUE(r);
    const float cx = r->x + r->width * 0.5f, cy = kH - (r->y + r->height * 0.5f);
    const float hole = 0.45f * r->width * 360 / 380;  // the glass's radius inside the rim
    const auto luma = [&](int x, int y) { return (0.3f * s.at(x, y)[0] + 0.59f * s.at(x, y)[1] + 0.11f * s.at(x, y)[2]) / 255; };
    // The glass, read off the etched lines: between the centre and the range ring, on a diagonal.
    float glassLuma = 0;
    int n = 0;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) glassLuma += luma(int(cx + hole * 0.25f) + dx, int(cy + hole * 0.25f) + dy), ++n;
    glassLuma /= static_cast<float>(n);
    EXPECT_LT(glassLuma, 0.1f) << "dark glass, not the sea under a light tint";
    // Within the glass: the lines are a small share of it.
    int etched = 0, inside = 0;
    for (int y = int(cy - hole); y <= int(cy + hole); ++y)
        for (int x = int(cx - hole); x <= int(cx + hole); ++x) {
            if (std::hypot(x - cx, y - cy) > hole * 0.9f) continue;
            ++inside;
            etched += luma(x, y) > glassLuma + 0.04f ? 1 : 0;
        }
    EXPECT_GT(etched, 100) << "the range ring and the cross on the glass";
    EXPECT_LT(etched, inside / 6) << "etched lines, not a lit screen";
    float rim = 0;
    for (int i = 0; i < 8; ++i) {
        const float a = tw::kPi * 0.25f * static_cast<float>(i) + 0.2f;
        rim = std::max(rim, luma(int(cx + std::cos(a) * hole * 1.01f), int(cy + std::sin(a) * hole * 1.01f)));
    }
    EXPECT_GT(rim, glassLuma + 0.3f) << "a light rim round the glass";
}

// Each of the first level's round buttons says what it is: its caption shows on the picture,
// which hiding the caption changes, and no picture of another control stands under it (the
// stop button's face once carried the horn, and its white STOP vanished into the white horn).
TEST_F(ScreenshotViews, TheFirstLevelsButtonCaptionsReadOnTheirButtons) {
    // A finished tutorial: every control is shown from the start.
    {
        const std::string data = twtest::desktopOptions(dir, "Level1", kW, kH, 1).dataDir;
        std::filesystem::create_directories(data);
        tw::Log log;
        tw::SqlitePrefs prefs(data + "/prefs.sqlite", log);
        prefs.setInt("TutorialComplete", 1);
    }
    auto opened = open("Level1", 1);
    ASSERT_TRUE(opened);
    DesktopApp& app = *opened;
    frames(app, 90);
    tw::World& w = app.world();
    for (const char* label : {"StopButtonLabel", "HornButtonLabel", "CameraButtonLabel", "PauseButtonLabel"}) {
        SCOPED_TRACE(label);
        tw::GameObject* g = w.findAny(label);
        ASSERT_TRUE(g && g->activeInHierarchy());
        auto r = tw::UiLayout::screenRect(g, {kW, kH});
        ASSERT_TRUE(r);
        const int x0 = int(r->x), x1 = int(r->x + r->width), y0 = kH - int(r->y + r->height), y1 = kH - int(r->y);
        const Shot with = grab(app, std::string("Level1-") + label);
        g->setActive(false);
        frames(app, 1);
        const Shot without = grab(app, std::string("Level1-no-") + label);
        g->setActive(true);
        frames(app, 1);
        int changed = 0;
        for (int y = std::max(0, y0); y < std::min(kH, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kW, x1); ++x) {
                const uint8_t *a = with.at(x, y), *b = without.at(x, y);
                changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 90 ? 1 : 0;
            }
        EXPECT_GT(changed, 25) << "the caption's letters stand out from what lies under them";
    }
}

TEST_F(ScreenshotViews, SteeringWheelPictureTurnsWithTheSteering) {
    auto app = open("Level2", 2);
    ASSERT_TRUE(app);
    frames(*app, 60);
    tw::World& w = app->world();
    auto wheel = rectOf(w, "LevelHUD/HUDCanvas/SteeringWheel");
    ASSERT_TRUE(wheel);
    ASSERT_GT(wheel->area(), 2000);
    const Shot still = grab(*app, "Wheel-still");
    SteeringWheel* sw = SteeringWheel::current();
    ASSERT_TRUE(sw);
    sw->hold(0.8f * sw->maxAngle);
    frames(*app, 5);
    const Shot turned = grab(*app, "Wheel-turned");
    int changed = 0;
    for (int y = wheel->y0; y < wheel->y1; ++y)
        for (int x = wheel->x0; x < wheel->x1; ++x) {
            const uint8_t *a = still.at(x, y), *b = turned.at(x, y);
            changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 90 ? 1 : 0;
        }
    EXPECT_GT(changed, wheel->area() / 20) << "spokes and handles stand elsewhere once the wheel is turned";
}

TEST_F(ScreenshotViews, LoadingScreenShowsItsBarFilling) {
    auto app = open("Loading", 2);
    ASSERT_TRUE(app);
    frames(*app, 30);
    Shot s = grab(*app, "Loading");
    tw::World& w = app->world();
    auto back = rectOf(w, "Canvas/LoadingBarBack", 0);
    ASSERT_TRUE(back) << "the bar is laid out on its canvas";
    ASSERT_GT(back->area(), 500);
    // The bar's light blue fill has covered part of its dark track.
    const int fill = s.count(back->x0, back->y0, back->x1, back->y1, [](const uint8_t* p) { return p[2] > 200 && p[1] > 140 && p[0] < 120; });
    EXPECT_GT(fill, back->area() / 10);
    EXPECT_LT(fill, back->area() * 95 / 100) << "and is still filling";

    // The ship's red hull stands on the bar over the fill's edge.
    const auto isFill = [](const uint8_t* p) { return p[2] > 200 && p[1] > 140 && p[0] < 120; };
    const int mid = (back->y0 + back->y1) / 2;
    int edge = back->x0;
    for (int x = back->x0; x < back->x1; ++x)
        if (isFill(s.at(x, mid))) edge = x;
    const int h = back->y1 - back->y0;
    int hullLeft = kW, hullRight = -1;
    for (int y = std::max(0, back->y0 - 3 * h); y < back->y0; ++y)
        for (int x = 0; x < kW; ++x)
            if (const uint8_t* p = s.at(x, y); p[0] > 150 && p[1] < 80 && p[2] < 80)
                hullLeft = std::min(hullLeft, x), hullRight = std::max(hullRight, x);
    ASSERT_GE(hullRight, hullLeft) << "a red hull just above the bar";
    EXPECT_LE(hullLeft, edge) << "the ship reaches back over the fill's edge";
    EXPECT_GE(hullRight, edge) << "and forward past it";
}

}  // namespace
