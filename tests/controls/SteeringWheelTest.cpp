// The steering wheel: follows a drag around its hub, stops at its maximum angle, springs back
// once released, and is what the ship reads through SteeringWheel::steering.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/SteeringWheel.h"
#include "support/TestWorld.h"

namespace {

using Phase = tw::World::PointerPhase;

class SteeringWheelTest : public ::testing::Test {
protected:
    // A wheel with its hub at (500, 300), 90° either way, back to centre at 180°/s.
    void SetUp() override {
        auto* g = w.spawn(R"({"name":"Wheel","position":[500,300,0],
            "components":[{"type":"SteeringWheel","maxAngle":90,"returnSpeed":180}]})");
        wheel = g->getComponent<SteeringWheel>();
        w.stepFrame();
    }
    // The pointer at `deg` degrees anticlockwise from the hub's right, 100 pixels out.
    void pointer(Phase phase, float deg) {
        tw::Vec2 p{500 + 100 * std::cos(deg * tw::kDeg2Rad), 300 + 100 * std::sin(deg * tw::kDeg2Rad)};
        w->pointerEvent(wheel->gameObject(), phase, tw::PointerEvent{p, {}, 0});
        w->deliverPointerEvents();
    }
    twtest::TestWorld w;
    SteeringWheel* wheel = nullptr;
};

TEST_F(SteeringWheelTest, IsTheClassWideInstanceAndTheShipsSteeringValue) {
    EXPECT_EQ(SteeringWheel::current(), wheel);
    w->input().setAxis("Horizontal", 0.7f);  // ignored while a wheel exists
    wheel->hold(-45);
    EXPECT_FLOAT_EQ(SteeringWheel::steering(w->input()), -0.5f);
    w->destroy(wheel->gameObject());
    w.stepFrame();
    EXPECT_EQ(SteeringWheel::current(), nullptr);
    EXPECT_FLOAT_EQ(SteeringWheel::steering(w->input()), 0.7f);
}

TEST_F(SteeringWheelTest, FollowsADragClockwiseToTheRight) {
    pointer(Phase::Down, 90);   // top of the wheel
    pointer(Phase::Drag, 60);   // 30° clockwise
    EXPECT_NEAR(wheel->angle(), 30, 1e-3f);
    EXPECT_NEAR(wheel->normalized(), 30.0f / 90, 1e-5f);
    pointer(Phase::Drag, 120);  // back past the top, 30° anticlockwise of it
    EXPECT_NEAR(wheel->angle(), -30, 1e-3f);
    // The wheel's picture turns with it (clockwise on screen is a negative z angle).
    EXPECT_NEAR(wheel->transform().localEulerAngles().z, 30, 1e-3f);
}

TEST_F(SteeringWheelTest, ClampsAtTheMaximumAndTurnsBackFromThereAtOnce) {
    pointer(Phase::Down, 90);
    // Wind three quarters of a turn clockwise in small steps, crossing the ±180° bearing.
    for (float d = 90; d >= -180; d -= 10) pointer(Phase::Drag, d);
    EXPECT_FLOAT_EQ(wheel->angle(), 90);
    EXPECT_FLOAT_EQ(wheel->normalized(), 1);
    pointer(Phase::Drag, -170);  // 10° back anticlockwise: no extra winding was stored
    EXPECT_NEAR(wheel->angle(), 80, 1e-3f);
}

TEST_F(SteeringWheelTest, SpringsBackToCentreOnReleaseButNotWhileHeld) {
    pointer(Phase::Down, 90);
    pointer(Phase::Drag, 0);
    ASSERT_NEAR(wheel->angle(), 90, 1e-3f);
    w.simulate(1.0);
    EXPECT_NEAR(wheel->angle(), 90, 1e-3f);  // held
    pointer(Phase::Up, 0);
    w->runFrames(15, 1.0f / 60);  // a quarter second at 180°/s
    EXPECT_NEAR(wheel->angle(), 45, 1e-2f);
    w->runFrames(30, 1.0f / 60);
    EXPECT_EQ(wheel->angle(), 0);  // settles exactly, no overshoot
    EXPECT_EQ(wheel->normalized(), 0);
}

TEST_F(SteeringWheelTest, SpringsBackInRealTimeWhenTheGameIsPaused) {
    wheel->hold(-60);
    wheel->release();
    w->time().timeScale = 0;
    w->runFrames(30, 1.0f / 60);
    w->time().timeScale = 1;
    EXPECT_EQ(wheel->angle(), 0);
}

TEST_F(SteeringWheelTest, HoldClampsToTheMaximum) {
    wheel->hold(500);
    EXPECT_FLOAT_EQ(wheel->angle(), 90);
    wheel->hold(-500);
    EXPECT_FLOAT_EQ(wheel->normalized(), -1);
}

}  // namespace
