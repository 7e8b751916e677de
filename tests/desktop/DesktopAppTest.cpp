// The desktop game as a person starts it: the binary's screenshot mode on the offscreen
// driver, its fall-back without a display, and real SDL events through the loop's pump.
#include "desktop/DesktopApp.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/PngFile.h"
#include "platform/Animator.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "session/LevelStatus.h"
#include "support/DesktopTestApp.h"

namespace fs = std::filesystem;

namespace {

using twtest::GameRun;
using twtest::runGame;
using twtest::TempDir;

// Assets with the game's templates and one scene of ours.
std::string makeAssets(const TempDir& dir, const std::string& sceneName, const std::string& sceneJson) {
    const std::string root = dir / "assets";
    fs::create_directories(root + "/scenes");
    // The whole template tree is copied because a scene refers to templates by name, as kLevel
    // does with Player1.
    fs::copy(fs::path(TW_ASSET_DIR) / "templates", root + "/templates", fs::copy_options::recursive);
    // copy_file throws when its source does not exist, so the optional settings file is looked for
    // first.
    if (fs::exists(fs::path(TW_ASSET_DIR) / "settings.json")) fs::copy_file(fs::path(TW_ASSET_DIR) / "settings.json", root + "/settings.json");
    std::ofstream(root + "/scenes/" + sceneName + ".json") << sceneJson;
    return root;
}

// A level with the first ship template on the sea and a camera behind it.
const char* kLevel = R"({"ocean": {"defaultWaves": 8},
 "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -20], "rotation": [10, 0, 0],
   "components": [{"type": "Camera", "cullingMask": {"except": ["Radar"]}}, {"type": "AudioListener"}]},
  {"template": "Player1", "name": "PlayerShip", "tag": "Player", "position": [0, 0.5, 0]}
 ]})";

// One button whose click sets a trigger on an animator.
const char* kButtonScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "AudioListener"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Go", "components": [{"type": "Image", "size": [600, 300]},
      {"type": "Button", "method": "setTrigger", "argument": "go"},
      {"type": "Animator", "states": {"idle": {}, "gone": {}}, "transitions": [{"trigger": "go", "to": "gone"}]}]}
  ]}]})";

}  // namespace

TEST(DesktopApp, ScreenshotOfALevelShowsSkySeaAndTheShip) {
    if (!twtest::offscreenGl()) GTEST_SKIP() << "no GL context on the offscreen driver";
    TempDir dir;
    const std::string assets = makeAssets(dir, "DesktopLevel", kLevel);
    const std::string shot = dir / "level.png";
    GameRun r = runGame(dir.path(), {"--assets", assets, "--scene", "DesktopLevel", "--screenshot", shot, "--frames", "30", "--width",
                          "480", "--height", "270", "--data-dir", dir / "data", "--quiet"},
                    {"SDL_VIDEODRIVER=offscreen"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    PngFile png;
    std::string err;
    ASSERT_TRUE(png.read(shot, err)) << err;
    ASSERT_EQ(png.width, 480);
    ASSERT_EQ(png.height, 270);
    // The corners are fractions of the picture: the sky is the top 15 percent at full width, about
    // 40 of 270 rows. The sea sample is the lower left, x 0 to 144 and y 216 to 270, beside the
    // ship in the middle.
    const twtest::Rgb sky = twtest::meanColour(png.pixels, 480, 270, 0, 0, 1, 0.15f);
    const twtest::Rgb sea = twtest::meanColour(png.pixels, 480, 270, 0, 0.8f, 0.3f, 1);
    EXPECT_GT(sky.b, sky.r + 0.15f);
    EXPECT_GT(sea.b, sea.r);
    // Both areas are blue, so brightness tells them apart: a picture of sky alone would pass the
    // two checks above but fail here.
    EXPECT_LT(sea.luma(), sky.luma() - 0.2f);
    // The ship: something that is neither sky nor sea in the middle of the picture.
    int other = 0;
    // This window is 120 by 100 pixels around the centre, so the 100 wanted below are under one
    // percent of its 12000.
    for (int y = 100; y < 200; ++y)
        for (int x = 180; x < 300; ++x) {
            // Four bytes a pixel, rows of 480: the first one looked at, x 180 and y 100, starts at
            // byte (100 * 480 + 180) * 4 = 192720.
            const uint8_t* p = &png.pixels[(static_cast<size_t>(y) * 480 + static_cast<size_t>(x)) * 4];
            // Sky and sea lean to blue, so a pixel counts as something else when red beats blue,
            // or when red and green are both above 200, as on pale paint.
            if (p[0] > p[2] || (p[0] > 200 && p[1] > 200)) ++other;
        }
    EXPECT_GT(other, 100);
}

TEST(DesktopApp, ScreenshotOfTheMenuDrawsItsUi) {
    if (!twtest::offscreenGl()) GTEST_SKIP() << "no GL context on the offscreen driver";
    TempDir dir;
    const std::string shot = dir / "menu.png";
    GameRun r = runGame(dir.path(), {"--scene", "Menu", "--screenshot", shot, "--frames", "120", "--width", "640", "--height", "360",
                          "--data-dir", dir / "data", "--quiet", "--network", "none"},
                    {"SDL_VIDEODRIVER=offscreen"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    PngFile png;
    std::string err;
    ASSERT_TRUE(png.read(shot, err)) << err;
    ASSERT_EQ(png.width, 640);
    // A drawn menu has many colours (text edges, buttons, panels), not a blank clear colour.
    std::vector<bool> seen(1 << 15);
    int colours = 0;
    for (size_t i = 0; i < png.pixels.size(); i += 4) {
        // Keeps the top five bits of each channel, so near shades fall together and the key stays
        // below the 32768 slots of seen. For example (255, 128, 8) gives 31, 16 and 1, and the key
        // 31744 + 512 + 1 = 32257. Alpha is left out.
        const int key = (png.pixels[i] >> 3) << 10 | (png.pixels[i + 1] >> 3) << 5 | (png.pixels[i + 2] >> 3);
        if (!seen[static_cast<size_t>(key)]) seen[static_cast<size_t>(key)] = true, ++colours;
    }
    EXPECT_GT(colours, 40);
}

TEST(DesktopApp, WithoutADisplayItSaysSoAndPlaysTheHeadlessDemo) {
    TempDir dir;
    GameRun r = runGame(dir.path(), {"--scene", "Menu", "--max-seconds", "0.5", "--data-dir", dir / "data", "--quiet", "--network", "none"},
                    {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    // Having no display is not a failure: the fall-back has to end with exit code 0.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("No display found: running the headless demo instead."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"scene\""), std::string::npos) << "the headless summary follows";
}

TEST(DesktopApp, BadScreenshotPathIsAnErrorNotASuccess) {
    if (!twtest::offscreenGl()) GTEST_SKIP() << "no GL context on the offscreen driver";
    TempDir dir;
    GameRun r = runGame(dir.path(), {"--scene", "Menu", "--screenshot", dir / "no/such/dir/shot.png", "--frames", "1", "--data-dir",
                          dir / "data", "--quiet", "--network", "none"},
                    {"SDL_VIDEODRIVER=offscreen"});
    // The folders in the path do not exist, so the picture cannot be saved, and a script has to
    // learn that from the exit code as well as from the message.
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

TEST(DesktopApp, PushedMouseEventsGoThroughTheLoopToTheButton) {
    if (!twtest::offscreenGl()) GTEST_SKIP() << "no GL context on the offscreen driver";
    TempDir dir;
    SessionOptions o = twtest::desktopOptions(dir, "ButtonScene", 640, 360);
    o.assetDir = makeAssets(dir, "ButtonScene", kButtonScene);
    DesktopApp app(o);
    ASSERT_EQ(app.open(), DesktopApp::OpenResult::Ok) << app.error();
    // One frame runs before any click, so the scene has been stepped once when the press arrives.
    ASSERT_TRUE(app.frame(1.0f / 60));
    ASSERT_EQ(app.width(), 640);
    // The button fills the middle of the window: a press and a release there is a click.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 320;
        e.button.y = 180;
        // The event names the app's own window, as one from a real mouse would.
        e.button.windowID = SDL_GetWindowID(app.window().sdl());
        SDL_PushEvent(&e);
    }
    // Press and release are both queued by now, so this one frame has to take them in order and
    // make a click of them.
    ASSERT_TRUE(app.frame(1.0f / 60));
    tw::Animator* anim = app.world().find("Canvas/Go")->getComponent<tw::Animator>();
    ASSERT_TRUE(anim);
    // Comparing the whole list also catches a click that fires twice, or one that sets some other
    // trigger.
    EXPECT_EQ(anim->triggersReceived(), std::vector<std::string>{"go"});
    // F11 is remembered in the settings file.
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    f11.key.keysym.scancode = SDL_SCANCODE_F11;
    SDL_PushEvent(&f11);
    ASSERT_TRUE(app.frame(1.0f / 60));
    DesktopSettings s;
    // Loaded into a fresh object, so the value comes from the file and not from the app's memory.
    EXPECT_TRUE(s.load(dir / "data"));
    // Compared with the window's actual state and not with a fixed true, so the check holds
    // whatever the offscreen driver makes of fullscreen.
    EXPECT_EQ(s.fullscreen, app.window().fullscreen());
}


TEST(DesktopApp, AutopilotAndUntilEndTheWindowedRunAtTheWinWithTheSummary) {
    if (!twtest::offscreenGl()) GTEST_SKIP() << "no GL context on the offscreen driver";
    TempDir dir;
    const std::string shot = dir / "won.png";
    // 4000 frames of 0.05 s allow 200 s of game time; that is the upper limit if the win does not
    // come.
    GameRun r = runGame(dir.path(), {"--assets", twtest::harbourAssets(dir), "--scene", "Level1", "--level", "1", "--autopilot", "--until",
                              "won", "--screenshot", shot, "--frames", "4000", "--dt", "0.05", "--width", "320", "--height",
                              "180", "--data-dir", dir / "data", "--quiet", "--network", "none", "--ads", "none"},
                        {"SDL_VIDEODRIVER=offscreen"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const tw::Value s = r.summary();
    ASSERT_TRUE(s.isObject()) << r.out;
    EXPECT_EQ(s["outcome"].asString(), "won");
    EXPECT_LT(s["frames"].asInt(), 4000) << "stopped at the win, not by the frame count";
    EXPECT_TRUE(fs::exists(shot));
}

TEST(DesktopApp, F2HandsTheHelmToTheDemoCaptainWhoWinsTheLevelAndGivesItBackAfterIt) {
    if (!twtest::offscreenGl()) GTEST_SKIP() << "no GL context on the offscreen driver";
    TempDir dir;
    SessionOptions o = twtest::desktopOptions(dir, "Level1", 320, 180, 1);
    o.assetDir = twtest::harbourAssets(dir);
    o.frames = 1;  // no vsync
    o.ads = "none";
    DesktopApp app(o);
    ASSERT_EQ(app.open(), DesktopApp::OpenResult::Ok) << app.error();
    constexpr float kDt = 0.05f;
    // Five seconds of game time with no input, to show that the level is not won by itself.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(app.frame(kDt));
    EXPECT_NE(LevelStatus::read(app.world()).outcome, "won") << "nobody at the helm yet";
    SDL_Event f2{};
    f2.type = SDL_KEYDOWN;
    f2.key.keysym.sym = SDLK_F2;
    f2.key.keysym.scancode = SDL_SCANCODE_F2;
    SDL_PushEvent(&f2);
    bool won = false;
    // At most 2000 frames of 0.05 s, or 100 s of game time, and the loop ends at the win.
    for (int i = 0; i < 2000 && !won; ++i) {
        ASSERT_TRUE(app.frame(kDt));
        won = LevelStatus::read(app.world()).outcome == "won";
        // The caption is checked right after the frame that takes the F2 event, while the captain
        // has just got the helm.
        if (i == 0) {
            EXPECT_NE(app.renderer().caption, "") << "the screen says who has the helm";
        }
    }
    EXPECT_TRUE(won);

    // Playing it again, as retry does, hands the helm back: the run starts in the player's hands.
    app.world().loadScene("Level1");
    // This frame follows the reload, and the caption must already be gone after it.
    ASSERT_TRUE(app.frame(kDt));
    EXPECT_EQ(app.renderer().caption, "");
    // One second for the ship to settle on the water before her starting place is measured.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(app.frame(kDt));
    // Looked up after the reload, since the ship of the earlier run belongs to the scene that was
    // replaced.
    const tw::GameObject* ship = app.world().findWithTag("Player");
    ASSERT_TRUE(ship);
    const tw::Vec3 start = ship->transform().position();
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(app.frame(kDt));
    // A limit of 5 over ten seconds, and not zero, leaves room for a ship drifting on the waves.
    EXPECT_LT((ship->transform().position() - start).length(), 5) << "nobody drives her";
}

TEST(DesktopApp, HandEditedSettingsAreAppliedReportedAndWrittenBack) {
    if (!twtest::offscreenGl()) GTEST_SKIP() << "no GL context on the offscreen driver";
    TempDir dir;
    SessionOptions o = twtest::desktopOptions(dir, "ButtonScene", 640, 360);
    o.assetDir = makeAssets(dir, "ButtonScene", kButtonScene);
    // Two frames, so that run() below comes back by itself.
    o.frames = 2;
    // An ofstream makes no folders, so without this the settings would silently not be written.
    fs::create_directories(o.dataDir);
    // Written before open(), which has to pick it up: one good setting, one that is not a number,
    // and one key binding.
    std::ofstream(DesktopSettings::fileIn(o.dataDir)) << "quality = high\nmusic_volume = loud\nkey_horn = J\n";
    DesktopApp app(o);
    ASSERT_EQ(app.open(), DesktopApp::OpenResult::Ok) << app.error();
    EXPECT_EQ(app.world().prefs().getInt("Quality"), 2) << "a quality written by hand wins over the stored one";
    EXPECT_TRUE(app.world().log().contains("music_volume: \"loud\"")) << "the bad value is reported";
    EXPECT_EQ(app.settings().musicVolume, 80) << "and defaulted";

    // Set in the prefs, not in the settings object, so run() has to carry the change over into the
    // file: 0 there becomes "low", as "high" became 2 above.
    app.world().prefs().setInt("Quality", 0);  // the menu's LOW button
    ASSERT_EQ(app.run(), 0);
    std::ifstream in(DesktopSettings::fileIn(o.dataDir));
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(file.find("quality = low"), std::string::npos) << file;
    EXPECT_NE(file.find("music_volume = 80"), std::string::npos);
    EXPECT_NE(file.find("key_horn = J"), std::string::npos) << "what was good is kept";
}
