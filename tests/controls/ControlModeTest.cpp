// The stored control mode in a real level: tilt steers the ship only when the player chose
// tilt, steering commands then tilt the device, and the other modes steer as they always did.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "controls/ControlMode.h"
#include "controls/JoystickMobile.h"
#include "controls/SteeringWheel.h"
#include "level/IngameUiManager.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "shell/GameEnums.h"
#include "support/ClassWideState.h"
#include "support/TestWorld.h"

namespace {

using K = tw::ControlCommand::Kind;

class ControlModeTest : public ::testing::Test {
protected:
    void SetUp() override { twtest::resetClassWideState(); }
    void TearDown() override { twtest::resetClassWideState(); }

    // Level2 under way at full ahead, with the stored mode.
    void startLevel(int mode) {
        w->prefs().setInt(GameEnums::Control, mode);
        ASSERT_TRUE(w->loadSceneNow("Level2"));
        w.spawn(R"({"name": "Controls", "components": [{"type": "ControlApplier"}]})");
        w.stepFrame(0.02f);
        hud = w->findObjectOfType<IngameUiManager>();
        ASSERT_NE(hud, nullptr);
        w->input().push({K::Throttle, 1});
        w.simulate(3, 0.02f);
    }
    float heading() { return hud->playerObj->transform().eulerAngles().y; }
    static float turned(float from, float to) { return std::remainder(to - from, 360.0f); }

    twtest::TestWorld w;
    IngameUiManager* hud = nullptr;
};

TEST_F(ControlModeTest, TiltSteersTheShipOnlyInTheTiltMode) {
    struct Case {
        const char* what;
        int mode;
        tw::ControlCommand command;
        int turn;  // +1 right, -1 left, 0 straight on
    };
    const Case cases[] = {
        {"arrows (the default): a tilt does nothing", 0, {K::Tilt, 0, {0, -0.8f, -1}}, 0},
        {"arrows: the wheel steers", 0, {K::Steer, 0.8f}, +1},
        {"steering wheel: a tilt does nothing", 2, {K::Tilt, 0, {0, 0.8f, -1}}, 0},
        {"tilt: tilted to the right", 1, {K::Tilt, 0, {0, -0.8f, -1}}, +1},
        {"tilt: tilted to the left", 1, {K::Tilt, 0, {0, 0.8f, -1}}, -1},
        {"tilt: a steering command tilts the device", 1, {K::Steer, -0.8f}, -1},
        {"tilt: held level", 1, {K::Tilt, 0, {0, 0, -1}}, 0},
    };
    float straight = NAN;  // every run that is not steered keeps the same course
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        twtest::resetClassWideState();
        w = twtest::TestWorld();
        startLevel(c.mode);
        const float from = heading();
        w->input().push(c.command);
        w.simulate(8, 0.02f);
        const float d = turned(from, heading());
        if (c.turn == 0 && std::isnan(straight)) straight = d;
        if (c.turn == 0) EXPECT_FLOAT_EQ(d, straight);
        else EXPECT_GT(d * c.turn, 15) << d;
        EXPECT_EQ(ControlMode::steersByTilt(), c.mode == ControlMode::Tilt);
    }
}

TEST_F(ControlModeTest, EachModeShowsItsOwnControls) {
    for (int mode : {0, 1, 2, 7}) {
        SCOPED_TRACE("Control " + std::to_string(mode));
        w = twtest::TestWorld();
        startLevel(mode);
        const bool tilt = mode == 1;
        EXPECT_EQ(w->findAny("TiltControls")->activeInHierarchy(), tilt);
        EXPECT_EQ(w->findAny("SteeringStick")->activeInHierarchy(), tilt);
        EXPECT_EQ(w->findAny("SteeringWheel")->activeInHierarchy(), !tilt) << "a stored value outside the table reads as arrows";
    }
}

// In the tilt mode a finger on the stick steers over the tilt, and the tilt takes over again
// once it lets go.
TEST_F(ControlModeTest, TheStickOverridesTheTiltWhileHeld) {
    startLevel(ControlMode::Tilt);
    w->input().push({K::Tilt, 0, {0, 0.8f, -1}});  // tilted left
    w.simulate(1, 0.02f);
    JoystickMobile::delta = {-1, 0};  // the knob pushed fully right
    w.simulate(0.1, 0.02f);
    EXPECT_FLOAT_EQ(SteeringWheel::steering(w->input()), 1);
    JoystickMobile::delta = {0, 0};
    w.simulate(0.5, 0.02f);
    EXPECT_LT(SteeringWheel::steering(w->input()), 0) << "the tilt steers again";
}

// Keys tilt the device in the tilt mode: the stick's knob shows that steering, within its
// travel, without counting as a finger on it; a finger then takes the knob from its rest.
TEST_F(ControlModeTest, TheStickShowsTheKeysSteering) {
    startLevel(ControlMode::Tilt);
    tw::GameObject* knob = w->findAny("SteeringStick");
    auto* stick = knob->getComponent<JoystickMobile>();
    const float rest = stick->startPos().x, range = static_cast<float>(stick->MovementRange);
    w->input().push({K::Steer, -1});
    w.simulate(3, 0.02f);
    const float shown = knob->transform().position().x - rest;
    EXPECT_LT(shown, -0.5f * range) << "held left: the knob goes left";
    EXPECT_GE(shown, -range) << "and no further than a finger could take it";
    EXPECT_EQ(JoystickMobile::delta, (tw::Vec2{0, 0}));
    EXPECT_LT(SteeringWheel::steering(w->input()), 0) << "the tilt still steers";
    w->input().push({K::Release, 0});
    w.simulate(4, 0.02f);
    EXPECT_NEAR(knob->transform().position().x, rest, 0.1f * range) << "let go: back towards rest with the tilt";

    auto* well = w->findAny("SteeringStickWell")->getComponent<tw::Image>();
    auto* image = knob->getComponent<tw::Image>();
    EXPECT_FLOAT_EQ(well->size.x, 2 * range + image->size.x) << "the track spans the knob's travel";
}

}  // namespace
