// The demo captain on a small harbour run: a route along the pointer's points, a buoy on the
// line, a star just off it, and a walled parking berth open towards the route. It drives the
// real first ship on a real sea through the lever and the wheel a player would use.
#include "headless/Autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "controls/SteeringWheel.h"
#include "platform/BoxCollider.h"
#include "platform/Rigidbody.h"
#include "platform/ScrollBar.h"
#include "ship/BoatController.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

fs::path dataDir() { return fs::path(__FILE__).parent_path().parent_path() / "data"; }

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Counts what hits the object it sits on.
class ContactRecorder : public tw::Behaviour {
public:
    int hits = 0;
    std::string_view typeName() const override { return "ContactRecorder"; }
    void onCollisionEnter(const tw::Collision&) override { ++hits; }
};

class AutopilotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene from the test data, the ship from the game's own templates.
        std::string err;
        tw::Value scene = tw::Value::parseJson(readFile(dataDir() / "scenes" / "AutopilotHarbour.json"), &err);
        ASSERT_TRUE(err.empty()) << err;
        w->configureOcean(scene["ocean"]);
        w->spawn(scene["objects"]);
        for (const char* n : {"Bouy1", "WallLeft", "WallRight", "WallBack"})
            recorders.push_back(w->findAny(n)->addComponent<ContactRecorder>());
        ship = w->findAny("PlayerShip");
        ASSERT_NE(ship, nullptr);
        boat = ship->getComponent<BoatController>();
        hull = ship->getComponent<tw::BoxCollider>();
    }

    Autopilot::Box2 shipBox() const { return Autopilot::footprint(*hull); }
    tw::Vec2 flatPos(const char* name) {
        tw::Vec3 p = w->findAny(name)->transform().position();
        return {p.x, p.z};
    }
    int hitsOn(size_t i) const { return recorders[i]->hits; }

    twtest::TestWorld w;
    Autopilot pilot;
    tw::GameObject* ship = nullptr;
    BoatController* boat = nullptr;
    tw::BoxCollider* hull = nullptr;
    std::vector<ContactRecorder*> recorders;
};

TEST_F(AutopilotTest, FollowsTheRouteAroundTheBuoyTakesTheStarAndParksAtRestInsideFront) {
    const float dt = 1.0f / 60;
    float buoyGap = 1e9f, starGap = 1e9f;
    double parkedFor = 0;
    bool controlsAgreed = true;
    auto* lever = w->findAny("ThrottleLever")->getComponent<tw::ScrollBar>();
    auto* wheel = w->findAny("Wheel")->getComponent<SteeringWheel>();
    while (w->time().time < 150 && parkedFor < 2) {
        pilot.update(w.world());
        w.stepFrame(dt);
        const Autopilot::Box2 b = shipBox();
        buoyGap = std::min(buoyGap, Autopilot::distanceTo(b, flatPos("Bouy1")) - 0.8f);
        if (w->findAny("Star1")) starGap = std::min(starGap, Autopilot::distanceTo(b, flatPos("Star1")));
        parkedFor = pilot.phase() == Autopilot::Phase::Parked ? parkedFor + dt : 0;
        if (getenv("AP_TRACE") && w->time().frameCount % (getenv("AP_EVERY") ? atoi(getenv("AP_EVERY")) : 30) == 0) {
            tw::Vec3 sp = ship->transform().position();
            printf("t=%.2f %s pos=(%.1f,%.2f,%.1f) hdg=%.1f v=%.2f vdes=%.2f lever=%.3f steer=%.2f accel=%.2f goal=%s\n", w->time().time,
                   std::string(Autopilot::phaseName(pilot.phase())).c_str(), sp.x, sp.y, sp.z, ship->transform().eulerAngles().y,
                   pilot.speed(), pilot.targetSpeed(), pilot.leverPosition(), pilot.steering(), boat->accel,
                   pilot.goal() ? pilot.goal()->name().c_str() : "-");
        }
        // Only the player's two controls move the ship: the lever through its axis handler,
        // the wheel held at the steering angle.
        if (std::fabs(lever->value() - pilot.leverPosition()) > 1e-6f ||
            std::fabs(boat->m_verticalInput - (2 * pilot.leverPosition() - 1)) > 1e-5f ||
            std::fabs(wheel->normalized() - pilot.steering()) > 1e-5f ||
            std::fabs(boat->m_horizontalInput - pilot.steering()) > 1e-5f)
            controlsAgreed = false;
    }
    EXPECT_TRUE(controlsAgreed);
    ASSERT_EQ(pilot.phase(), Autopilot::Phase::Parked) << "still " << Autopilot::phaseName(pilot.phase()) << " at "
                                                        << w->time().time << " s";
    EXPECT_EQ(pilot.reachedCount(), 2u);

    // At rest inside the berth with the thrust in the parking window.
    const tw::Vec3 p = ship->transform().position();
    const auto front = Autopilot::footprint(*w->findAny("Front")->getComponent<tw::BoxCollider>());
    EXPECT_EQ(Autopilot::distanceTo(front, {p.x, p.z}), 0) << p.x << ", " << p.z;
    EXPECT_GT(boat->accel, -10);
    EXPECT_LT(boat->accel, 10);
    const tw::Vec3 v = ship->getComponent<tw::Rigidbody>()->velocity();
    EXPECT_LT(std::hypot(v.x, v.z), 0.5f);
    EXPECT_FLOAT_EQ(pilot.leverPosition(), 0.5f);

    // Round the buoy with room to spare, and nothing of the berth touched.
    EXPECT_GT(buoyGap, 0.5f);
    for (size_t i = 0; i < recorders.size(); ++i) EXPECT_EQ(hitsOn(i), 0) << i;
    // The star just off the line was worth the detour: the hull passed through it.
    EXPECT_LE(starGap, 1.0f);
}

TEST_F(AutopilotTest, StaysIdleWithoutAShipAndTakesOverOnceOneAppears) {
    w->destroy(ship);
    w.stepFrame();
    pilot.update(w.world());
    EXPECT_EQ(pilot.phase(), Autopilot::Phase::Idle);
    EXPECT_EQ(pilot.ship(), nullptr);

    tw::GameObject* other = w.spawn(R"({"template": "Player1", "name": "Relief", "tag": "Player", "position": [0, 0, 20],
        "overrides": [{"type": "BoatController", "isPlayer": true}]})");
    w.stepFrame();
    pilot.update(w.world());
    EXPECT_EQ(pilot.ship(), other);
    EXPECT_EQ(pilot.phase(), Autopilot::Phase::Route);
    EXPECT_EQ(pilot.goal(), w->findAny("Waypoint1"));
}

// --- geometry the planner relies on ------------------------------------------------------------

TEST_F(AutopilotTest, RayAgainstABoxWithAMarginFindsTheFirstContact) {
    Autopilot::Box2 b;
    b.c = {0, 10};
    b.hu = 1;
    b.hv = 2;
    struct Row {
        tw::Vec2 o, d;
        float r, expected;
    };
    const Row rows[] = {
        // origin, direction, margin, distance of the first contact (20 = none within the ray)
        {{0, 0}, {0, 1}, 0, 8},         // head on: the near face at z 8
        {{0, 0}, {0, 1}, 1.5f, 6.5f},   // the margin meets the ship earlier
        {{3, 0}, {0, 1}, 1.5f, 20},     // passes 2 to the side: clear of a 1.5 margin
        {{3, 0}, {0, 1}, 2.5f, 5.5f},   // but not of 2.5 (the margin squares the corners)
        {{0, 0}, {0, -1}, 1, 20},       // going away
        {{0, 7.5f}, {0, 1}, 1, 0},      // inside the margin, heading in: contact now
        {{0, 7.5f}, {0, -1}, 1, 20},    // inside the margin, opening the distance: free
        {{0, 0}, {1, 0}, 1, 20},        // crossing ahead of it
    };
    for (const Row& r : rows)
        EXPECT_NEAR(Autopilot::rayHit(b, r.o, r.d, 20, r.r), r.expected, 1e-4) << r.o.x << "," << r.o.y << " r " << r.r;
    EXPECT_FLOAT_EQ(Autopilot::distanceTo(b, {4, 10}), 3);
    EXPECT_FLOAT_EQ(Autopilot::distanceTo(b, {0.5f, 11}), 0);
}

}  // namespace
