// A person's mouse and keyboard, as the SDL events they make, on the game's own controls.
#include "desktop/DesktopInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "controls/SteeringWheel.h"
#include "level/IngameUiManager.h"
#include "platform/MethodTable.h"
#include "platform/ScrollBar.h"
#include "platform/World.h"
#include "session/GameSession.h"
#include "session/LevelStatus.h"
#include "support/DesktopTestApp.h"
#include "support/TestWorld.h"

namespace {

// Records the buttons that reach it, by the names the HUD's handlers have.
class Pressed : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "Pressed"; }
    const tw::MethodTable& methods() const override {
        static const tw::MethodTable t{tw::method<&Pressed::Press>("Press"), tw::method<&Pressed::SwitchCamCount>("SwitchCamCount"),
                                       tw::method<&Pressed::OnButtonClick>("OnButtonClick")};
        return t;
    }
    void Press(std::string what) { log.push_back(what); }
    void SwitchCamCount() { log.push_back("camera"); }
    void OnButtonClick(std::string what) { log.push_back(what); }
    std::vector<std::string> log;
};

// 640 × 360 pixels: a canvas unit is a third of a pixel. Buttons at window (187, 180) and
// (453, 180); the lever's track runs from y 80 to 280 at x 587; camera and horn buttons top left.
const char* kControls = R"([
  {"name": "Recorder", "components": [{"type": "Pressed"}]},
  {"name": "Controls", "components": [{"type": "ControlApplier"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "position": [-400, 0, 0], "components": [{"type": "Image", "size": [300, 120]},
      {"type": "Button", "target": "@Recorder", "method": "Press", "argument": "play"}]},
    {"name": "Back", "position": [400, 0, 0], "components": [{"type": "Image", "size": [300, 120]},
      {"type": "Button", "target": "@Recorder", "method": "Press", "argument": "back"}]},
    {"name": "CamBtn", "position": [-800, 400, 0], "components": [{"type": "Image", "size": [120, 120]},
      {"type": "Button", "target": "@Recorder", "method": "SwitchCamCount"}]},
    {"name": "HornBtn", "position": [-600, 400, 0], "components": [{"type": "Image", "size": [120, 120]},
      {"type": "Button", "target": "@Recorder", "method": "OnButtonClick", "argument": "hornBtn"}]},
    {"name": "ThrottleLever", "position": [800, 0, 0], "components": [
      {"type": "ScrollBar", "method": "HandleInput", "value": 0.5, "direction": "bottomToTop", "size": [120, 600]},
      {"type": "ScrollBarAxis", "axisName": "Vertical"}]}
  ]}
])";

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// The scancode a US keyboard sends with that key (SDL's own table needs its video subsystem).
SDL_Scancode scancodeOf(SDL_Keycode k) {
    if (k & SDLK_SCANCODE_MASK) return static_cast<SDL_Scancode>(k & ~SDLK_SCANCODE_MASK);
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (k - SDLK_a));
    switch (k) {
        case SDLK_RETURN: return SDL_SCANCODE_RETURN;
        case SDLK_ESCAPE: return SDL_SCANCODE_ESCAPE;
        case SDLK_TAB: return SDL_SCANCODE_TAB;
        case SDLK_SPACE: return SDL_SCANCODE_SPACE;
        default: return SDL_SCANCODE_UNKNOWN;
    }
}

SDL_Event key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.keysym.scancode = scancodeOf(k);
    return e;
}

}  // namespace

namespace fixture {

class DesktopInput : public ::testing::Test {
protected:
    void SetUp() override {
        w->types().add<Pressed>("Pressed");
        w.spawn(kControls);
        w.stepFrame();
        in.setSizes({640, 360}, {640, 360});
        w->input().setScreenSize({640, 360});
    }
    const std::vector<std::string>& pressed() { return w->find("Recorder")->getComponent<Pressed>()->log; }
    // Each event and each update of held keys is followed by a frame, as in the desktop's
    // loop: the commands they queued reach the controls at its start. A frame of no time, so
    // nothing else moves.
    void send(const SDL_Event& e) {
        in.handle(w.world(), e);
        w.stepFrame(0);
    }
    void update(float dt) {
        in.update(w.world(), dt);
        w.stepFrame(0);
    }
    void tap(SDL_Keycode k) {
        send(key(SDL_KEYDOWN, k));
        send(key(SDL_KEYUP, k));
    }
    tw::ScrollBar* lever() { return w->find("Canvas/ThrottleLever")->getComponent<tw::ScrollBar>(); }

    twtest::TestWorld w;
    ::DesktopInput in;
};

TEST_F(DesktopInput, ClickIsAPressAndAReleaseOnTheSameButton) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 187, 180));
    EXPECT_TRUE(pressed().empty()) << "nothing until the finger lifts";
    EXPECT_EQ(in.highlight().pressed, w->find("Canvas/Play")) << "the button shows it is held";
    send(mouse(SDL_MOUSEBUTTONUP, 190, 182));
    EXPECT_EQ(pressed(), std::vector<std::string>{"play"});

    send(mouse(SDL_MOUSEBUTTONDOWN, 187, 180));
    send(mouse(SDL_MOUSEMOTION, 300, 180));
    send(mouse(SDL_MOUSEBUTTONUP, 453, 180));
    EXPECT_EQ(pressed().size(), 1u) << "pressed on one button, released on another: no click";
}

TEST_F(DesktopInput, DraggingTheLeverMovesItAndTheThrottleAxis) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 587, 180));
    EXPECT_NEAR(lever()->value(), 0.5f, 0.05f);
    send(mouse(SDL_MOUSEMOTION, 587, 95));
    EXPECT_GT(lever()->value(), 0.9f);
    EXPECT_GT(w->input().getAxis("Vertical"), 0.8f) << "full ahead";
    send(mouse(SDL_MOUSEMOTION, 600, 265));
    send(mouse(SDL_MOUSEBUTTONUP, 600, 265));
    EXPECT_LT(lever()->value(), 0.1f);
    EXPECT_LT(w->input().getAxis("Vertical"), -0.8f) << "full astern";
}

// Just below the middle is full astern, so a lever let go near the middle must click into it.
TEST_F(DesktopInput, LeverLetGoNearTheMiddleClicksIntoItAndStopsTheThrust) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 587, 180));
    send(mouse(SDL_MOUSEMOTION, 587, 182));
    ASSERT_LT(lever()->value(), 0.5f);
    ASSERT_GT(lever()->value(), 0.46f);
    send(mouse(SDL_MOUSEBUTTONUP, 587, 182));
    EXPECT_FLOAT_EQ(lever()->value(), 0.5f);
    EXPECT_FLOAT_EQ(w->input().getAxis("Vertical"), 0);

    send(key(SDL_KEYDOWN, SDLK_s));
    update(0.05f);  // 0.03 of travel
    send(key(SDL_KEYUP, SDLK_s));
    EXPECT_NEAR(lever()->value(), 0.47f, 0.005f);
    update(0.02f);
    EXPECT_FLOAT_EQ(lever()->value(), 0.5f);
    EXPECT_FLOAT_EQ(w->input().getAxis("Vertical"), 0);

    send(key(SDL_KEYDOWN, SDLK_s));
    update(0.5f);  // well astern: left where it is
    send(key(SDL_KEYUP, SDLK_s));
    update(0.02f);
    EXPECT_NEAR(lever()->value(), 0.2f, 0.01f);
}

TEST_F(DesktopInput, HeldKeysMoveTheLeverAndSteer) {
    send(key(SDL_KEYDOWN, SDLK_w));
    update(0.5f);
    EXPECT_NEAR(lever()->value(), 0.8f, 0.01f) << "0.6 of the lever's travel per second";
    send(key(SDL_KEYUP, SDLK_w));
    send(key(SDL_KEYDOWN, SDLK_DOWN));
    update(1.0f);
    EXPECT_NEAR(lever()->value(), 0.2f, 0.01f);
    EXPECT_NEAR(w->input().getAxis("Vertical"), -0.6f, 0.02f);
    send(key(SDL_KEYUP, SDLK_DOWN));

    // Without a wheel in the scene the keys drive the "Horizontal" axis.
    send(key(SDL_KEYDOWN, SDLK_d));
    update(1.0f);
    EXPECT_FLOAT_EQ(w->input().getAxis("Horizontal"), 1);
    send(key(SDL_KEYUP, SDLK_d));
    update(0.02f);
    EXPECT_FLOAT_EQ(w->input().getAxis("Horizontal"), 0);
}

TEST_F(DesktopInput, SteeringKeysTurnTheWheelAndReleaseItToSpringBack) {
    w.spawn(R"({"name": "Wheel", "components": [{"type": "SteeringWheel", "maxAngle": 120}]})");
    w.stepFrame();
    SteeringWheel* wheel = SteeringWheel::current();
    ASSERT_TRUE(wheel);
    send(key(SDL_KEYDOWN, SDLK_LEFT));
    update(0.2f);
    EXPECT_NEAR(wheel->angle(), -60, 1) << "2.5 × the maximum angle per second";
    update(1.0f);
    EXPECT_FLOAT_EQ(wheel->angle(), -120);
    EXPECT_TRUE(wheel->held());
    send(key(SDL_KEYUP, SDLK_LEFT));
    update(0.02f);
    EXPECT_FALSE(wheel->held());
    w.simulate(1.0);
    EXPECT_NEAR(wheel->angle(), 0, 0.5f) << "the wheel's own spring brings it back";
}

TEST_F(DesktopInput, KeysPressTheButtonsOnScreen) {
    tap(SDLK_c);
    tap(SDLK_h);
    tap(SDLK_ESCAPE);  // no level in play: Esc is "back"
    EXPECT_EQ(pressed(), (std::vector<std::string>{"camera", "hornBtn", "back"}));
    w->find("Canvas/CamBtn")->setActive(false);
    tap(SDLK_c);
    EXPECT_EQ(pressed().size(), 3u) << "a hidden button cannot be pressed";
}

TEST_F(DesktopInput, ReboundKeysActByTheirPlaceNotTheirOldLetter) {
    DesktopSettings settings;
    std::string why;
    ASSERT_TRUE(settings.bind(DesktopSettings::Action::ThrottleUp, SDL_SCANCODE_I, why)) << why;
    ASSERT_TRUE(settings.bind(DesktopSettings::Action::Camera, SDL_SCANCODE_W, why)) << why;
    in.apply(settings);
    send(key(SDL_KEYDOWN, SDLK_i));
    update(0.5f);
    send(key(SDL_KEYUP, SDLK_i));
    EXPECT_NEAR(lever()->value(), 0.8f, 0.01f) << "I is now the throttle";
    tap(SDLK_w);
    update(0.5f);
    EXPECT_NEAR(lever()->value(), 0.8f, 0.01f) << "W no longer moves the lever";
    EXPECT_EQ(pressed(), std::vector<std::string>{"camera"}) << "W switches the camera";

    // A layout that prints another letter on the key sends the same scancode: the binding
    // follows the key's place (here the key a French layout labels Z, where US has W).
    SDL_Event e = key(SDL_KEYDOWN, SDLK_z);
    e.key.keysym.scancode = SDL_SCANCODE_W;
    send(e);
    EXPECT_EQ(pressed().size(), 2u);
}

TEST_F(DesktopInput, EnterPressesTheFocusedButtonElseTheFirst) {
    tap(SDLK_RETURN);
    EXPECT_EQ(pressed().back(), "play") << "no focus: the first button on screen";
    tap(SDLK_TAB);
    EXPECT_EQ(in.highlight().focused, w->find("Canvas/Play"));
    tap(SDLK_RIGHT);
    EXPECT_EQ(in.highlight().focused, w->find("Canvas/Back")) << "arrows move the focus to the button that way";
    tap(SDLK_SPACE);
    EXPECT_EQ(pressed().back(), "back");
    send(mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
    send(mouse(SDL_MOUSEBUTTONUP, 5, 5));
    EXPECT_EQ(in.highlight().focused, nullptr) << "the mouse takes the focus away";
}

}  // namespace fixture

namespace {

// The keys on the real game: Level2 in play, each key pressed (or held) as a person would,
// one frame of the desktop's loop after another, and what it should move.
class KeysInALevel : public ::testing::Test {
protected:
    void startLevel(int control = 0) {
        const SessionOptions o = twtest::desktopOptions(dir_, "Level2", 1280, 720, 2);
        {
            // The steering setting, as the menu stores it before the level starts.
            tw::WorldOptions wo;
            wo.dataDir = o.dataDir;
            wo.echoLog = false;
            tw::World(wo).prefs().setInt("Control", control);
        }
        session_ = std::make_unique<GameSession>(o);
        ASSERT_TRUE(session_->start()) << session_->error();
        in_.setSizes({1280, 720}, {1280, 720});
        world().input().setScreenSize({1280, 720});
        for (int i = 0; i < 600 && !LevelStatus::read(world()).inPlay; ++i) frame();
        ASSERT_TRUE(LevelStatus::read(world()).inPlay) << "the level starts";
    }
    tw::World& world() { return session_->world(); }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            in_.update(world(), 1.0f / 60);
            session_->step(1.0f / 60);
        }
    }
    void key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.keysym.scancode = scancodeOf(k);
        in_.handle(world(), e);
    }

    twtest::TempDir dir_;
    std::unique_ptr<GameSession> session_;
    DesktopInput in_;
};

TEST_F(KeysInALevel, EachKeyReachesTheGameAsACommandAndMovesWhatItShould) {
    auto horns = [](tw::World& w) {
        float n = 0;
        for (const tw::AudioEvent& e : w.audio().events()) n += e.source == SoundManager::instance->HornSound;
        return n;
    };
    auto view = [](tw::World&) { return static_cast<float>(IngameUiManager::instance->camCount); };
    auto paused = [](tw::World& w) { return LevelStatus::read(w).paused ? 1.0f : 0.0f; };
    struct Case {
        const char* what;
        SDL_Keycode key;
        int heldFrames;  // frames between the key's press and its release
        int presses;     // presses, two seconds apart (the pause panel takes over a second to open)
        std::function<float(tw::World&)> probe;
        int change;      // +1 the probe rises, -1 it falls, 0 it stays
    };
    const Case cases[] = {
        {"W: the lever ahead", SDLK_w, 30, 1, [](tw::World& w) { return w.input().getAxis("Vertical"); }, +1},
        {"Down: the lever astern", SDLK_DOWN, 30, 1, [](tw::World& w) { return w.input().getAxis("Vertical"); }, -1},
        {"D: the wheel right", SDLK_d, 10, 1, [](tw::World&) { return SteeringWheel::current()->angle(); }, +1},
        {"Left: the wheel left", SDLK_LEFT, 10, 1, [](tw::World&) { return SteeringWheel::current()->angle(); }, -1},
        {"C: the next view", SDLK_c, 1, 1, view, +1},
        {"H: the horn", SDLK_h, 1, 1, horns, +1},
        {"Esc: the pause panel", SDLK_ESCAPE, 1, 1, paused, +1},
        {"Esc twice: paused and resumed", SDLK_ESCAPE, 1, 2, paused, 0},
        {"Enter in play: nothing", SDLK_RETURN, 1, 1, [&](tw::World& w) { return paused(w) + 10 * view(w); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startLevel();
        ASSERT_TRUE(SteeringWheel::current());
        const float before = c.probe(world());
        for (int p = 0; p < c.presses; ++p) {
            if (p > 0) frame(120);
            key(SDL_KEYDOWN, c.key);
            frame(c.heldFrames);
            if (c.key == SDLK_d || c.key == SDLK_LEFT) {  // a wheel springs back once let go
                EXPECT_GT(c.change * (c.probe(world()) - before), 1) << "while held";
                key(SDL_KEYUP, c.key);
                frame();
                EXPECT_FALSE(SteeringWheel::current()->held()) << "let go";
                continue;
            }
            key(SDL_KEYUP, c.key);
            frame();
        }
        frame(90);  // panels open or close
        const float after = c.probe(world());
        if (c.key == SDLK_d || c.key == SDLK_LEFT) continue;
        if (c.change == 0) EXPECT_EQ(after, before);
        else EXPECT_GT(c.change * (after - before), 0.1f) << before << " -> " << after;
    }
}

TEST_F(KeysInALevel, LosingTheWindowLetsGoOfEverythingHeldAndPauses) {
    startLevel();
    key(SDL_KEYDOWN, SDLK_w);
    key(SDL_KEYDOWN, SDLK_d);
    frame(20);
    ASSERT_TRUE(SteeringWheel::current()->held());
    in_.focusLost(world());
    frame(90);
    EXPECT_TRUE(LevelStatus::read(world()).paused);
    EXPECT_FALSE(SteeringWheel::current()->held()) << "the keys were let go with the window";
    const float lever = world().input().getAxis("Vertical");
    frame(30);
    EXPECT_EQ(world().input().getAxis("Vertical"), lever) << "no key still pushes the lever";
}

// With the steering setting on tilt the keys tilt the device and the ship's steering follows
// the filtered tilt; let go, they leave the tilt to a script (or the demo captain).
TEST_F(KeysInALevel, InTheTiltModeTheSteeringKeysTiltTheDevice) {
    startLevel(1);
    auto steering = [&] { return SteeringWheel::steering(world().input()); };
    key(SDL_KEYDOWN, SDLK_d);
    frame(60);
    EXPECT_LT(world().input().acceleration().y, -0.9f) << "tilted to the right";
    EXPECT_GT(steering(), 0.2f) << "the ship steers right";
    key(SDL_KEYUP, SDLK_d);
    frame(120);
    EXPECT_FLOAT_EQ(world().input().acceleration().y, 0) << "let go: level again";
    world().input().push({tw::ControlCommand::Kind::Tilt, 0, {0, 0.8f, -1}});
    frame(60);
    EXPECT_FLOAT_EQ(world().input().acceleration().y, 0.8f) << "a scripted tilt stays while no key is held";
    EXPECT_LT(steering(), -0.2f);
}

}  // namespace
