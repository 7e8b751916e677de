// Props that turn at constant rates whatever the frame time, and bridge leaves that swing on
// the shared flag.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/World.h"
#include "scenery/AutoRotate.h"
#include "scenery/BridgeAnimation.h"
#include "session/GameSession.h"
#include "support/LevelSession.h"
#include "support/TestWorld.h"

namespace {

constexpr float kDt = 0.125f;

// Angle between two rotations, in degrees.
float angleBetween(tw::Quat a, tw::Quat b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2 * std::acos(std::min(1.0f, d)) * tw::kRad2Deg;
}

TEST(RotatingProps, EachTurnsAtItsRateAboutItsAxisForOneSecond) {
    struct Case {
        const char* component;
        bool bridgeFlag;
        tw::Vec3 euler;  // local Euler angles after 1 s from zero
    };
    const Case cases[] = {
        // component, bridge flag, angles after 1 s
        {R"({"type":"AutoRotate","x_speed":30})", false, {30, 0, 0}},
        {R"({"type":"AutoRotate","z_speed":-45})", false, {0, 0, 315}},
        {R"({"type":"AutoRotator"})", false, {0, 10, 0}},                   // default 10 per second
        {R"({"type":"AutoRotator","speed":25})", false, {0, 25, 0}},
        {R"({"type":"GearRotate","rotSpeed":500})", false, {0, 0, 340}},    // always −20, whatever rotSpeed says
        {R"({"type":"BridgeAnimation"})", true, {0, 0, 350}},               // not negative: turns backwards
        {R"({"type":"BridgeAnimation","rotation_factor":30,"is_negative":true})", true, {0, 0, 30}},
        {R"({"type":"BridgeAnimation","rotation_factor":30})", false, {0, 0, 0}},  // flag down: still
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        twtest::TestWorld w;
        BridgeAnimation::is_animating = c.bridgeFlag;
        auto* g = w.spawn(std::string(R"({"name":"Prop","components":[)") + c.component + "]}");
        // Half the second at another frame time: each frame turns by its own step.
        w.simulate(0.5, kDt);
        w.simulate(0.5, kDt / 2);
        EXPECT_LT(angleBetween(g->transform().localRotation(), tw::Quat::euler(c.euler)), 0.01f)
            << g->transform().localEulerAngles().x << " " << g->transform().localEulerAngles().y << " "
            << g->transform().localEulerAngles().z;
    }
    BridgeAnimation::is_animating = false;  // class-wide: leave it as found
}

TEST(AutoRotate, ResetPositionRestoresTheRotationFromBeforeTheFirstFrame) {
    twtest::TestWorld w;
    auto* g = w.spawn(R"({"name":"Wheel","rotation":[0,45,0],"components":[{"type":"AutoRotate","x_speed":90,"y_speed":20}]})");
    const tw::Quat start = g->transform().localRotation();
    w.simulate(2.0, kDt);
    EXPECT_GT(angleBetween(g->transform().localRotation(), start), 10.0f);
    g->sendMessage("ResetPosition");
    EXPECT_LT(angleBetween(g->transform().localRotation(), start), 1e-3f);
}

TEST(sun, CirclesTheWorldOriginAboutTheXAxis) {
    twtest::TestWorld w;
    auto* g = w.spawn(R"({"name":"Sun","position":[3,10,0],"components":[{"type":"sun","RotationSpeed":90}]})");
    w.simulate(1.0, kDt);
    EXPECT_NEAR(distance(g->transform().position(), {3, 0, 10}), 0, 1e-3f);  // x untouched, a quarter turn
    EXPECT_LT(angleBetween(g->transform().rotation(), tw::Quat::euler(90, 0, 0)), 0.01f);
    w.simulate(1.0, kDt);
    EXPECT_NEAR(distance(g->transform().position(), {3, -10, 0}), 0, 1e-3f);
}

// The last level's sun sets over the run the captain makes of it: high at the start, low over
// the horizon by the berth, where the lights come on after dark.
TEST(sun, SetsOverTheLastLevel) {
    twtest::TempDir dir;
    SessionOptions o = twtest::levelOptions(dir, 9);
    o.autopilot = true;
    o.until = "won";
    GameSession session(o);
    ASSERT_TRUE(session.start()) << session.error();
    session.step(1.0f / 60);
    tw::GameObject* sun = session.world().findAny("Sun");
    ASSERT_TRUE(sun);
    auto height = [&] { return -sun->transform().forward().y; };  // of the way to the sun
    EXPECT_GT(height(), 0.6f);
    for (int n = 0; n < 60 * 400 && !session.untilReached(); ++n) session.step(1.0f / 60);
    ASSERT_TRUE(session.untilReached());
    EXPECT_GT(height(), 0.0f);
    EXPECT_LT(height(), 0.15f);
}

TEST(BridgeAnimation, AllLeavesSwingTogetherWhileTheSharedFlagIsSet) {
    twtest::TestWorld w;
    auto* left = w.spawn(R"({"name":"Left","components":[{"type":"BridgeAnimation","rotation_factor":20,"is_negative":true}]})");
    auto* right = w.spawn(R"({"name":"Right","components":[{"type":"BridgeAnimation","rotation_factor":20}]})");
    BridgeAnimation::is_animating = false;
    w.simulate(1.0, kDt);
    EXPECT_FLOAT_EQ(left->transform().localEulerAngles().z, 0);
    left->sendMessage("StartAnimation");  // the scene-event way in
    EXPECT_TRUE(BridgeAnimation::is_animating);
    w.simulate(2.0, kDt);
    BridgeAnimation::is_animating = false;
    w.simulate(1.0, kDt);
    EXPECT_NEAR(left->transform().localEulerAngles().z, 40, 1e-3f);
    EXPECT_NEAR(right->transform().localEulerAngles().z, 320, 1e-3f);
}

}  // namespace
