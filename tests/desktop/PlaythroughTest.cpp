// A person playing from the menu to a level's complete screen with real SDL events through
// the desktop app's loop: once with the mouse alone, once with the keyboard alone. The level
// is a short harbour run (a straight line into a berth) put in the place of Level1, so the
// drive takes some twenty seconds of game time; frames run at a fixed step as fast as they go.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "GlTestContext.h"
#include "controls/SteeringWheel.h"
#include "desktop/DesktopApp.h"
#include "level/IngameUiManager.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/ScrollBar.h"
#include "platform/UiLayout.h"
#include "platform/World.h"
#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 640, kH = 360;
constexpr float kDt = 1.0f / 30;
const fs::path kData = fs::path(__FILE__).parent_path().parent_path() / "data";

bool offscreenWorks() {
    static int ok = -1;
    if (ok < 0) ok = twtest::GlTestContext(64, 64).ok() ? 1 : 0;
    return ok == 1;
}

// Window coordinates (from the top left) of a point given in UI pixels (from the bottom left).
struct Point {
    int x, y;
};

class Playthrough : public ::testing::Test {
protected:
    void SetUp() override {
        if (!offscreenWorks()) GTEST_SKIP() << "no GL context on the offscreen driver";
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The game's assets with the harbour run as the first level.
        const fs::path assets = dir / "assets";
        fs::copy(TW_ASSET_DIR, assets, fs::copy_options::recursive);
        fs::copy_file(kData / "scenes" / "ContactHarbour.json", assets / "scenes" / "Level1.json",
                      fs::copy_options::overwrite_existing);
        HeadlessOptions o;
        o.assetDir = assets.string();
        o.scene = "Menu";
        o.dataDir = dir / "data";
        o.width = kW;
        o.height = kH;
        o.frames = 1;  // no vsync: frames as fast as they go
        o.quiet = true;
        o.network = "none";
        o.ads = "none";
        app = std::make_unique<DesktopApp>(o);
        ASSERT_EQ(app->open(), DesktopApp::OpenResult::Ok) << app->error();
        ASSERT_TRUE(app->frame(kDt));
        ASSERT_EQ(app->width(), kW);
    }
    void TearDown() override { app.reset(); }

    tw::World& w() { return app->world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(app->frame(kDt));
    }
    void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }
    // Plays frames until `done` holds, at most `limit` game seconds; whether it held.
    bool until(const std::function<bool()>& done, float limit) {
        for (int i = 0; i < static_cast<int>(limit / kDt); ++i) {
            if (done()) return true;
            if (!app->frame(kDt)) return false;
        }
        return done();
    }
    bool sceneIs(const std::string& name) { return w().sceneName() == name; }

    // Where a person sees a UI element: its centre, or nothing when it is not on screen at
    // full size (popups grow and slide in).
    std::optional<Point> centreOf(const std::string& name) {
        tw::GameObject* o = w().find(name);
        if (!o || !o->activeInHierarchy()) return std::nullopt;
        auto r = tw::UiLayout::screenRect(o, {kW, kH});
        if (!r || r->width < 4 || r->height < 4) return std::nullopt;
        const float cx = r->x + r->width / 2, cy = r->y + r->height / 2;
        if (cx < 0 || cx > kW || cy < 0 || cy > kH) return std::nullopt;
        return Point{static_cast<int>(cx), kH - static_cast<int>(cy)};
    }
    bool onScreen(const std::string& name) {
        tw::GameObject* o = w().find(name);
        if (!centreOf(name)) return false;
        // Settled: a button is clickable where it is drawn (not still growing or sliding).
        auto p = *centreOf(name);
        tw::Button* b = tw::UiLayout::buttonAt(w(), {static_cast<float>(p.x), static_cast<float>(kH - p.y)}, {kW, kH});
        return !o->getComponent<tw::Button>() || b == o->getComponent<tw::Button>();
    }

    // --- the mouse ---------------------------------------------------------------------------
    void push(SDL_Event e) { SDL_PushEvent(&e); }
    void mouseButton(Uint32 type, Point p) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = p.x;
        e.button.y = p.y;
        e.button.windowID = SDL_GetWindowID(app->window().sdl());
        push(e);
    }
    void mouseMove(Point p, Point from) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = p.x;
        e.motion.y = p.y;
        e.motion.xrel = p.x - from.x;
        e.motion.yrel = p.y - from.y;
        e.motion.windowID = SDL_GetWindowID(app->window().sdl());
        push(e);
    }
    // Waits for the element to show, then clicks its centre: press, a frame, release, a frame.
    void click(const std::string& name) {
        ASSERT_TRUE(until([&] { return onScreen(name); }, 10)) << name << " never showed in " << w().sceneName();
        const Point p = *centreOf(name);
        mouseButton(SDL_MOUSEBUTTONDOWN, p);
        frames(1);
        mouseButton(SDL_MOUSEBUTTONUP, p);
        frames(1);
    }
    // Presses at `from`, moves to `to` over `steps` frames and holds there (no release).
    void drag(Point from, Point to, int steps) {
        mouseButton(SDL_MOUSEBUTTONDOWN, from);
        frames(1);
        Point last = from;
        for (int i = 1; i <= steps; ++i) {
            const Point p{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
            mouseMove(p, last);
            last = p;
            frames(1);
        }
    }
    void release(Point at) {
        mouseButton(SDL_MOUSEBUTTONUP, at);
        frames(1);
    }

    // --- the keyboard ------------------------------------------------------------------------
    void key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
        e.key.windowID = SDL_GetWindowID(app->window().sdl());
        push(e);
    }
    void tap(SDL_Keycode k) {
        key(SDL_KEYDOWN, k);
        frames(1);
        key(SDL_KEYUP, k);
        frames(1);
    }
    void hold(SDL_Keycode k, float s) {
        key(SDL_KEYDOWN, k);
        seconds(s);
        key(SDL_KEYUP, k);
        frames(1);
    }
    // Waits for the element, Tabs the focus onto it as the highlight shows, then Enter.
    void choose(const std::string& name) {
        ASSERT_TRUE(until([&] { return onScreen(name); }, 10)) << name << " never showed in " << w().sceneName();
        tw::GameObject* want = w().find(name);
        for (int i = 0; i < 40 && app->input().highlight().focused != want; ++i) tap(SDLK_TAB);
        ASSERT_EQ(app->input().highlight().focused, want) << "Tab never reaches " << name;
        tap(SDLK_RETURN);
    }

    // The level in play: its HUD, its lever at rest and the ship at the start.
    void reachLevel() {
        ASSERT_TRUE(until([&] { return sceneIs("Loading"); }, 5)) << w().sceneName();
        ASSERT_TRUE(until([&] { return sceneIs("Level1") && DesktopInput::inPlay(w()); }, 20)) << w().sceneName();
    }
    tw::ScrollBar* lever() {
        tw::GameObject* o = w().find("MainThrottle");
        return o ? o->getComponent<tw::ScrollBar>() : nullptr;
    }
    bool completeShown() {
        IngameUiManager* hud = IngameUiManager::instance.get();
        return hud && hud->isGameOver && onScreen("CompleteNext");
    }
    void expectComplete() {
        const bool shown = until([&] { return completeShown(); }, 60);
        EXPECT_TRUE(shown) << "the complete screen never showed";
        if (!shown) {
            tw::GameObject* ship = w().findWithTag("Player");
            if (ship) {
                const auto p = ship->transform().position();
                ADD_FAILURE() << "ship at " << p.x << " " << p.z << ", lever " << (lever() ? lever()->value() : -1);
            }
        }
    }

    twtest::TempDir dir;
    std::unique_ptr<DesktopApp> app;
};

TEST_F(Playthrough, MouseAloneFromTheMenuToTheCompleteScreen) {
    click("TapToContinue");
    ASSERT_TRUE(until([&] { return sceneIs("ShipSelection"); }, 10)) << w().sceneName();
    click("playBtn");
    ASSERT_TRUE(until([&] { return sceneIs("LevelSelection"); }, 10)) << w().sceneName();
    click("level1");
    click("nextBtn");
    reachLevel();
    ASSERT_TRUE(lever());
    const auto track = tw::UiLayout::screenRect(lever()->gameObject(), {kW, kH});
    ASSERT_TRUE(track);
    const int lx = static_cast<int>(track->x + track->width / 2);
    const Point mid{lx, kH - static_cast<int>(track->y + track->height / 2)}, top{lx, kH - static_cast<int>(track->y + track->height) + 2};
    // A nudge on the wheel to port and back, then let go: it springs back to straight ahead.
    const auto wheel = centreOf("SteeringWheel");
    ASSERT_TRUE(wheel);
    drag({wheel->x, wheel->y - 40}, {wheel->x - 30, wheel->y - 30}, 5);
    EXPECT_TRUE(SteeringWheel::current() && SteeringWheel::current()->held()) << "the wheel is in the hand";
    release({wheel->x - 30, wheel->y - 30});
    seconds(1);
    EXPECT_NEAR(SteeringWheel::current()->angle(), 0, 2) << "let go, the wheel comes back";
    // Full ahead: the lever dragged up and held there, then back to the middle to coast in.
    drag(mid, top, 6);
    EXPECT_GT(lever()->value(), 0.95f);
    release(top);
    seconds(8.5f - 7 * kDt);
    drag(top, mid, 6);
    release(mid);
    EXPECT_NEAR(lever()->value(), 0.5f, 0.05f);
    expectComplete();
}

TEST_F(Playthrough, KeyboardAloneFromTheMenuToTheCompleteScreen) {
    choose("TapToContinue");
    ASSERT_TRUE(until([&] { return sceneIs("ShipSelection"); }, 10)) << w().sceneName();
    choose("playBtn");
    ASSERT_TRUE(until([&] { return sceneIs("LevelSelection"); }, 10)) << w().sceneName();
    choose("level1");
    choose("nextBtn");
    reachLevel();
    ASSERT_TRUE(lever());
    // A touch of A and D: the wheel turns while held and comes back.
    hold(SDLK_a, 0.2f);
    hold(SDLK_d, 0.2f);
    seconds(1);
    EXPECT_NEAR(SteeringWheel::current()->angle(), 0, 2);
    // W pushes the lever to full ahead (0.6 of its travel a second), S brings it back.
    hold(SDLK_w, 1.0f);
    EXPECT_GT(lever()->value(), 0.95f);
    seconds(7.5f);
    hold(SDLK_s, 0.5f / 0.6f);
    EXPECT_NEAR(lever()->value(), 0.5f, 0.05f);
    expectComplete();
}

}  // namespace
