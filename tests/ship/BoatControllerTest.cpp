// The driving model on a real physics body: thrust ramps, wake and engine feedback, motor
// swing, waypoint following and the fade when switched off.
#include <gtest/gtest.h>

#include <vector>

#include "platform/AudioSource.h"
#include "platform/Material.h"
#include "platform/Rigidbody.h"
#include "ship/BoatController.h"
#include "support/TestWorld.h"

namespace {

constexpr float kStep = 0.02f;

// A ship without water: no gravity, no drag, so only the controller moves it.
class BoatControllerTest : public ::testing::Test {
protected:
    BoatController* spawnShip(bool isPlayer, const std::string& extra = "") {
        ship = w.spawn(R"({"name":"Ship","components":[
            {"type":"Rigidbody","mass":2,"drag":0,"angularDrag":0,"useGravity":false},
            {"type":"BoxCollider","size":[2,1,6]},
            {"type":"BoatController","isPlayer":)" +
                       std::string(isPlayer ? "true" : "false") + extra + R"(}],
            "children":[{"name":"Rudder","position":[0,0,-3]},
                        {"name":"Engine","components":[{"type":"AudioSource","pitch":1}]}]})");
        w.stepFrame(0);  // its start
        return ship->getComponent<BoatController>();
    }
    // Input is read in the frame update, after the frame's physics steps: a frame of no time
    // reads it before the next step.
    void throttle(float t, float steer = 0) {
        w->input().setAxis("Vertical", t);
        w->input().setAxis("Horizontal", steer);
        w.stepFrame(0);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) w.stepFrame(kStep);
    }
    twtest::TestWorld w;
    tw::GameObject* ship = nullptr;
};

TEST_F(BoatControllerTest, ThrustFollowsTheRampRulesStepByStep) {
    struct Case {
        float start, throttle;
        std::vector<float> expected;  // accel after each physics step
    };
    const Case cases[] = {
        // start  throttle  sequence
        {0, 1, {0.5f, 1.0f, 1.5f, 2.0f}},                   // full ahead climbs one step (0.5) per step
        {1.35f, 0, {0.85f, 0.35f, 0.35f, 0.35f}},           // a remainder under one step stays
        {0, -1, {-1, -2, -3, -4}},                          // reverse moves a double step per step
        {-0.7f, 0, {-0.2f, 0.3f, 0.3f}},                    // negative thrust creeps back up past 0
        {0, 0.5f, {0.25f, 0.375f, 0.4375f, 0.46875f}},      // partial throttle settles near step·t/(1−t)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " throttle " << c.throttle);
        twtest::TestWorld fresh;
        auto* bc = fresh.spawn(R"({"name":"S","components":[{"type":"Rigidbody","useGravity":false},
            {"type":"BoatController","isPlayer":true}]})")->getComponent<BoatController>();
        fresh->input().setAxis("Vertical", c.throttle);
        fresh.stepFrame(0);  // start and read the input, no physics step yet
        bc->accel = c.start;
        for (float e : c.expected) {
            fresh.stepFrame(kStep);
            EXPECT_FLOAT_EQ(bc->accel, e);
        }
    }
}

TEST_F(BoatControllerTest, FullAheadReachesExactlyTopThrustIn200StepsAndReleaseReturnsToExactlyZero) {
    auto* bc = spawnShip(true);
    throttle(1);
    steps(199);
    EXPECT_EQ(bc->accel, 99.5f);
    steps(1);
    EXPECT_EQ(bc->accel, 100.0f);
    steps(20);
    EXPECT_EQ(bc->accel, 100.0f);  // skipped once at the top
    throttle(0);
    steps(199);
    EXPECT_EQ(bc->accel, 0.5f);
    steps(1);
    EXPECT_EQ(bc->accel, 0.0f);
    steps(10);
    EXPECT_EQ(bc->accel, 0.0f);
}

TEST_F(BoatControllerTest, FullReverseStopsAtTheFirstValueNotAboveThirtyPercent) {
    auto* bc = spawnShip(true);
    throttle(-1);
    steps(29);
    EXPECT_EQ(bc->accel, -29.0f);
    steps(1);
    EXPECT_EQ(bc->accel, -30.0f);
    steps(30);
    EXPECT_EQ(bc->accel, -30.0f);
    EXPECT_EQ(bc->accelBreak, 30.0f);
}

TEST_F(BoatControllerTest, ThrustPushesAlongTheShipsForwardAxisAndSteeringYawsAndRolls) {
    auto* bc = spawnShip(true);
    ship->transform().setRotation(tw::Quat::euler(0, 90, 0));  // bow to +x
    steps(1);  // the body takes the turned pose at its next step
    throttle(1);
    steps(2);  // thrust 0.5, then 1.0: Δv = Σ F / m · dt
    tw::Vec3 v = ship->getComponent<tw::Rigidbody>()->velocity();
    EXPECT_NEAR(v.x, (0.5f + 1.0f) / 2 * kStep, 1e-5f);
    EXPECT_NEAR(v.z, 0, 1e-5f);
    EXPECT_EQ(bc->accel, 1.0f);

    // Full right helm at rest: yaw to the right (+y) and the right side goes down.
    twtest::TestWorld fresh;
    auto* s = fresh.spawn(R"({"name":"S","components":[{"type":"Rigidbody","useGravity":false,"angularDrag":0},
        {"type":"BoxCollider","size":[2,1,6]},{"type":"BoatController","isPlayer":true}]})");
    fresh->input().setAxis("Horizontal", 1);
    fresh.stepFrame(0);
    fresh.stepFrame(kStep);
    tw::Vec3 w = s->getComponent<tw::Rigidbody>()->angularVelocity();
    EXPECT_GT(w.y, 0);
    EXPECT_LT(w.z, 0);
    EXPECT_NEAR(w.x, 0, 1e-6f);  // no throttle, no pitch
}

TEST_F(BoatControllerTest, WakeAlphaFollowsThrustOverTopThrust) {
    auto* bc = spawnShip(true, R"(,"particleMat":{"name":"TestWake","colors":{"_TintColor":[1,1,1,1]}},
        "reverseParticleMat":{"name":"TestReverseWake","colors":{"_TintColor":[1,1,1,1]}})");
    tw::Material* fwd = w->materials().find("TestWake");
    tw::Material* rev = w->materials().find("TestReverseWake");
    ASSERT_TRUE(fwd && rev);
    EXPECT_EQ(fwd->getColor("_TintColor"), tw::Color(1, 1, 1, 0));  // the forward wake starts hidden

    throttle(1);
    steps(201);  // the alpha of a step is that of the thrust it starts with
    EXPECT_EQ(bc->accel, 100.0f);
    EXPECT_EQ(fwd->getColor("_TintColor"), tw::Color(1, 1, 1, 1));
    EXPECT_EQ(rev->getColor("_TintColor"), tw::Color(1, 1, 1, 0));  // |0| at the first step, from rest

    throttle(-1);
    steps(200 + 31);
    EXPECT_EQ(bc->accel, -30.0f);
    EXPECT_FLOAT_EQ(rev->getColor("_TintColor").a, 0.3f);
    EXPECT_FLOAT_EQ(fwd->getColor("_TintColor").a, 0.01f);  // left at the last positive thrust, 1 / 100
}

TEST_F(BoatControllerTest, SwitchingOffFadesTheForwardWakeOverTwoSeconds) {
    auto* bc = spawnShip(true, R"(,"particleMat":{"name":"FadeWake","colors":{"_TintColor":[1,1,1,1]}})");
    tw::Material* fwd = w->materials().find("FadeWake");
    w.stepFrame(kStep);
    bc->setEnabled(false);
    w.simulate(1.0, kStep);
    // easeOutQuad at half time: 1 − 0.75.
    EXPECT_NEAR(fwd->getColor("_TintColor").a, 0.25f, 0.02f);
    w.simulate(1.1, kStep);
    EXPECT_EQ(fwd->getColor("_TintColor").a, 0.0f);
    EXPECT_TRUE(bc->call("alphaValue", tw::Arg{0.5f}));
    EXPECT_EQ(fwd->getColor("_TintColor").a, 0.5f);
}

TEST_F(BoatControllerTest, EnginePitchTargetHasAFloorAndAReverseCut) {
    struct Case {
        float throttle, target;
    };
    const Case cases[] = {
        // throttle  target
        {1, 1.2f},       // full ahead: the maximum
        {-1, 0.84f},     // full reverse: 0.7 of it
        {0, 0.4f},       // idle: the floor
        {0.2f, 0.4f},    // 0.24 lifted to the floor
        {0.5f, 0.6f},    // in between: proportional
        {-0.4f, 0.4f},   // 0.336 in reverse, lifted to the floor
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(BoatController::enginePitchTarget(c.throttle, 0.4f, 1.2f), c.target) << c.throttle;

    spawnShip(true, R"(,"m_boatAudioSource":"@Engine")");
    auto* engine = ship->findChild("Engine")->getComponent<tw::AudioSource>();
    throttle(1);
    steps(1);
    EXPECT_FLOAT_EQ(engine->pitch, 1 + (1.2f - 1) * 0.01f);  // Lerp by step length × 0.5
    steps(1500);
    EXPECT_NEAR(engine->pitch, 1.2f, 1e-3f);
    throttle(-1);
    steps(1500);
    EXPECT_NEAR(engine->pitch, 0.84f, 1e-3f);
}

TEST_F(BoatControllerTest, EnginePitchIsLeftAloneWithAudioOff) {
    spawnShip(true, R"(,"m_boatAudioSource":"@Engine","m_enableAudio":false)");
    throttle(1);
    steps(50);
    EXPECT_EQ(ship->findChild("Engine")->getComponent<tw::AudioSource>()->pitch, 1.0f);
}

TEST_F(BoatControllerTest, MotorYawIsReadInMinus180To180AndSwingsTowardsSteering) {
    struct Case {
        float startYaw, steering, expectedYaw;  // expected read back in 0 … 360
    };
    const Case cases[] = {
        // start  steer  after one step
        {350, 1, 338},     // read as −10, to −10 + (−70 + 10) × 0.2 = −22
        {10, -1, 22},      // 10 towards +70
        {0, 0, 0},         // centred stays centred
        {179, 0, 143.2f},  // under the fold: stays positive, 179 × 0.8
        {181, 0, 216.8f},  // read as −179, × 0.8 = −143.2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.startYaw << " steering " << c.steering);
        twtest::TestWorld fresh;
        auto* s = fresh.spawn(R"({"name":"S","components":[{"type":"Rigidbody","useGravity":false},
            {"type":"BoatController","isPlayer":true,"m_motors":["@Rudder"]}],
            "children":[{"name":"Rudder","rotation":[5,)" + std::to_string(c.startYaw) + R"(,3]}]})");
        fresh->input().setAxis("Horizontal", c.steering);
        fresh.stepFrame(0);
        fresh.stepFrame(kStep);
        tw::Vec3 e = s->findChild("Rudder")->transform().localEulerAngles();
        EXPECT_NEAR(e.y, c.expectedYaw, 1e-3f);
        EXPECT_NEAR(e.x, 5, 1e-3f);  // pitch and roll kept
        EXPECT_NEAR(e.z, 3, 1e-3f);
    }
}

TEST_F(BoatControllerTest, MotorSettlesAtSeventyDegreesPerUnitOfSteering) {
    spawnShip(true, R"(,"m_motors":["@Rudder"])");
    throttle(0, 0.5f);
    steps(200);
    EXPECT_NEAR(ship->findChild("Rudder")->transform().localEulerAngles().y, 360 - 35, 1e-3f);
    // Someone else turning the part is read back, not overwritten by what we remember.
    ship->findChild("Rudder")->transform().setLocalEulerAngles({0, 20, 0});
    steps(1);
    EXPECT_NEAR(ship->findChild("Rudder")->transform().localEulerAngles().y, 20 + (-35 - 20) * 0.2f, 1e-3f);
}

TEST_F(BoatControllerTest, WaypointShipSteersBySineOfBearingAtFullThrottle) {
    struct Case {
        tw::Vec3 waypoint;  // relative to the ship at the origin, facing +z
        float steering;
    };
    const Case cases[] = {
        // waypoint     steering
        {{0, 0, 100}, 0},           // dead ahead
        {{100, 0, 0}, 1},           // abeam to the right
        {{-100, 0, 0}, -1},         // abeam to the left
        {{60, 0, 80}, 0.6f},        // sine of the bearing
        {{60, 0, -80}, 0.6f},       // behind: the same sine, it keeps turning the short way round
        {{30, 40, 0}, 0.6f},        // height counts in the length: l.x / |l|
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.waypoint.x << "," << c.waypoint.y << "," << c.waypoint.z);
        twtest::TestWorld fresh;
        fresh.spawn(R"({"name":"WP","position":[)" + std::to_string(c.waypoint.x) + "," + std::to_string(c.waypoint.y) +
                    "," + std::to_string(c.waypoint.z) + "]}");
        auto* bc = fresh.spawn(R"({"name":"S","components":[{"type":"Rigidbody","useGravity":false},
            {"type":"BoatController","wayPoint":["@WP"]}]})")->getComponent<BoatController>();
        fresh.stepFrame(0);
        EXPECT_NEAR(bc->m_horizontalInput, c.steering, 1e-5f);
        EXPECT_EQ(bc->m_verticalInput, 1.0f);
    }
}

TEST_F(BoatControllerTest, WaypointWithin15IsPassedAndTheLoopWrapsSkippingEmptySlots) {
    w.spawn(R"([{"name":"A","position":[0,0,10]},{"name":"B","position":[100,0,0]},{"name":"C","position":[-100,0,0]}])");
    auto* bc = spawnShip(false, R"(,"wayPoint":["@A",null,"@B","@C"])");
    w.stepFrame(0);
    EXPECT_EQ(bc->index, 2);  // A is 10 m away: passed; the empty slot counts as passed too
    EXPECT_NEAR(bc->m_horizontalInput, 1, 1e-5f);
    ship->transform().setPosition({100, 0, -14.9f});
    w.stepFrame(0);
    EXPECT_EQ(bc->index, 3);
    ship->transform().setPosition({-100, 0, 14});
    w.stepFrame(0);
    EXPECT_EQ(bc->index, 0);  // after the last entry: back to the first
    ship->transform().setPosition({0, 0, 100});
    w.stepFrame(0);
    EXPECT_EQ(bc->index, 0);
    EXPECT_NEAR(bc->m_horizontalInput, 0, 1e-5f);  // A now straight behind: sine 0
}

TEST_F(BoatControllerTest, WaypointShipWithoutWaypointsKeepsItsInputs) {
    auto* bc = spawnShip(false);  // five empty slots
    bc->setInputs(0.3f, -0.2f);
    steps(3);
    EXPECT_EQ(bc->m_verticalInput, 0.3f);
    EXPECT_EQ(bc->m_horizontalInput, -0.2f);
}

TEST_F(BoatControllerTest, ResetDragAndLerpByName) {
    spawnShip(true);
    auto* rb = ship->getComponent<tw::Rigidbody>();
    rb->setDrag(10);
    w.stepFrame(kStep);
    ship->sendMessage("resetDrag");
    EXPECT_EQ(rb->getDrag(), 2.0f);

    struct Case {
        float from, to, value, result;
    };
    const Case cases[] = {
        // from  to  value  result
        {2, 4, -0.1f, 2},     // below 0: from
        {2, 4, 1.5f, 4},      // above 1: to
        {2, 4, 0.25f, 2.5f},  // linear in between
        {-10, -70, 1, -70},   // 1 itself is inside
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(BoatController::Lerp(c.from, c.to, c.value), c.result);
}

}  // namespace
