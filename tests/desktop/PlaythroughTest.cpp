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

#include "controls/SteeringWheel.h"
#include "desktop/DesktopApp.h"
#include "level/IngameUiManager.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/ScrollBar.h"
#include "platform/UiLayout.h"
#include "platform/World.h"
#include "support/DesktopTestApp.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 640, kH = 360;
constexpr float kDt = 1.0f / 30;

// Window coordinates (from the top left) of a point given in UI pixels (from the bottom left).
struct Point {
    int x, y;
};

class Playthrough : public ::testing::Test {
protected:
    void SetUp() override {
        if (!twtest::offscreenGl()) GTEST_SKIP() << "no GL context on the offscreen driver";
        SessionOptions o = twtest::desktopOptions(dir, "Menu", kW, kH);
        o.assetDir = twtest::harbourAssets(dir);
        o.frames = 1;  // no vsync: frames as fast as they go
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
        if (o->getComponent<tw::Button>() && b != o->getComponent<tw::Button>()) return false;
        // And still: where it was a frame ago (a person waits for a popup to stop moving).
        const bool still = lastSeen_ && lastSeen_->x == p.x && lastSeen_->y == p.y && lastName_ == name;
        lastSeen_ = p;
        lastName_ = name;
        return still;
    }
    std::optional<Point> lastSeen_;
    std::string lastName_;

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
        lastSeen_.reset();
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
        lastSeen_.reset();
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
    // Drives into the berth as a person watching the screen would: full ahead down the
    // fairway, then the lever eased to slow down and stop inside the berth (z 83 … 97),
    // correcting every half second. `moveLever` moves the lever to a position with the
    // person's hands; the drive ends when the complete screen shows.
    bool driveIntoBerth(const std::function<void(float)>& moveLever) {
        constexpr float kStopAt = 89, kTick = 0.5f;
        float lastZ = shipZ();
        for (float t = 0; t < 60; t += kTick) {
            if (completeShown()) return true;
            const float z = shipZ(), v = (z - lastZ) / kTick;
            lastZ = z;
            const float wantSpeed = std::clamp((kStopAt - z) * 0.35f, -2.0f, 9.0f);
            const float want = z < 45 ? 1.0f : std::clamp(0.5f + (wantSpeed - v) * 0.12f, 0.2f, 1.0f);
            if (std::abs(want - lever()->value()) > 0.04f) moveLever(want);
            seconds(kTick);
        }
        return completeShown();
    }
    float shipZ() {
        tw::GameObject* ship = w().findWithTag("Player");
        return ship ? ship->transform().position().z : 0;
    }
    bool completeShown() {
        IngameUiManager* hud = IngameUiManager::instance.get();
        return hud && hud->isGameOver && onScreen("CompleteNext");
    }
    // The end of the run: the complete screen, not the failed one, and the game time the
    // drive took (kept in the test's record).
    void expectComplete() {
        EXPECT_TRUE(completeShown()) << "the complete screen shows";
        EXPECT_FALSE(onScreen("LevelFailed/FailRetry")) << "not the failed screen";
        ::testing::Test::RecordProperty("drive_game_seconds", std::to_string(w().time().timeSinceSceneLoad));
    }

    twtest::TempDir dir;
    std::unique_ptr<DesktopApp> app;
};

TEST_F(Playthrough, MouseAloneFromTheMenuToTheCompleteScreen) {
    ASSERT_NO_FATAL_FAILURE(click("TapToContinue"));
    ASSERT_TRUE(until([&] { return sceneIs("ShipSelection"); }, 10)) << w().sceneName();
    ASSERT_NO_FATAL_FAILURE(click("playBtn"));
    ASSERT_TRUE(until([&] { return sceneIs("LevelSelection"); }, 10)) << w().sceneName();
    ASSERT_NO_FATAL_FAILURE(click("level1"));
    ASSERT_NO_FATAL_FAILURE(click("nextBtn"));
    ASSERT_NO_FATAL_FAILURE(reachLevel());
    ASSERT_TRUE(lever());
    const auto track = tw::UiLayout::screenRect(lever()->gameObject(), {kW, kH});
    ASSERT_TRUE(track);
    const int lx = static_cast<int>(track->x + track->width / 2);
    // A nudge on the wheel to port and back, then let go: it springs back to straight ahead.
    const auto wheel = centreOf("SteeringWheel");
    ASSERT_TRUE(wheel);
    drag({wheel->x, wheel->y - 40}, {wheel->x - 40, wheel->y}, 6);
    ASSERT_TRUE(SteeringWheel::current());
    EXPECT_TRUE(SteeringWheel::current()->held()) << "the wheel is in the hand";
    EXPECT_GT(std::abs(SteeringWheel::current()->angle()), 20) << "and turned by the drag";
    release({wheel->x - 40, wheel->y});
    seconds(1);
    EXPECT_NEAR(SteeringWheel::current()->angle(), 0, 2) << "let go, the wheel comes back";
    // The lever: dragged from its handle to where the hand wants it, then let go.
    const float hs = lever()->handleSize, travel = track->height * (1 - hs);
    auto leverPoint = [&](float v) {
        return Point{lx, kH - static_cast<int>(track->y + track->height * hs / 2 + travel * v)};
    };
    EXPECT_TRUE(driveIntoBerth([&](float v) {
        const Point from = leverPoint(lever()->value()), to = leverPoint(v);
        drag(from, to, 3);
        release(to);
    })) << "ship at z " << shipZ();
    expectComplete();
}

TEST_F(Playthrough, KeyboardAloneFromTheMenuToTheCompleteScreen) {
    ASSERT_NO_FATAL_FAILURE(choose("TapToContinue"));
    ASSERT_TRUE(until([&] { return sceneIs("ShipSelection"); }, 10)) << w().sceneName();
    ASSERT_NO_FATAL_FAILURE(choose("playBtn"));
    ASSERT_TRUE(until([&] { return sceneIs("LevelSelection"); }, 10)) << w().sceneName();
    ASSERT_NO_FATAL_FAILURE(choose("level1"));
    ASSERT_NO_FATAL_FAILURE(choose("nextBtn"));
    ASSERT_NO_FATAL_FAILURE(reachLevel());
    ASSERT_TRUE(lever());
    // A touch of A and D: the wheel turns while held and comes back.
    ASSERT_TRUE(SteeringWheel::current());
    key(SDL_KEYDOWN, SDLK_a);
    seconds(0.2f);
    EXPECT_LT(SteeringWheel::current()->angle(), -10) << "A turns the wheel to port";
    key(SDL_KEYUP, SDLK_a);
    hold(SDLK_d, 0.2f);
    seconds(1);
    EXPECT_NEAR(SteeringWheel::current()->angle(), 0, 2);
    // W pushes the lever up, S pulls it down, 0.6 of its travel a second.
    EXPECT_TRUE(driveIntoBerth([&](float v) {
        const float d = v - lever()->value();
        hold(d > 0 ? SDLK_w : SDLK_s, std::abs(d) / 0.6f);
    })) << "ship at z " << shipZ();
    expectComplete();
}

}  // namespace
