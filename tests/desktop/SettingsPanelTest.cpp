// The settings panel in the real menu, through the desktop loop's own event handling: keys
// rebound by pressing them (conflicts refused), the volume slider dragged, and all of it in
// the settings file and the menu's key help at once.
#include "desktop/SettingsPanel.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/DesktopApp.h"
#include "platform/Button.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "support/DesktopTestApp.h"

namespace {

using Action = DesktopSettings::Action;
using Hit = SettingsPanel::Hit;

class SettingsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!twtest::offscreenGl()) GTEST_SKIP() << "no GL context on the offscreen driver";
        app = std::make_unique<DesktopApp>(twtest::desktopOptions(dir, "Menu", static_cast<int>(screen.x), static_cast<int>(screen.y)));
        ASSERT_EQ(app->open(), DesktopApp::OpenResult::Ok) << app->error();
        // The menu's buttons slide in; then the settings page and its MORE page.
        for (int i = 0; i < 100; ++i) app->frame(1.0f / 20);
        for (const char* b : {"SettingsBtn", "MoreSettingsBtn"}) {
            tw::GameObject* g = app->world().find(b);
            ASSERT_TRUE(g) << b;
            ASSERT_TRUE(g->getComponent<tw::Button>()->click()) << b;
            for (int i = 0; i < 15; ++i) app->frame(1.0f / 20);
        }
        auto a = app->panel().area(app->world(), screen);
        ASSERT_TRUE(a) << "the panel is shown";
        area = *a;
    }
    void TearDown() override { app.reset(); }

    tw::Rect control(Hit::Kind kind, int action = 0) {
        for (const Hit& h : app->panel().layout(area))
            if (h.kind == kind && h.action == action) return h.rect;
        ADD_FAILURE() << "no such control";
        return {};
    }
    // Pushes a left-button event at a point in UI pixels (origin bottom left) and runs a frame.
    void mouse(Uint32 type, tw::Vec2 p) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(p.x), e.motion.y = static_cast<int>(screen.y - p.y), e.motion.state = SDL_BUTTON_LMASK;
            e.motion.windowID = SDL_GetWindowID(app->window().sdl());
        } else {
            e.button.button = SDL_BUTTON_LEFT, e.button.x = static_cast<int>(p.x), e.button.y = static_cast<int>(screen.y - p.y);
            e.button.windowID = SDL_GetWindowID(app->window().sdl());
        }
        SDL_PushEvent(&e);
        app->frame(1.0f / 60);
    }
    void click(tw::Rect r) {
        const tw::Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
        mouse(SDL_MOUSEBUTTONDOWN, c);
        mouse(SDL_MOUSEBUTTONUP, c);
    }
    void press(SDL_Scancode sc) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
        e.key.windowID = SDL_GetWindowID(app->window().sdl());
        SDL_PushEvent(&e);
        app->frame(1.0f / 60);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        app->frame(1.0f / 60);
    }
    std::string savedFile() { return twtest::readFile(DesktopSettings::fileIn(dir / "data")); }

    tw::Vec2 screen{1280, 720};
    twtest::TempDir dir;
    std::unique_ptr<DesktopApp> app;
    tw::Rect area{};
};

class SettingsPanelAt1024x768Test : public SettingsPanelTest {
protected:
    SettingsPanelAt1024x768Test() { screen = {1024, 768}; }
    // A size chosen resizes the window: the page is laid out anew at the new size.
    void clickSize(Hit::Kind kind) {
        click(control(kind));
        int w = 0, h = 0;
        app->window().windowSize(w, h);
        screen = {static_cast<float>(w), static_cast<float>(h)};
        auto a = app->panel().area(app->world(), screen);
        ASSERT_TRUE(a);
        area = *a;
    }
};

}  // namespace

TEST_F(SettingsPanelTest, AKeyIsReboundByPressingItAndAKeyInUseIsRefused) {
    DesktopSettings& s = app->settings();
    click(control(Hit::Key, static_cast<int>(Action::Horn)));
    EXPECT_TRUE(app->panel().waitingForKey());
    press(SDL_SCANCODE_J);
    EXPECT_FALSE(app->panel().waitingForKey());
    EXPECT_EQ(s.actionFor(SDL_SCANCODE_J), Action::Horn);
    EXPECT_EQ(s.actionFor(SDL_SCANCODE_H), std::nullopt);
    EXPECT_NE(savedFile().find("key_horn = J"), std::string::npos) << "kept at once, by scancode";
    tw::GameObject* help = app->world().findAny("Keys3");
    ASSERT_TRUE(help);
    EXPECT_EQ(help->getComponent<tw::Text>()->text, "C: camera     J: horn     Esc: pause") << "the menu's key help follows";

    click(control(Hit::Key, static_cast<int>(Action::Camera)));
    press(SDL_SCANCODE_J);
    EXPECT_TRUE(app->panel().waitingForKey()) << "refused: it still waits for a free key";
    EXPECT_NE(app->panel().message().find("already used for Horn"), std::string::npos) << app->panel().message();
    EXPECT_EQ(s.actionFor(SDL_SCANCODE_C), Action::Camera);
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(s.actionFor(SDL_SCANCODE_ESCAPE), Action::Pause) << "Esc stays with pause";
    EXPECT_TRUE(app->world().find("DesktopSettingsPage")) << "and the key did not leave the page";
    click(control(Hit::MusicSlider));  // a click elsewhere gives up
    EXPECT_FALSE(app->panel().waitingForKey());
    EXPECT_EQ(s.actionFor(SDL_SCANCODE_C), Action::Camera);
}

TEST_F(SettingsPanelTest, DraggingTheSliderSetsTheVolumeAndTogglesSwitch) {
    DesktopSettings& s = app->settings();
    const tw::Rect slider = control(Hit::MusicSlider);
    mouse(SDL_MOUSEBUTTONDOWN, {slider.x + 2, slider.y + slider.height / 2});
    EXPECT_EQ(s.musicVolume, 0);
    mouse(SDL_MOUSEMOTION, {slider.x + slider.width, slider.y + slider.height / 2});
    mouse(SDL_MOUSEBUTTONUP, {slider.x + slider.width, slider.y + slider.height / 2});
    EXPECT_EQ(s.musicVolume, 100) << "dragged past the end: full";
    EXPECT_EQ(s.effectsVolume, 100);
    click(control(Hit::Controller));
    EXPECT_FALSE(s.controller);
    click(control(Hit::Vsync));
    EXPECT_FALSE(s.vsync);
    const std::string file = savedFile();
    EXPECT_NE(file.find("music_volume = 100"), std::string::npos) << file;
    EXPECT_NE(file.find("controller = no"), std::string::npos);
    EXPECT_NE(file.find("vsync = no"), std::string::npos);

    // The page's BACK button is the game's: the panel leaves it alone.
    tw::GameObject* back = app->world().find("DesktopSettingsBackBtn");
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->getComponent<tw::Button>()->click());
    app->frame(1.0f / 60);
    EXPECT_FALSE(app->panel().area(app->world(), {1280, 720}));
    EXPECT_TRUE(app->world().find("SettingsPage")) << "back on the settings page";
}

// Started at a size of its own, the page shows that size; it offers only sizes the screen has
// room for, so a window never grows past the screen with its BACK button out of reach.
TEST_F(SettingsPanelAt1024x768Test, TheWindowSizeIsTheRealOneAndOnlySizesThatFitAreOffered) {
    DesktopSettings& s = app->settings();
    EXPECT_EQ(app->panel().sizeLabel(), "1024 × 768");
    app->panel().setRoom(1280, 720);  // a 1280 × 720 screen
    clickSize(Hit::SizeUp);
    EXPECT_EQ(app->panel().sizeLabel(), "1280 × 720");
    clickSize(Hit::SizeUp);
    EXPECT_EQ(app->panel().sizeLabel(), "1280 × 720") << "1600 × 900 does not fit the screen";
    clickSize(Hit::SizeDown);
    EXPECT_EQ(app->panel().sizeLabel(), "1024 × 576");
    clickSize(Hit::SizeDown);
    EXPECT_EQ(app->panel().sizeLabel(), "1024 × 576") << "the smallest";
    app->panel().setRoom(1920, 1200);
    for (int i = 0; i < 3; ++i) clickSize(Hit::SizeUp);
    EXPECT_EQ(s.width, 1920);
    EXPECT_EQ(s.height, 1080) << "2560 × 1440 does not fit";
    EXPECT_EQ(screen.x, 1920) << "and the window has that size";
}
