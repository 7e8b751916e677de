// Game controllers coming and going during a real level, through SDL's virtual joystick:
// a controller plugged in mid-level drives the ship, pulling it out pauses the level, and
// switching controllers off in the settings lets go of them.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/DesktopInput.h"
#include "desktop/DesktopSettings.h"
#include "session/GameSession.h"
#include "platform/World.h"

namespace fs = std::filesystem;

namespace {

// Plays a real session of Level2 and feeds it SDL events as the desktop loop would, with a virtual
// joystick in place of hardware. SetUp steps frames until the level is in play; the tests then mix
// plugIn and pullOut with frame(), whose polling hands the device events to in_. The index pad_
// and the handle joystick_ are shared by plugIn, pullOut and TearDown, and a pad_ of -1 means
// nothing is attached. TearDown works backwards, from the pads in_ holds to SDL itself.
class ControllerHotplug : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string, not
        // a literal.
        std::string pattern = (fs::temp_directory_path() / "tw-pad-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        SessionOptions o;
        o.scene = "Level2";
        o.level = 2;
        o.dataDir = dir_;
        o.quiet = true;
        o.network = "none";
        runner_ = std::make_unique<GameSession>(o);
        ASSERT_TRUE(runner_->start()) << runner_->error();
        in_.setSizes({1280, 720}, {1280, 720});
        world().input().setScreenSize({1280, 720});
        // Stops at the first frame in play, or after 600 frames, which is ten seconds at 1/60.
        for (int i = 0; i < 600 && !DesktopInput::inPlay(world()); ++i) frame();
        ASSERT_TRUE(DesktopInput::inPlay(world())) << "the level starts";
    }
    void TearDown() override {
        in_.closePads();
        if (pad_ >= 0) SDL_JoystickDetachVirtual(pad_);
        runner_.reset();
        SDL_Quit();
        std::error_code ec;
        // gtest runs TearDown even when SetUp skipped, and then dir_ is still empty and there is
        // no folder to remove.
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    tw::World& world() { return runner_->world(); }
    // One frame as the desktop loop runs it: events, held input, the world.
    void frame() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) in_.handle(world(), e);
        in_.update(world(), 1.0f / 60);
        runner_->step();
    }
    // A controller with the usual sticks, triggers and buttons.
    void plugIn() {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = "test pad";
        pad_ = SDL_JoystickAttachVirtualEx(&d);
        ASSERT_GE(pad_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(pad_);
        ASSERT_TRUE(joystick_) << SDL_GetError();
    }
    void pullOut() {
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        ASSERT_EQ(SDL_JoystickDetachVirtual(pad_), 0) << SDL_GetError();
        // Back to -1, or TearDown would detach the same index a second time.
        pad_ = -1;
    }
    float throttle() { return world().input().getAxis("Vertical"); }

    std::string dir_;
    std::unique_ptr<GameSession> runner_;
    DesktopInput in_;
    int pad_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace

TEST_F(ControllerHotplug, PluggedInMidLevelItDrivesAndPulledOutThePausePanelOpens) {
    plugIn();
    frame();
    ASSERT_EQ(in_.padCount(), 1) << "the controller is taken up as it arrives";
    const float before = throttle();
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    // Half a second at full trigger: the lever moves over time, so a single frame would not show
    // the gain of 0.2.
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_GT(throttle(), before + 0.2f) << "the right trigger pushes the lever ahead";
    // Let go before the unplugging, so that no trigger is held when the controller disappears.
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    frame();

    pullOut();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(in_.padCount(), 0);
    EXPECT_FALSE(DesktopInput::inPlay(world())) << "a level does not go on without the hands on it";
    EXPECT_LT(world().time().timeScale, 0.99f);
    for (int i = 0; i < 60; ++i) frame();  // and nothing breaks while it waits

    // Plugged in again, it is taken up once more.
    plugIn();
    frame();
    EXPECT_EQ(in_.padCount(), 1);
}

TEST_F(ControllerHotplug, SwitchedOffInTheSettingsControllersAreLeftAlone) {
    DesktopSettings off;
    off.controller = false;
    in_.apply(off);
    plugIn();
    frame();
    EXPECT_EQ(in_.padCount(), 0);
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    // Read before the next frame polls or updates the input, so this is the lever at rest.
    const float before = throttle();
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_NEAR(throttle(), before, 1e-4f);
    pullOut();
    frame();
    EXPECT_TRUE(DesktopInput::inPlay(world())) << "an unused controller going away pauses nothing";

    DesktopSettings on;
    plugIn();
    // No frame() comes between plugging in and this call, so apply() itself has to find the
    // waiting controller.
    in_.apply(on);
    EXPECT_EQ(in_.padCount(), 1) << "switched on, a controller already there is taken up";
}
