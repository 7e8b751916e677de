// Every screen laid out for screens from 4:3 to 21:9, read from the dump's "rect"s of the real
// headless game: what a player can press or read lies on the screen and inside its panel, and
// the level HUD's parts keep clear of each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "controls/SteeringWheel.h"
#include "session/Autopilot.h"
#include "session/GameSession.h"
#include "session/LevelStaging.h"
#include "level/IngameUiManager.h"
#include "level/levelCompleteScript.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Renderer.h"
#include "platform/World.h"
#include "support/GameProcess.h"

namespace {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    bool inside(const Box& o, float slack = 0.5f) const {
        return x >= o.x - slack && y >= o.y - slack && x + w <= o.x + o.w + slack && y + h <= o.y + o.h + slack;
    }
    Box grown(float by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }
    float overlap(const Box& o) const {
        const float ox = std::min(x + w, o.x + o.w) - std::max(x, o.x);
        const float oy = std::min(y + h, o.y + o.h) - std::max(y, o.y);
        return ox > 0 && oy > 0 ? ox * oy : 0;
    }
};

struct Size {
    int w, h;
};
const Size kSizes[] = {{1024, 768}, {1280, 720}, {2560, 1080}};
// Windows a player drags to any shape: squarer and flatter than the screens above.
const Size kWindowSizes[] = {{900, 700}, {1600, 600}};
// The screens and the windows together.
std::vector<Size> everySize() {
    std::vector<Size> sizes(std::begin(kSizes), std::end(kSizes));
    sizes.insert(sizes.end(), std::begin(kWindowSizes), std::end(kWindowSizes));
    return sizes;
}

// The dump's shown objects by path, with what the checks need.
struct Shown {
    Box rect;
    bool button = false, text = false, panel = false;
};

std::set<std::string> canvasPaths(const tw::Value& dump) {
    std::set<std::string> out;
    for (const tw::Value& o : dump["objects"].asArray())
        for (const tw::Value& c : o["components"].asArray())
            if (c["type"].asString() == "Canvas") out.insert(o["path"].asString());
    return out;
}

std::map<std::string, Shown> shownObjects(const tw::Value& dump, Size screen) {
    std::map<std::string, Shown> out;
    for (const tw::Value& o : dump["objects"].asArray()) {
        if (!o["active"].asBool()) continue;
        Shown s;
        for (const tw::Value& c : o["components"].asArray()) {
            const std::string& type = c["type"].asString();
            if (!c["enabled"].asBool(true)) continue;
            if (type == "Button") s.button = true;
            if (type == "Text" && !c["text"].asString().empty()) s.text = true;
            if (type == "Image" && c["sprite"].asString() == "panel") s.panel = true;
            if (type == "Camera" && o["name"].asString() == "RadarCam") {
                // The radar's viewport, in screen fractions from the bottom left, in pixels
                // from the top left like the rest.
                const auto& r = c["rect"].asArray();
                const float w = static_cast<float>(screen.w), h = static_cast<float>(screen.h);
                s.rect = {r[0].asFloat() * w, (1 - r[1].asFloat() - r[3].asFloat()) * h, r[2].asFloat() * w, r[3].asFloat() * h};
                out[o["path"].asString()] = s;
            }
        }
        if (const tw::Value* r = o.find("rect")) {
            const auto& a = r->asArray();
            s.rect = {a[0].asFloat(), a[1].asFloat(), a[2].asFloat(), a[3].asFloat()};
            out[o["path"].asString()] = s;
        }
    }
    return out;
}

// The shown object of that name (the last part of its path).
const Shown* findShown(const std::map<std::string, Shown>& shown, const std::string& name) {
    for (const auto& [path, e] : shown)
        if (path == name || (path.size() > name.size() && path.compare(path.size() - name.size() - 1, std::string::npos, "/" + name) == 0))
            return &e;
    return nullptr;
}

// `box` grown by `margin` on every side overlaps none of the named objects, each of them shown.
void expectClearOf(const std::map<std::string, Shown>& shown, const Box& box, float margin,
                   std::initializer_list<const char*> names, const std::string& what) {
    for (const char* name : names) {
        const Shown* e = findShown(shown, name);
        ASSERT_TRUE(e) << name;
        EXPECT_LE(box.grown(margin).overlap(e->rect), 0.0f) << what << " " << name;
    }
}

std::string parentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// Parts that sit in a corner or at the middle of an edge of the screen: on every shape they
// stay there, not where a 16:9 layout centred on the screen would put them.
enum class Edge { Start, Middle, End };
struct Corner {
    const char* name;
    Edge x, y;      // y from the top
    float maxGap;   // to the screen's edges, as a share of the screen's height
};

struct Screen {
    const char* name;
    const char* scene;
    int level;
    float lead;                                 // game seconds before anything else
    std::vector<const char*> buttons;           // pressed in order, 1 s apart
    std::function<void(tw::World&)> act;        // then this
    std::function<bool(tw::World&)> until;      // then played (autopilot on) until this holds
    float after;                                // and this long
    std::vector<const char*> mustShow;          // names that must be on screen
    std::vector<std::pair<const char*, const char*>> apart = {};  // pairs of these that must not overlap
    std::vector<Corner> corners = {};           // and where these keep to
};

bool won(tw::World&) {
    levelCompleteScript* s = levelCompleteScript::instance.get();
    return s && s->scoreCalculated();
}

const std::vector<const char*> kHudParts = {"FuelLabel", "FuelBarBack", "DamageLabel", "DamageBarBack", "StarSlot1",
                                            "StarSlot2", "StarSlot3", "MainThrottle", "SteeringWheel", "PauseButton",
                                            "CameraButton", "HornButton", "CaptainPopUp", "RadarCam", "SpeedText",
                                            "LeverAhead", "LeverStop", "LeverAstern", "TargetPopUp"};

const std::vector<Corner> kHudCorners = {
    {"FuelLabel", Edge::Start, Edge::Start, 0.1f},  {"DamageLabel", Edge::Start, Edge::Start, 0.15f},
    {"StarSlot2", Edge::Middle, Edge::Start, 0.1f}, {"PauseButton", Edge::End, Edge::Start, 0.1f},
    {"RadarCam", Edge::End, Edge::Start, 0.2f},     {"SteeringWheel", Edge::Start, Edge::End, 0.15f},
    {"MainThrottle", Edge::End, Edge::End, 0.15f},  {"CaptainPopUp", Edge::Middle, Edge::End, 0.1f},
};

std::vector<Screen> screens() {
    // F3's frame-rate read-out: under the speed, clear of everything else on the HUD.
    const auto showFps = [](tw::World& w) { w.findAny("FpsOverlay")->setActive(true); };
    const std::vector<std::pair<const char*, const char*>> kFpsApart = {
        {"FpsLabel", "PauseButton"}, {"FpsLabel", "CameraButton"}, {"FpsLabel", "HornButton"}, {"FpsLabel", "RadarCam"},
        {"FpsLabel", "SpeedText"}, {"FpsLabel", "DamageBarBack"}, {"FpsLabel", "SteeringWheel"}, {"FpsLabel", "StarSlot1"}};
    return {
        {"menu", "Menu", 0, 5, {}, nullptr, nullptr, 0, {"Title", "TitleText", "TapToContinue", "SettingsBtn", "CoinsBtn"},
         {}, {{"VersionText", Edge::End, Edge::End, 0.1f}}},
        {"settings", "Menu", 0, 5, {"SettingsBtn"}, nullptr, nullptr, 0, {"SettingsPanel", "SettingsBackBtn", "Keys4"}},
        // The credits stand under the game's name, not half over it.
        {"credits", "Menu", 0, 5, {"CreditsBtn"}, nullptr, nullptr, 0, {"CreditsPanel", "CreditsBackBtn"}, {{"CreditsPanel", "Title"}}},
        {"more settings", "Menu", 0, 5, {"SettingsBtn", "MoreSettingsBtn"}, nullptr, nullptr, 0,
         {"DesktopSettingsPanel", "DesktopSettingsBackBtn"}},
        // The short messages of the menus, one second after the press that brought them.
        {"rate message", "Menu", 0, 5, {"RATE"}, nullptr, nullptr, 0, {"ToastPanel", "ToastText"},
         {{"ToastPanel", "TapToContinue"}, {"ToastPanel", "RATE"}, {"ToastPanel", "CoinsBtn"}, {"ToastPanel", "Title"}}},
        {"locked level message", "LevelSelection", 0, 3.5f, {"LockedLevel2"}, nullptr, nullptr, 0, {"ToastPanel", "ToastText"},
         {{"ToastPanel", "LockedLevel6"}, {"ToastPanel", "LockedLevel8"}, {"ToastPanel", "LockedLevel10"}}},
        {"shop", "ShipSelection", 0, 2, {}, nullptr, nullptr, 0, {"BackButton", "rightArrow", "CoinsPanel", "ShopTitle"},
         {{"ShopTitle", "BackButton"}, {"ShopTitle", "CoinsPanel"}},
         {{"BackButton", Edge::Start, Edge::Start, 0.1f}, {"ShopTitle", Edge::Middle, Edge::Start, 0.1f},
          {"CoinsPanel", Edge::End, Edge::Start, 0.1f}, {"ShipInfo1", Edge::Start, Edge::End, 0.1f},
          {"playBtn", Edge::End, Edge::End, 0.25f}}},
        // A ship still to buy: its price, the buy and video buttons and the video count stacked apart.
        {"locked ship", "ShipSelection", 0, 2, {"rightArrow", "rightArrow"}, nullptr, nullptr, 0,
         {"buyBtn", "RewardWatch", "videoCountOBJ", "VideoCountText"},
         {{"buyBtn", "RewardWatch"}, {"RewardWatch", "videoCountOBJ"}}},
        {"fortune wheel", "ShipSelection", 0, 2, {"SpinBtn"}, nullptr, nullptr, 0,
         {"fortuneWheelBackBtn", "FortuneWheelTitle", "FortuneWheelSegment1", "FortuneWheelSegment5"},
         {{"fortuneWheelBackBtn", "FortuneWheelDisc"}, {"fortuneWheelBackBtn", "BackButton"}}},
        {"levels", "LevelSelection", 0, 3.5f, {}, nullptr, nullptr, 0, {"BackBtn", "ScreenTitle", "CoinsPanel"}, {},
         {{"BackBtn", Edge::Start, Edge::Start, 0.1f}, {"ScreenTitle", Edge::Middle, Edge::Start, 0.1f},
          {"CoinsPanel", Edge::End, Edge::Start, 0.1f}}},
        {"loading", "Loading", 2, 1, {}, nullptr, nullptr, 0, {"LoadingBar", "LoadingPercentage"}},
        // The target's message comes up clear of the status panel and the star tray.
        {"hud", "Level2", 2, 4, {}, nullptr, nullptr, 0, kHudParts,
         {{"TargetPopUp", "StatusBacking"}, {"TargetPopUp", "StarSlot1"}, {"TargetPopUp", "StarSlot3"}}, kHudCorners},
        {"frame rate", "Level2", 2, 4, {}, showFps, nullptr, 1, {"FpsLabel"}, kFpsApart},
        // Every level has it from the HUD template; the tutorial from its own HUD, whose corner
        // buttons are still coming in by then.
        {"frame rate, another level", "Level9", 9, 4, {}, showFps, nullptr, 1, {"FpsLabel"}, kFpsApart},
        {"frame rate in the tutorial", "Level1", 1, 4, {"SkipButton"}, showFps, nullptr, 1, {"FpsLabel"},
         {{"FpsLabel", "SpeedText"}, {"FpsLabel", "DamageBarBack"}}},
        {"tilt stick held left", "Level2", 2, 0, {},
         [](tw::World& w) {
             // The tilt mode, its keys steering hard left: the knob shows it at the end of its travel.
             w.prefs().setInt("Control", 1);
             w.loadSceneNow("Level2");
             w.input().push({tw::ControlCommand::Kind::Steer, -1});
         },
         nullptr, 4, {"SteeringStick", "SteeringStickWell"},
         {{"SteeringStickWell", "CaptainPopUp"}, {"SteeringStick", "CaptainPopUp"}, {"SteeringStickWell", "MainThrottle"},
          {"SteeringStickWell", "SpeedText"}}},
        {"cabin", "Level2", 2, 4, {}, [](tw::World& w) { EXPECT_TRUE(LevelStaging::showView(w, 1)); }, nullptr, 1,
         {"SteeringWheel", "CabinThrottle", "CaptainPopUp", "RadarCam"},
         {{"CaptainPopUp", "RadarCam"}, {"CabinThrottle", "RadarCam"}, {"SteeringWheel", "RadarCam"},
          {"SteeringWheel", "CabinThrottle"}, {"CaptainPopUp", "CabinThrottle"}, {"CaptainPopUp", "SteeringWheel"},
          {"CaptainPopUp", "TargetPopUp"}}},
        {"cabin in the tutorial", "Level1", 1, 4, {},
         [](tw::World& w) {
             // The throttle lesson has shown the main lever.
             w.findAny("MainThrottle")->setActive(true);
             EXPECT_TRUE(LevelStaging::showView(w, 1));
         },
         nullptr, 1, {"CabinThrottle"}},
        {"tutorial", "Level1", 1, 4, {}, nullptr, nullptr, 0, {"SkipButton", "SpeedText", "FuelLabel"},
         {{"SkipButton", "SpeedText"}, {"SkipButton", "DamageLabel"}}},
        {"pause", "Level2", 2, 3, {"PauseButton"}, nullptr, nullptr, 3,
         {"PauseMenu", "PauseResume", "PauseRetry", "PauseHome", "TargetPopUp"},
         {{"TargetPopUp", "PauseMenu"}, {"TargetPopUp", "StarSlot1"}, {"CaptainPopUp", "PauseMenu"}}},
        {"failed", "Level2", 2, 3, {}, [](tw::World&) { IngameUiManager::instance->damageControl(1.0f); },
         [](tw::World& w) {
             tw::GameObject* g = w.find("LevelFailed");
             return g && g->activeInHierarchy();
         },
         3,
         {"FailPanel", "FailRetry", "FailHome", "FailShop", "FailReason"}},
        {"complete", "Level2", 2, 0, {}, nullptr, won, 8,
         {"CompletePanel", "CompleteHome", "CompleteRetry", "CompleteNext", "TotalText"}},
    };
}

// A quiet headless run of that scene at that size, offline and without ads.
SessionOptions optionsAt(const char* scene, int level, Size size, const std::string& dataDir) {
    SessionOptions o;
    o.scene = scene;
    o.level = level;
    o.dataDir = dataDir;
    o.quiet = true;
    o.network = "none";
    o.ads = "none";
    o.width = size.w;
    o.height = size.h;
    return o;
}

tw::Value runScreen(const Screen& s, Size size, const std::string& dataDir) {
    GameSession runner(optionsAt(s.scene, s.level, size, dataDir));
    if (!runner.start()) {
        ADD_FAILURE() << runner.error();
        return {};
    }
    tw::World& w = runner.world();
    auto play = [&](float seconds) {
        for (int n = static_cast<int>(seconds * 60); n > 0; --n) runner.step();
    };
    play(s.lead);
    for (const char* b : s.buttons) {
        tw::GameObject* g = w.find(b);
        EXPECT_TRUE(g && g->getComponent<tw::Button>() && g->getComponent<tw::Button>()->click()) << b;
        play(1);
    }
    if (s.act) s.act(w);
    if (s.until) {
        Autopilot pilot;
        for (int n = 0; n < 60 * 300 && !s.until(w); ++n) {
            pilot.update(w);
            runner.step();
        }
        EXPECT_TRUE(s.until(w)) << "the screen came up; the scene is " << w.sceneName();
    }
    play(s.after);
    return w.dumpScene();
}

// Brings a screen up at every screen and window size, each run in a fresh data folder, and
// hands what it shows to `check`.
template <class F>
void atEverySize(const Screen& s, F check) {
    twtest::TempDir dir;
    int run = 0;
    for (Size size : everySize()) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        check(size, shownObjects(runScreen(s, size, dir / ("data" + std::to_string(run++))), size));
    }
}

}  // namespace

TEST(ScreenLayout, EveryScreenFitsFrom4x3To21x9) {
    twtest::TempDir dir;
    int run = 0;
    std::map<int, float> hudTextHeight;  // by screen width
    for (const Screen& s : screens()) {
        for (Size size : kSizes) {
            SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
            const tw::Value dump = runScreen(s, size, dir / ("data" + std::to_string(run++)));
            const auto shown = shownObjects(dump, size);
            const auto canvases = canvasPaths(dump);
            const Box screen{0, 0, static_cast<float>(size.w), static_cast<float>(size.h)};
            auto byName = [&](const std::string& name) { return findShown(shown, name); };
            for (const char* name : s.mustShow) {
                const Shown* e = byName(name);
                EXPECT_TRUE(e) << name << " is shown";
                if (!e) continue;
                const Box r = e->rect;
                EXPECT_GT(r.w * r.h, 0) << name << " has grown in";
                EXPECT_TRUE(r.inside(screen)) << name << " lies on the screen: " << r.x << "," << r.y << " " << r.w << "x" << r.h;
            }
            for (const auto& [path, e] : shown) {
                if (path.find("RadarCam") != std::string::npos) continue;
                if (!(e.button || e.text) || e.rect.w * e.rect.h <= 0) continue;
                // Parked off screen (a popup waiting to slide in) is fine; half on it is not.
                if (e.rect.overlap(screen) > 0) {
                    EXPECT_TRUE(e.rect.inside(screen)) << path << " is cut off: " << e.rect.x << "," << e.rect.y << " " << e.rect.w
                                                       << "x" << e.rect.h;
                }
            }
            // A panel on a page of its own (not straight on the canvas) holds every button and
            // text of that page.
            for (const auto& [panelPath, p] : shown) {
                const std::string page = parentOf(panelPath);
                if (!p.panel || canvases.count(page) || page.empty()) continue;
                for (const auto& [path, e] : shown) {
                    if (path.rfind(page + "/", 0) != 0 || !(e.button || e.text) || e.rect.w * e.rect.h <= 0) continue;
                    EXPECT_TRUE(e.rect.inside(p.rect, 1.0f)) << path << " lies inside " << panelPath;
                }
            }
            for (const auto& [a, b] : s.apart) {
                const Shown* ea = byName(a);
                const Shown* eb = byName(b);
                ASSERT_TRUE(ea && eb) << a << ", " << b;
                EXPECT_LE(ea->rect.overlap(eb->rect), 1.0f) << a << " overlaps " << b;
            }
            for (const Corner& c : s.corners) {
                const Shown* e = byName(c.name);
                ASSERT_TRUE(e) << c.name;
                const Box r = e->rect;
                const float limit = c.maxGap * static_cast<float>(size.h);
                auto gap = [&](Edge edge, float lo, float len, float screen) {
                    if (edge == Edge::Start) return lo;
                    if (edge == Edge::End) return screen - (lo + len);
                    return std::fabs(lo + len * 0.5f - screen * 0.5f);
                };
                EXPECT_LE(gap(c.x, r.x, r.w, static_cast<float>(size.w)), c.x == Edge::Middle ? 2.0f : limit)
                    << c.name << " keeps to its side: " << r.x << "," << r.y << " " << r.w << "x" << r.h;
                EXPECT_LE(gap(c.y, r.y, r.h, static_cast<float>(size.h)), limit)
                    << c.name << " keeps to its edge: " << r.x << "," << r.y << " " << r.w << "x" << r.h;
            }
            if (std::string(s.name) == "levels") {
                // The tiles stand in the middle of the room under the title, on tall screens too.
                const Shown* title = byName("ScreenTitle");
                const Shown* first = byName("level1");
                const Shown* last = byName("level10") ? byName("level10") : byName("LockedLevel10");
                ASSERT_TRUE(title && first && last);
                const float above = first->rect.y - (title->rect.y + title->rect.h);
                const float below = static_cast<float>(size.h) - (last->rect.y + last->rect.h);
                EXPECT_NEAR(above, below, 0.05f * static_cast<float>(size.h)) << "room above and below the tiles";
                // The title stands in one line with the buttons beside it.
                const auto middle = [](const Shown* e) { return e->rect.y + e->rect.h / 2; };
                for (const char* side : {"BackBtn", "CoinsPanel"}) {
                    const Shown* e = byName(side);
                    ASSERT_TRUE(e) << side;
                    EXPECT_NEAR(middle(title), middle(e), 0.01f * static_cast<float>(size.h)) << "the title in line with " << side;
                }
            }
            if (std::string(s.name) == "cabin in the tutorial") {
                EXPECT_FALSE(byName("MainThrottle")) << "one lever in the cabin: the cabin's own";
            }
            if (std::string(s.name) == "cabin") {
                // The cabin camera keeps its height of view, so the console's sill lies at the
                // same height on every shape (56 % down); the captain speaks from above it.
                const Shown* popUp = byName("CaptainPopUp");
                ASSERT_TRUE(popUp);
                EXPECT_LE(popUp->rect.y + popUp->rect.h, 0.55f * static_cast<float>(size.h)) << "the captain's box clears the console";
                EXPECT_FALSE(byName("MainThrottle")) << "one lever in the cabin: the cabin's own";
            }
            if (std::string(s.name) == "hud") {
                if (const Shown* t = byName("SpeedText")) hudTextHeight[size.w] = t->rect.h;
                std::vector<std::pair<std::string, Box>> parts;
                for (const char* name : kHudParts) {
                    const Shown* e = byName(name);
                    ASSERT_TRUE(e) << name;
                    parts.emplace_back(name, e->rect);
                }
                for (size_t i = 0; i < parts.size(); ++i)
                    for (size_t j = i + 1; j < parts.size(); ++j)
                        EXPECT_LE(parts[i].second.overlap(parts[j].second), 1.0f) << parts[i].first << " overlaps " << parts[j].first;
            }
        }
    }
    // A 4:3 screen shows the HUD's text about as tall as a 16:9 one of about the same height,
    // not shrunk to fit a 16:9 layout into its width.
    ASSERT_TRUE(hudTextHeight.count(1024) && hudTextHeight.count(1280));
    EXPECT_GE(hudTextHeight[1024], 0.9f * hudTextHeight[1280]) << "HUD text at 1024x768 against 1280x720";
    EXPECT_LE(hudTextHeight[1024], 1.2f * hudTextHeight[1280]) << "HUD text at 1024x768 against 1280x720";
}

TEST(ScreenLayout, TheCornerButtonsKeepTheirPlaceInEveryView) {
    twtest::TempDir dir;
    const SessionOptions o = optionsAt("Level2", 2, {1024, 768}, dir / "data");
    GameSession runner(o);
    ASSERT_TRUE(runner.start()) << runner.error();
    tw::World& w = runner.world();
    for (int n = 0; n < 4 * 60; ++n) runner.step();
    const Size size{o.width, o.height};
    std::map<std::string, Box> first;
    for (int view : {0, 1, 2, 3, 0}) {
        SCOPED_TRACE("view " + std::to_string(view));
        ASSERT_TRUE(LevelStaging::showView(w, view));
        for (int n = 0; n < 30; ++n) runner.step();
        const auto shown = shownObjects(w.dumpScene(), size);
        for (const char* name : {"HornButton", "CameraButton", "PauseButton"}) {
            const Shown* e = findShown(shown, name);
            ASSERT_TRUE(e) << name << " is shown";
            const Box r = e->rect;
            if (!first.count(name)) first[name] = r;
            const Box f = first[name];
            EXPECT_NEAR(r.x, f.x, 0.5f) << name;
            EXPECT_NEAR(r.y, f.y, 0.5f) << name;
            EXPECT_NEAR(r.w, f.w, 0.5f) << name;
        }
    }
}

namespace {

// A session at that size, on that scene, with the prefs given before it starts.
std::unique_ptr<GameSession> startAt(const char* scene, int level, Size size, const std::string& dataDir,
                                     const std::map<std::string, int>& prefs = {}) {
    auto runner = std::make_unique<GameSession>(optionsAt(scene, level, size, dataDir));
    if (!runner->start()) {
        ADD_FAILURE() << runner->error();
        return nullptr;
    }
    if (!prefs.empty()) {
        for (const auto& [key, value] : prefs) runner->world().prefs().setInt(key, value);
        runner->world().loadSceneNow(scene);
    }
    return runner;
}

const tw::Value* componentOf(const tw::Value& dump, const std::string& name, const std::string& type) {
    for (const tw::Value& o : dump["objects"].asArray()) {
        if (o["name"].asString() != name) continue;
        for (const tw::Value& c : o["components"].asArray())
            if (c["type"].asString() == type) return &c;
    }
    return nullptr;
}

}  // namespace

// The bars' labels, the speed and the low-fuel warning are read over white ships, a sunlit
// sea and the harbour: each stands on a dark backing of its own panel, on every shape.
TEST(ScreenLayout, TheHudReadoutsStandOnADarkBacking) {
    twtest::TempDir dir;
    int run = 0;
    for (const auto& [scene, level] : std::vector<std::pair<const char*, int>>{{"Level2", 2}, {"Level1", 1}}) {
        for (Size size : kSizes) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
            auto runner = startAt(scene, level, size, dir / ("data" + std::to_string(run++)), {{"TutorialComplete", 1}});
            ASSERT_TRUE(runner);
            for (int n = 0; n < 4 * 60; ++n) runner->step();
            // The warning as it shows once the fuel runs low.
            runner->world().findAny("LowFuelWarning")->setActive(true);
            const tw::Value dump = runner->world().dumpScene();
            const auto shown = shownObjects(dump, size);
            const Shown* backing = findShown(shown, "StatusBacking");
            ASSERT_TRUE(backing) << "the status readouts have a backing";
            for (const char* name : {"FuelLabel", "FuelBarBack", "DamageLabel", "DamageBarBack", "SpeedText", "LowFuelWarning"}) {
                const Shown* e = findShown(shown, name);
                ASSERT_TRUE(e) << name;
                EXPECT_TRUE(e->rect.inside(backing->rect)) << name << " stands on the backing";
            }
            auto alpha = [&](const char* name) {
                const tw::Value* img = componentOf(dump, name, "Image");
                return img ? (*img)["color"].asArray()[3].asFloat() : 0.0f;
            };
            EXPECT_GE(alpha("StatusBacking"), 0.7f) << "dark enough to read white over white";
            EXPECT_GE(alpha("LowFuelWarning"), 0.85f) << "the warning is a solid plate, not red text on the sea";
        }
    }
}

// Captions over the 3D view (the corner buttons', the lever's marks, F3's frame rate, the shop's
// download reward, the loading screen's word on the bright horizon) are read over the sea, the sky and white ships: each stands on a dark plate of
// its own under its text.
TEST(ScreenLayout, CaptionsOverThe3DViewStandOnDarkPlates) {
    struct Case {
        const char* scene;
        int level;
        std::vector<const char*> captions;
        float lead = 4;  // game seconds before the look
        int view = 0;    // the camera view it is seen in
    };
    const std::vector<const char*> hud = {"HornButtonLabel", "CameraButtonLabel", "PauseButtonLabel", "LeverAhead",
                                          "LeverStop",       "LeverAstern",       "FpsLabel"};
    std::vector<const char*> tutorialHud = hud;
    tutorialHud.insert(tutorialHud.end(), {"ThrottleCaption", "SteerCaption", "MiniMapCaption"});
    const std::vector<Case> cases = {{"Level2", 2, hud}, {"Level1", 1, tutorialHud}, {"ShipSelection", 0, {"downloadNowBtnLabel"}},
                                     {"Loading", 2, {"LoadingText"}, 1},
                                     // The cabin's own lever carries the same marks.
                                     {"Level2", 2, {"CabinLeverAhead", "CabinLeverStop", "CabinLeverAstern"}, 4, 1},
                                     {"Level1", 1, {"CabinLeverAhead", "CabinLeverStop", "CabinLeverAstern"}, 4, 1}};
    twtest::TempDir dir;
    int run = 0;
    const std::vector<Size> sizes = everySize();
    for (const Case& k : cases) {
        for (Size size : sizes) {
            SCOPED_TRACE(std::string(k.scene) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
            auto runner = startAt(k.scene, k.level, size, dir / ("data" + std::to_string(run++)), {{"TutorialComplete", 1}});
            ASSERT_TRUE(runner);
            tw::World& w = runner->world();
            // F3's read-out, and the tutorial's radar as its lesson shows it.
            for (const char* shownLater : {"FpsOverlay", "MiniMap"})
                if (tw::GameObject* g = w.findAny(shownLater)) g->setActive(true);
            for (int n = static_cast<int>(k.lead * 60); n > 0; --n) runner->step();
            if (k.view != 0) {
                EXPECT_TRUE(LevelStaging::showView(w, k.view));
                for (int n = 0; n < 30; ++n) runner->step();
            }
            const tw::Value dump = w.dumpScene();
            const auto shown = shownObjects(dump, size);
            for (const char* name : k.captions) {
                const Shown* e = findShown(shown, name);
                ASSERT_TRUE(e) << name << " is shown";
                const tw::Value* plate = componentOf(dump, name, "Image");
                const tw::Value* text = componentOf(dump, name, "Text");
                ASSERT_TRUE(plate && text) << name << " has a plate of its own under its text";
                const auto& c = (*plate)["color"].asArray();
                EXPECT_GE(c[3].asFloat(), 0.7f) << name << ": solid enough to read white over white";
                EXPECT_LE(std::max({c[0].asFloat(), c[1].asFloat(), c[2].asFloat()}), 0.3f) << name << ": dark";
            }
            // And the plates of either lever keep clear of it and of the wheel.
            for (const char* lever : {"MainThrottle", "CabinThrottle"}) {
                const Shown* l = findShown(shown, lever);
                if (!l) continue;
                const std::string prefix = std::string(lever) == "CabinThrottle" ? "CabinLever" : "Lever";
                for (const char* mark : {"Ahead", "Stop", "Astern"}) {
                    const Shown* m = findShown(shown, prefix + mark);
                    ASSERT_TRUE(m) << prefix << mark;
                    EXPECT_LE(m->rect.overlap(l->rect), 1.0f) << prefix << mark << " on " << lever;
                    if (const Shown* wheel = findShown(shown, "SteeringWheel")) {
                        EXPECT_LE(m->rect.overlap(wheel->rect), 1.0f) << prefix << mark << " on the wheel";
                    }
                }
            }
        }
    }
}

// Each of the tutorial's hints lies whole on the screen and keeps clear of the controls and
// read-outs it talks about, and of the radar the later lessons leave up, so the player sees
// both, in windows of any shape.
TEST(ScreenLayout, TheTutorialHintsKeepClearOfTheControls) {
    struct Hint {
        const char* name;
        bool radarUp;  // its lesson comes after the radar's, which leaves the radar's frame shown
    };
    const std::vector<Hint> hints = {{"HornHint", false},   {"ThrottleHint", false},   {"SteerHint", false},
                                     {"CameraHint", false}, {"FuelHint", true},        {"PauseHint", true},
                                     {"DamageHint", true},  {"DestinationHint", true}, {"ParkingHint", true}};
    const std::vector<const char*> controls = {"StatusBacking", "MainThrottle", "LeverAhead",  "LeverStop", "LeverAstern",
                                               "SteeringWheel", "PauseButton",  "CameraButton", "HornButton"};
    twtest::TempDir dir;
    int run = 0;
    const std::vector<Size> sizes = everySize();
    for (Size size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        auto runner = startAt("Level1", 1, size, dir / ("data" + std::to_string(run++)), {{"TutorialComplete", 1}});
        ASSERT_TRUE(runner);
        tw::World& w = runner->world();
        for (int n = 0; n < 4 * 60; ++n) runner->step();
        tw::GameObject* radar = w.findAny("MiniMap");
        ASSERT_TRUE(radar);
        const Box screen{0, 0, static_cast<float>(size.w), static_cast<float>(size.h)};
        for (const auto& [hint, radarUp] : hints) {
            tw::GameObject* g = w.findAny(hint);
            ASSERT_TRUE(g) << hint;
            g->setActive(true);
            radar->setActive(radarUp);
            const auto shown = shownObjects(w.dumpScene(), size);
            g->setActive(false);
            const Shown* h = findShown(shown, hint);
            ASSERT_TRUE(h) << hint;
            EXPECT_TRUE(h->rect.inside(screen)) << hint << " lies on the screen";
            if (radarUp) expectClearOf(shown, h->rect, 1.0f, {"MiniMap"}, hint);
            for (const char* name : controls)
                if (const Shown* e = findShown(shown, name)) {
                    EXPECT_LE(h->rect.overlap(e->rect), 1.0f) << hint << " overlaps " << name;
                }
        }
    }
}

// The pause panel's title and buttons stand in its middle: as much room above the title as
// below the last button. The panel stands apart from the target's message over it and the
// captain's box under it, both still in view early in a level.
TEST(ScreenLayout, ThePausePanelHoldsItsContentInItsMiddle) {
    const Screen pause{"pause", "Level2", 2, 3, {"PauseButton"}, nullptr, nullptr, 3, {}};
    atEverySize(pause, [](Size size, const auto& shown) {
        const Shown* panel = findShown(shown, "PauseMenu");
        const Shown* title = findShown(shown, "PauseTitle");
        const Shown* last = findShown(shown, "PauseHome");
        ASSERT_TRUE(panel && title && last);
        const float above = title->rect.y - panel->rect.y;
        const float below = panel->rect.y + panel->rect.h - (last->rect.y + last->rect.h);
        EXPECT_GT(above, 0);
        EXPECT_NEAR(above, below, 0.1f * panel->rect.h) << "room above the title and below HOME";
        expectClearOf(shown, panel->rect, 0.03f * static_cast<float>(size.h), {"TargetPopUp", "CaptainPopUp"}, "the pause panel crowds");
    });
}

// The settings' row names keep a margin from the panel's left edge, as its buttons do from the right.
TEST(ScreenLayout, TheSettingsRowNamesKeepAMarginFromThePanelsEdge) {
    const Screen settings{"settings", "Menu", 0, 5, {"SettingsBtn"}, nullptr, nullptr, 0, {}};
    atEverySize(settings, [](Size, const auto& shown) {
        const Shown* panel = findShown(shown, "SettingsPanel");
        const Shown* high = findShown(shown, "HighBtn");
        ASSERT_TRUE(panel && high);
        const float right = panel->rect.x + panel->rect.w - (high->rect.x + high->rect.w);
        for (const char* name : {"MusicLabel", "QualityLabel", "ControlLabel"}) {
            const Shown* e = findShown(shown, name);
            ASSERT_TRUE(e) << name;
            EXPECT_GE(e->rect.x - panel->rect.x, 0.04f * panel->rect.w) << name << " against the panel's edge";
            EXPECT_LE(e->rect.x - panel->rect.x, right) << name << " no farther in than the buttons on the right";
        }
        // The rows' buttons stand in columns; the sound row's one button under the first.
        const auto centre = [&](const char* name) {
            const Shown* e = findShown(shown, name);
            EXPECT_TRUE(e) << name;
            return e ? e->rect.x + e->rect.w / 2 : 0.0f;
        };
        for (const auto& column : {std::vector<const char*>{"MusicBtn", "LowBtn", "ArrowBtn"}, {"MediumBtn", "TiltBtn"}, {"HighBtn", "SteerBtn"}})
            for (const char* name : column) {
                EXPECT_NEAR(centre(name), centre(column.front()), 1.0f) << name << " under " << column.front();
            }
    });
}

// The target's message stays clear of the status panel and the star tray in windows of any shape.
TEST(ScreenLayout, TheTargetMessageKeepsClearOfTheStatusPanelInAnyWindow) {
    twtest::TempDir dir;
    int run = 0;
    for (Size size : kWindowSizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        auto runner = startAt("Level2", 2, size, dir / ("data" + std::to_string(run++)));
        ASSERT_TRUE(runner);
        for (int n = 0; n < 4 * 60; ++n) runner->step();
        const auto shown = shownObjects(runner->world().dumpScene(), size);
        const Shown* popUp = findShown(shown, "TargetPopUp");
        ASSERT_TRUE(popUp);
        const Box screen{0, 0, static_cast<float>(size.w), static_cast<float>(size.h)};
        EXPECT_TRUE(popUp->rect.inside(screen));
        // A visible gap, not a touch: a tenth of the popup's height.
        expectClearOf(shown, popUp->rect, 0.1f * popUp->rect.h,
                      {"StatusBacking", "StarSlot1", "StarSlot2", "StarSlot3", "HornButton", "RadarFrame"}, "TargetPopUp touches");
    }
}

// The failed screen says why inside its panel, for either way of losing, and the panel stands
// apart from the captain's box, which may still be talking when the level is lost.
TEST(ScreenLayout, TheFailedScreenSaysWhyApartFromTheCaptainsBox) {
    struct Cause {
        const char* name;
        bool wreck;  // else the tank runs dry
        const char* reason;
    };
    const Cause causes[] = {{"wrecked hull", true, "Engine Burst, Leave the Ship now!!"}, {"empty tank", false, "Your Ship Fuel is Over!!"}};
    twtest::TempDir dir;
    int run = 0;
    for (const Cause& c : causes) {
        for (Size size : everySize()) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
            auto runner = startAt("Level2", 2, size, dir / ("data" + std::to_string(run++)));
            ASSERT_TRUE(runner);
            tw::World& w = runner->world();
            for (int n = 0; n < 3 * 60; ++n) runner->step();
            if (c.wreck) {
                ASSERT_TRUE(LevelStaging::wreckHull(w));
            }
            tw::GameObject* failed = w.findAny("LevelFailed");
            ASSERT_TRUE(failed);
            for (int n = 0; n < 60 * 300 && !failed->activeInHierarchy(); ++n) runner->step();
            ASSERT_TRUE(failed->activeInHierarchy());
            for (int n = 0; n < 3 * 60; ++n) runner->step();
            const tw::Value dump = w.dumpScene();
            const auto shown = shownObjects(dump, size);
            const Shown* panel = findShown(shown, "FailPanel");
            const Shown* reason = findShown(shown, "FailReason");
            const tw::Value* text = componentOf(dump, "FailReason", "Text");
            ASSERT_TRUE(panel && reason && text);
            EXPECT_EQ((*text)["text"].asString(), c.reason);
            EXPECT_TRUE(reason->rect.inside(panel->rect)) << "the reason stands on the panel";
            const Shown* captain = findShown(shown, "CaptainPopUp");
            ASSERT_TRUE(captain);
            // Lost during the opening announcement, the captain's box is still in view.
            if (c.wreck) {
                EXPECT_TRUE(captain->rect.inside({0, 0, static_cast<float>(size.w), static_cast<float>(size.h)}));
            }
            expectClearOf(shown, panel->rect, 0.04f * static_cast<float>(size.h), {"CaptainPopUp", "StarSlot2"}, "the failed panel crowds");
        }
    }
}

// The menu's short message comes up with room around it, not squeezed between two buttons.
TEST(ScreenLayout, TheMenuMessageHasRoomAroundItInAnyWindow) {
    const Screen rate{"rate message", "Menu", 0, 5, {"RATE"}, nullptr, nullptr, 0, {}};
    atEverySize(rate, [](Size, const auto& shown) {
        const Shown* toast = findShown(shown, "ToastPanel");
        ASSERT_TRUE(toast);
        expectClearOf(shown, toast->rect, 0.5f * toast->rect.h, {"Title", "SettingsBtn", "CreditsBtn", "RATE", "CoinsBtn", "TapToContinue"},
                      "the message crowds");
    });
}

// The shop's word on a reward video comes up clear of the shop's buttons and panels.
TEST(ScreenLayout, TheShopsVideoMessageKeepsClearOfItsButtonsInAnyWindow) {
    const Screen video{"video message", "ShipSelection", 0, 2, {"rightArrow", "RewardWatch"}, nullptr, nullptr, 0, {}};
    atEverySize(video, [](Size size, const auto& shown) {
        const Shown* toast = findShown(shown, "ShopToastPanel");
        const Shown* text = findShown(shown, "ShopToastText");
        ASSERT_TRUE(toast && text) << "the message is up";
        EXPECT_TRUE(text->text);
        EXPECT_TRUE(toast->rect.inside({0, 0, static_cast<float>(size.w), static_cast<float>(size.h)}));
        expectClearOf(shown, toast->rect, 0.25f * toast->rect.h,
                      {"ShopTitlePlate", "BackButton", "CoinsPanel", "downloadNowBtn", "downloadOtherGame", "SpinBtn", "ShareBtn",
                       "MoreGamesBtn", "leftArrow", "rightArrow", "PriceTag", "buyBtn", "RewardWatch"},
                      "the message crowds");
    });
}

// Only the wheel turns: its caption stays upright under it at every angle.
TEST(ScreenLayout, TheSteeringCaptionStaysUprightUnderTheTurningWheel) {
    twtest::TempDir dir;
    const Size size{1280, 720};
    auto runner = startAt("Level1", 1, size, dir / "data", {{"TutorialComplete", 1}});
    ASSERT_TRUE(runner);
    for (int n = 0; n < 2 * 60; ++n) runner->step();
    SteeringWheel* wheel = SteeringWheel::current();
    ASSERT_TRUE(wheel);
    std::optional<Box> upright;
    for (float share : {0.0f, 0.5f, -1.0f, 1.0f}) {
        SCOPED_TRACE("wheel at " + std::to_string(share) + " of its lock");
        wheel->hold(share * wheel->maxAngle);
        runner->step();
        wheel->hold(share * wheel->maxAngle);
        const auto shown = shownObjects(runner->world().dumpScene(), size);
        const Shown* w = findShown(shown, "SteeringWheel");
        const Shown* c = findShown(shown, "SteerCaption");
        ASSERT_TRUE(w && c);
        EXPECT_NEAR(c->rect.x + c->rect.w / 2, w->rect.x + w->rect.w / 2, 1.0f) << "centred under the wheel";
        EXPECT_GE(c->rect.y + 0.5f, w->rect.y + w->rect.h) << "below it";
        if (!upright) upright = c->rect;
        EXPECT_NEAR(c->rect.y, upright->y, 0.5f) << "where it stood with the wheel straight";
    }
}

// From the helm the route arrow stands out in a window on every screen shape, clear of the
// captain's box, the target message, the corner buttons, the radar and the controls; in the
// side view it stands beside the ship's upper decks, clear of the same.
TEST(ScreenLayout, FromTheHelmAndTheSideTheRouteArrowStandsClearOfTheHud) {
    twtest::TempDir dir;
    int run = 0;
    struct View {
        int number;
        const char* camera;
        const char* lever;
    };
    for (const View& view : {View{1, "CabinCam", "CabinThrottle"}, View{2, "OrbitCamera", "MainThrottle"}})
        for (Size size : everySize()) {
            SCOPED_TRACE(std::string(view.camera) + " " + std::to_string(size.w) + "x" + std::to_string(size.h));
            auto runner = startAt("Level2", 2, size, dir / ("data" + std::to_string(run++)));
            ASSERT_TRUE(runner);
            tw::World& w = runner->world();
            for (int n = 0; n < 4 * 60; ++n) runner->step();
            ASSERT_TRUE(LevelStaging::showView(w, view.number));
            for (int n = 0; n < 30; ++n) runner->step();
            const tw::GameObject* arrow = w.findAny("arrow");
            const tw::GameObject* eye = w.findAny(view.camera);
            ASSERT_TRUE(arrow && eye && !arrow->children().empty());
            const tw::Renderer* shape = arrow->children().front()->getComponent<tw::Renderer>();
            const tw::Camera* cam = eye->getComponent<tw::Camera>();
            ASSERT_TRUE(shape && cam);
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            const tw::Vec2 screen{static_cast<float>(size.w), static_cast<float>(size.h)};
            for (const tw::Vec3& c : shape->worldCorners()) {
                const tw::Vec3 p = cam->worldToScreenPoint(c, screen);
                ASSERT_GT(p.z, 0) << "ahead of the eye";
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, screen.y - p.y), y1 = std::max(y1, screen.y - p.y);
            }
            const Box box{x0, y0, x1 - x0, y1 - y0};
            EXPECT_TRUE(box.inside({0, 0, screen.x, screen.y})) << "on the screen";
            const auto shown = shownObjects(w.dumpScene(), size);
            expectClearOf(shown, box, 4,
                          {"CaptainPopUp", "TargetPopUp", "HornButton", "CameraButton", "PauseButton", "RadarCam", view.lever,
                           "SteeringWheel", "StatusBacking"},
                          "the arrow");
        }
}

// The tour's plane crash: looked at over the ship as the burning plane meets the water, the
// wreck stands in the picture's middle, clear of every HUD part, with the ship below it.
TEST(ScreenLayout, ThePlaneCrashIsSeenOverTheShipClearOfTheHud) {
    twtest::TempDir dir;
    int run = 0;
    for (Size size : kSizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        auto runner = startAt("Level5", 5, size, dir / ("data" + std::to_string(run++)));
        ASSERT_TRUE(runner);
        tw::World& w = runner->world();
        Autopilot pilot;
        const auto low = [&] {
            const tw::GameObject* g = w.findAny("PlaneExplosion");
            return g && g->activeInHierarchy() && g->transform().position().y < 10;
        };
        for (int n = 0; n < 60 * 120 && !low(); ++n) {
            pilot.update(w);
            runner->step();
        }
        ASSERT_TRUE(low()) << "the plane came down";
        const tw::Vec3 plane = w.findAny("PlaneExplosion")->transform().position();
        ASSERT_TRUE(LevelStaging::lookOverTheShipAt(w, {plane.x, 0, plane.z}));
        runner->step();
        const tw::Camera* cam = w.findAny("OrbitCamera")->getComponent<tw::Camera>();
        ASSERT_TRUE(cam && cam->isActiveAndEnabled());
        const tw::Vec2 screen{static_cast<float>(size.w), static_cast<float>(size.h)};
        const auto onScreen = [&](tw::Vec3 p) {
            const tw::Vec3 sp = cam->worldToScreenPoint(p, screen);
            EXPECT_GT(sp.z, 0);
            return tw::Vec2{sp.x, screen.y - sp.y};
        };
        // The wreck from the water to the flames' height, a few metres either side.
        const tw::Vec2 foot = onScreen({plane.x, 0, plane.z}), top = onScreen({plane.x, 8, plane.z});
        const float half = std::fabs(top.y - foot.y);
        const Box wreck{foot.x - half, top.y, 2 * half, foot.y - top.y};
        EXPECT_TRUE(wreck.inside({0, 0, screen.x, screen.y})) << "on the screen";
        EXPECT_NEAR(wreck.x + wreck.w / 2, screen.x / 2, screen.x / 6) << "in the middle";
        const auto shown = shownObjects(w.dumpScene(), size);
        expectClearOf(shown, wreck, 4,
                      {"StatusBacking", "StarSlot1", "StarSlot2", "StarSlot3", "PauseButton", "CameraButton", "HornButton",
                       "RadarCam", "MainThrottle", "SteeringWheel", "CaptainPopUp"},
                      "the wreck");
        // The smoke column over it, to the top of its drawn box, runs behind none of the HUD.
        const tw::GameObject* smoke = w.findAny("PlaneExplosion")->findChild("Smoke");
        ASSERT_TRUE(smoke && smoke->getComponent<tw::Renderer>());
        const tw::Bounds b = smoke->getComponent<tw::Renderer>()->bounds();
        const tw::Vec2 smokeTop = onScreen({b.center.x, b.max().y, b.center.z}), smokeFoot = onScreen({b.center.x, b.min().y, b.center.z});
        const float smokeHalf = 0.5f * std::fabs(onScreen(b.max()).x - onScreen(b.min()).x);
        const Box column{smokeTop.x - smokeHalf, smokeTop.y, 2 * smokeHalf, smokeFoot.y - smokeTop.y};
        EXPECT_GT(column.y, 0) << "the smoke's top in the picture";
        expectClearOf(shown, column, 4, {"StatusBacking", "StarSlot1", "StarSlot2", "StarSlot3", "PauseButton", "RadarCam"},
                      "the smoke");
        const tw::Vec2 ship = onScreen(w.findWithTag("Player")->transform().position());
        EXPECT_GT(ship.y, foot.y + screen.y / 8) << "the ship below it";
        EXPECT_LT(ship.y, screen.y) << "and in the picture";
    }
}

// The ship on the loading bar rides the bar's fill: its hull always covers the fill's edge. The
// small spinning wheel caps the bar's far end, where the ship is heading, and the ship never
// sails into it.
TEST(ScreenLayout, TheLoadingShipRidesTheFillOfTheBar) {
    twtest::TempDir dir;
    int run = 0;
    for (Size size : kSizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        auto runner = startAt("Loading", 2, size, dir / ("data" + std::to_string(run++)));
        ASSERT_TRUE(runner);
        tw::World& w = runner->world();
        int samples = 0;
        for (int n = 0; w.sceneName() == "Loading" && n < 10 * 60; ++n) {
            runner->step();
            if (n % 15 != 0 || w.sceneName() != "Loading") continue;
            const tw::Value dump = w.dumpScene();
            const auto shown = shownObjects(dump, size);
            const Shown* bar = findShown(shown, "LoadingBar");
            const Shown* ship = findShown(shown, "Truck");
            const tw::Value* img = componentOf(dump, "LoadingBar", "Image");
            ASSERT_TRUE(bar && ship && img);
            const float edge = bar->rect.x + (*img)["fillAmount"].asFloat() * bar->rect.w;
            const float middle = ship->rect.x + ship->rect.w / 2;
            EXPECT_LE(std::fabs(middle - edge), ship->rect.w / 2) << "at " << w.time().time << " s the ship is at " << middle
                                                                  << ", the fill's edge at " << edge;
            EXPECT_NEAR(ship->rect.y + ship->rect.h, bar->rect.y, 0.1f * ship->rect.h) << "on the bar";
            const Shown* wheel = findShown(shown, "Wheel1");
            const Shown* cap = findShown(shown, "WheelCap");
            ASSERT_TRUE(wheel && cap);
            const float barEnd = bar->rect.x + bar->rect.w, barMiddle = bar->rect.y + bar->rect.h / 2;
            EXPECT_NEAR(cap->rect.y + cap->rect.h / 2, barMiddle, 1.0f) << "the wheel's cap sits on the bar's line";
            EXPECT_TRUE(cap->rect.x < barEnd && barEnd < cap->rect.x + cap->rect.w) << "joined to the bar's far end";
            EXPECT_TRUE(wheel->rect.inside(cap->rect)) << "the wheel is on its cap";
            EXPECT_LE(ship->rect.overlap(cap->rect), 0.0f) << "at " << w.time().time << " s the ship sails into the wheel";
            ++samples;
        }
        EXPECT_GT(samples, 15) << "the bar was watched over its run";
        EXPECT_EQ(w.sceneName(), "Level2") << "and the level came";
    }
}

// The menu's ship rides the sea band as the lighthouse stands on it: on a squarer window it
// does not hang in the sky above the water.
TEST(ScreenLayout, TheMenuShipRidesTheSeaInAnyWindow) {
    const Screen menu{"menu", "Menu", 0, 5, {}, nullptr, nullptr, 0, {}};
    std::optional<float> first;
    atEverySize(menu, [&first](Size, const auto& shown) {
        const Shown* ship = findShown(shown, "HelmPicture");
        const Shown* crest = findShown(shown, "WaveCrest");
        const Shown* lighthouse = findShown(shown, "Headland");
        ASSERT_TRUE(ship && crest && lighthouse);
        // Where the water line crosses the picture, as a share of its height (the swell at the
        // same moment of every run moves it alike).
        const float waterline = (crest->rect.y - ship->rect.y) / ship->rect.h;
        if (!first) first = waterline;
        EXPECT_NEAR(waterline, *first, 0.02f) << "the ship's water line against the sea";
        const float foot = (crest->rect.y - lighthouse->rect.y) / lighthouse->rect.h;
        EXPECT_GT(foot, 0.5f) << "the lighthouse stands on the sea too";
    });
}

// "Tap to continue" floats in the sea below the menu's water line, with water round it, not
// on the line, in a window of any shape.
TEST(ScreenLayout, TapToContinueFloatsInTheSeaInAnyWindow) {
    const Screen menu{"menu", "Menu", 0, 5, {}, nullptr, nullptr, 0, {}};
    atEverySize(menu, [](Size size, const auto& shown) {
        const Shown* tap = findShown(shown, "TapToContinue");
        const Shown* crest = findShown(shown, "WaveCrest");
        const Shown* sea = findShown(shown, "SeaBand");
        ASSERT_TRUE(tap && crest && sea);
        EXPECT_GE(tap->rect.y - (crest->rect.y + crest->rect.h), 0.25f * tap->rect.h) << "below the water line";
        EXPECT_TRUE(tap->rect.inside(sea->rect)) << "in the sea";
        EXPECT_GE(static_cast<float>(size.h) - (tap->rect.y + tap->rect.h), 0.25f * tap->rect.h) << "clear of the bottom edge";
    });
}

// The tutorial's radar, as its star lesson leaves it beside the lever: the radar's backdrop and
// its caption keep clear of the lever, its marks, the corner buttons and the lesson's hint.
TEST(ScreenLayout, TheTutorialRadarKeepsClearOfTheLever) {
    twtest::TempDir dir;
    int run = 0;
    for (Size size : everySize()) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        auto runner = startAt("Level1", 1, size, dir / ("data" + std::to_string(run++)), {{"TutorialComplete", 1}});
        ASSERT_TRUE(runner);
        tw::World& w = runner->world();
        for (int n = 0; n < 4 * 60; ++n) runner->step();
        for (const char* name : {"MiniMap", "MainThrottle", "CollectStars"}) {
            tw::GameObject* g = w.findAny(name);
            ASSERT_TRUE(g) << name;
            g->setActive(true);
        }
        // Looked at before the hint's timer runs out.
        const auto shown = shownObjects(w.dumpScene(), size);
        const Box screen{0, 0, static_cast<float>(size.w), static_cast<float>(size.h)};
        for (const char* part : {"MiniMap", "MiniMapCaption"}) {
            const Shown* e = findShown(shown, part);
            ASSERT_TRUE(e) << part;
            EXPECT_TRUE(e->rect.inside(screen)) << part << " lies on the screen";
            expectClearOf(shown, e->rect, 0,
                          {"MainThrottle", "LeverAhead", "LeverStop", "HornButton", "CameraButton", "PauseButton",
                           "StatusBacking", "CollectStars"},
                          part);
        }
    }
}
