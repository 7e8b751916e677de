// The circling vessel: helm held over, throttle from the player's lever, fans spinning.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Rigidbody.h"
#include "ship/AIBoatController.h"
#include "support/TestWorld.h"

namespace {

constexpr float kStep = 0.02f;

class AIBoatControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        vessel = w.spawn(R"({"name":"Ferry","components":[
            {"type":"Rigidbody","mass":2,"drag":0,"angularDrag":0,"useGravity":false},
            {"type":"BoxCollider","size":[2,1,6]},
            {"type":"AIBoatController","fans":["@Fan",null,null],"m_motors":["@Rudder"]}],
            "children":[{"name":"Fan","position":[0,1,0]},{"name":"Rudder","position":[0,0,-3]}]})");
        ai = vessel->getComponent<AIBoatController>();
        rb = vessel->getComponent<tw::Rigidbody>();
        w.stepFrame(0);
    }
    void lever(float v) {
        w->input().setAxis("Vertical", v);
        w.stepFrame(0);  // read before the next step
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) w.stepFrame(kStep);
    }
    // Total turn of the fan over n steps, following the wrap of the angle read back.
    float fanTurn(int n) {
        auto* fan = vessel->findChild("Fan");
        float total = 0, last = fan->transform().localEulerAngles().z;
        for (int i = 0; i < n; ++i) {
            steps(1);
            float now = fan->transform().localEulerAngles().z;
            float d = now - last;
            if (d > 180) d -= 360;
            if (d < -180) d += 360;
            total += d;
            last = now;
        }
        return total;
    }
    twtest::TestWorld w;
    tw::GameObject* vessel = nullptr;
    AIBoatController* ai = nullptr;
    tw::Rigidbody* rb = nullptr;
};

TEST_F(AIBoatControllerTest, AtNeutralItGetsNoThrustButTurnsOnTheSpot) {
    lever(0);
    EXPECT_EQ(ai->m_horizontalInput, 1.0f);
    steps(10);
    EXPECT_EQ(ai->accel, 0.0f);
    EXPECT_NEAR(rb->velocity().length(), 0, 1e-5f);
    tw::Vec3 spin = vessel->transform().inverseTransformDirection(rb->angularVelocity());
    EXPECT_GT(spin.y, 0);  // yaw torque +2: turning right
    EXPECT_LT(spin.z, 0);  // roll torque −35
    EXPECT_NEAR(spin.x, 0, 1e-4f);
}

TEST_F(AIBoatControllerTest, ThrottleFollowsThePlayersLeverWithTheSameRamp) {
    lever(1);
    steps(200);
    EXPECT_EQ(ai->accel, 100.0f);
    lever(-1);
    steps(200);
    EXPECT_EQ(ai->accel, -30.0f);
    EXPECT_EQ(ai->accelBreak, 30.0f);
    // The motor swings with the held helm, as on a BoatController.
    EXPECT_NEAR(vessel->findChild("Rudder")->transform().localEulerAngles().y, 360 - 70, 1e-2f);
}

TEST_F(AIBoatControllerTest, FanKeepsSpinningWhileTheThrottleIsHeld) {
    lever(1);
    steps(1);
    // 0 towards −360 by a fifth: −72, read back as 288.
    EXPECT_NEAR(vessel->findChild("Fan")->transform().localEulerAngles().z, 288, 1e-3f);
    EXPECT_LT(fanTurn(100), -720);  // more than two turns backwards in 2 s
    lever(-1);
    EXPECT_GT(fanTurn(100), 720);   // full reverse aims at +360: turns the other way
    lever(0);
    float settle = std::fabs(fanTurn(100));
    EXPECT_LT(settle, 180);  // at neutral it settles on 0
    EXPECT_LT(std::fabs(fanTurn(10)), 1e-3f);
}

}  // namespace
