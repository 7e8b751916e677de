// The demo captain on a small harbour run: a route along the pointer's points, a buoy on the
// line, a star just off it, and a walled parking berth open towards the route. It drives the
// real first ship on a real sea through the lever and the wheel a player would use.
#include "session/Autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>

#include "controls/SteeringWheel.h"
#include "platform/BoxCollider.h"
#include "platform/Rigidbody.h"
#include "platform/ScrollBar.h"
#include "session/GameSession.h"
#include "ship/BoatController.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

fs::path dataDir() { return fs::path(TW_TEST_DATA_DIR); }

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
    void SetUp() override { load("Player1"); }

    /// The harbour scene with the given ship of the shop as the player's.
    void load(const std::string& shipTemplate) {
        // The scene from the test data, the ship from the game's own templates.
        std::string text = readFile(dataDir() / "scenes" / "AutopilotHarbour.json");
        const std::string ship1 = R"("template": "Player1")";
        const size_t at = text.find(ship1);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, ship1.size(), R"("template": ")" + shipTemplate + "\"");
        ASSERT_NO_FATAL_FAILURE(build(text));
    }

    /// A scene ({"ocean", "objects"}) with a ship named "PlayerShip"; every solid collider in
    /// it but the ship's counts what hits it.
    void build(const std::string& sceneText) {
        w = std::make_unique<twtest::TestWorld>();
        pilot = Autopilot();
        recorders.clear();
        std::string err;
        tw::Value scene = tw::Value::parseJson(sceneText, &err);
        ASSERT_TRUE(err.empty()) << err;
        world().configureOcean(scene["ocean"]);
        world().spawn(scene["objects"]);
        // What the surviving GameManager brings to every scene: the captain's commands reach the controls.
        w->spawn(R"({"name": "Controls", "components": [{"type": "ControlApplier"}]})");
        ship = world().findAny("PlayerShip");
        ASSERT_NE(ship, nullptr);
        for (const auto& o : world().objects())
            if (auto* c = o->getComponent<tw::BoxCollider>(); c && !c->isTrigger() && o.get() != ship)
                recorders.push_back(o->addComponent<ContactRecorder>());
        boat = ship->getComponent<BoatController>();
        hull = ship->getComponent<tw::BoxCollider>();
    }

    tw::World& world() { return w->world(); }
    Autopilot::Box2 shipBox() const { return Autopilot::footprint(*hull); }
    tw::Vec2 flatPos(const char* name) {
        tw::Vec3 p = world().findAny(name)->transform().position();
        return {p.x, p.z};
    }

    /// What a run to the berth showed.
    struct Outcome {
        float buoyGap = 1e9f, starGap = 1e9f;
        bool controlsAgreed = true;
        double seconds = 0;
    };
    Outcome runToBerth(double limit) {
        Outcome out;
        const float dt = 1.0f / 60;
        double parkedFor = 0;
        tw::GameObject* leverObj = world().findAny("ThrottleLever");
        tw::GameObject* wheelObj = world().findAny("Wheel");
        auto* lever = leverObj ? leverObj->getComponent<tw::ScrollBar>() : nullptr;
        auto* wheel = wheelObj ? wheelObj->getComponent<SteeringWheel>() : nullptr;
        while (world().time().time < limit && parkedFor < 2) {
            pilot.update(world());
            w->stepFrame(dt);
            const Autopilot::Box2 b = shipBox();
            if (world().findAny("Bouy1"))
                out.buoyGap = std::min(out.buoyGap, Autopilot::distanceTo(b, flatPos("Bouy1")) - 0.8f);
            if (world().findAny("Star1")) out.starGap = std::min(out.starGap, Autopilot::distanceTo(b, flatPos("Star1")));
            parkedFor = pilot.phase() == Autopilot::Phase::Parked ? parkedFor + dt : 0;
            // Only the player's two controls move the ship: the lever through its axis
            // handler (or the axis itself without one), the wheel held at the steering angle.
            const float axis = 2 * pilot.leverPosition() - 1;
            if ((lever && std::fabs(lever->value() - pilot.leverPosition()) > 1e-6f) ||
                (!lever && std::fabs(world().input().getAxis("Vertical") - axis) > 1e-5f) ||
                std::fabs(boat->m_verticalInput - axis) > 1e-5f ||
                (wheel && std::fabs(wheel->normalized() - pilot.steering()) > 1e-5f) ||
                std::fabs(boat->m_horizontalInput - pilot.steering()) > 1e-5f)
                out.controlsAgreed = false;
        }
        out.seconds = world().time().time;
        return out;
    }
    /// Parked: at rest inside "Front" with the thrust in the parking window, nothing touched.
    void expectParkedUntouched(const Outcome& o) {
        EXPECT_TRUE(o.controlsAgreed);
        ASSERT_EQ(pilot.phase(), Autopilot::Phase::Parked)
            << "still " << Autopilot::phaseName(pilot.phase()) << " at " << o.seconds << " s";
        const tw::Vec3 p = ship->transform().position();
        const auto front = Autopilot::footprint(*world().findAny("Front")->getComponent<tw::BoxCollider>());
        EXPECT_EQ(Autopilot::distanceTo(front, {p.x, p.z}), 0) << p.x << ", " << p.z;
        EXPECT_GT(boat->accel, -10);
        EXPECT_LT(boat->accel, 10);
        const tw::Vec3 v = ship->getComponent<tw::Rigidbody>()->velocity();
        EXPECT_LT(std::hypot(v.x, v.z), 0.5f);
        EXPECT_FLOAT_EQ(pilot.leverPosition(), 0.5f);
        EXPECT_GT(o.buoyGap, 0.5f);
        for (const ContactRecorder* r : recorders) EXPECT_EQ(r->hits, 0) << r->gameObject()->name();
    }

    std::unique_ptr<twtest::TestWorld> w;
    Autopilot pilot;
    tw::GameObject* ship = nullptr;
    BoatController* boat = nullptr;
    tw::BoxCollider* hull = nullptr;
    std::vector<ContactRecorder*> recorders;
};

TEST_F(AutopilotTest, FollowsTheRouteAroundTheBuoyTakesTheStarAndParksAtRestInsideFront) {
    const Outcome o = runToBerth(150);
    expectParkedUntouched(o);
    EXPECT_EQ(pilot.reachedCount(), 2u);
    // The star just off the line was worth the detour: the hull went through it (and took it,
    // where the ship's contact rules are in).
    EXPECT_TRUE(!world().findAny("Star1") || o.starGap <= 1.0f) << o.starGap;
}

TEST_F(AutopilotTest, ParksEveryShipOfTheShop) {
    // Five hulls of different size, mass, thrust and handling.
    for (const char* t : {"Player2", "Player3", "Player4", "Player5"}) {
        SCOPED_TRACE(t);
        ASSERT_NO_FATAL_FAILURE(load(t));
        expectParkedUntouched(runToBerth(150));
    }
}

// A berth with walls on three sides, open towards -z of its own frame.
std::string berthAt(float x, float z, float yaw, float halfGap = 6.5f) {
    const std::string g = std::to_string(halfGap), t = std::to_string(2 * halfGap - 1.2f);
    return R"({"name": "ParkHere", "tag": "Parking", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) +
           R"(], "rotation": [0, )" + std::to_string(yaw) + R"(, 0], "children": [
      {"name": "Front", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [)" + t + R"(, 4, 14]}]},
      {"name": "WallLeft", "tag": "ParkingArea", "position": [-)" + g + R"(, 0, 0], "components": [{"type": "BoxCollider", "size": [0.8, 3, 16]}]},
      {"name": "WallRight", "tag": "ParkingArea", "position": [)" + g + R"(, 0, 0], "components": [{"type": "BoxCollider", "size": [0.8, 3, 16]}]},
      {"name": "WallBack", "tag": "ParkingArea", "position": [0, 0, 8.5], "components": [{"type": "BoxCollider", "size": [)" +
           std::to_string(2 * halfGap + 1) + R"(, 3, 1]}]}]})";
}

TEST_F(AutopilotTest, ParksFromAwkwardApproachesWithoutTouchingAnything) {
    struct Row {
        const char* what;
        std::string objects;  // besides the ship, which starts at the origin heading +z
    };
    const Row rows[] = {
        // what the course asks, its objects
        {"berth open away from her: round it and in from the far side", berthAt(0, 150, 180)},
        {"a wall across the way with a 12 m gap off to one side",
         R"({"name": "WallA", "position": [-30, 0, 80], "components": [{"type": "BoxCollider", "size": [100, 4, 2]}]},
            {"name": "WallB", "position": [82, 0, 80], "components": [{"type": "BoxCollider", "size": [100, 4, 2]}]},)" +
             berthAt(0, 200, 0)},
        {"a ferry crossing her course at full speed",
         R"({"name": "WPA", "position": [-90, 0, 70]}, {"name": "WPB", "position": [90, 0, 70]},
            {"template": "Player2", "name": "Ferry", "tag": "Ai", "position": [-60, 0, 70], "rotation": [0, 90, 0],
             "overrides": [{"type": "BoatController", "isPlayer": false, "wayPoint": ["@WPA", "@WPB"]}]},)" +
             berthAt(0, 200, 0)},
        {"a berth just wide enough, close by and askew", berthAt(20, 60, 30, 4.2f)},
        {"a river shut by a lift span that rises slowly: wait for it, not cast about along it",
         R"({"name": "BankW", "position": [-166, 0, 180], "components": [{"type": "BoxCollider", "size": [268, 4, 280]}]},
            {"name": "BankE", "position": [166, 0, 180], "components": [{"type": "BoxCollider", "size": [268, 4, 280]}]},
            {"name": "TowerW", "position": [-36, 0, 180], "components": [{"type": "BoxCollider", "size": [6, 16, 10]}]},
            {"name": "TowerE", "position": [36, 0, 180], "components": [{"type": "BoxCollider", "size": [6, 16, 10]}]},
            {"name": "LiftLow", "position": [0, 1.1, 180]}, {"name": "LiftHigh", "position": [0, 7.3, 180]},
            {"name": "Span", "position": [0, 3, 180], "components": [{"type": "BoxCollider", "size": [64, 1.4, 8]},
              {"type": "Loopmove", "waypoints": ["@LiftLow", "@LiftHigh"], "waypointRadius": 0.05, "loop": true, "speed": 0.1}]},
            {"name": "Waypoint1", "position": [5, 0, 140]}, {"name": "Waypoint2", "position": [0, 0, 300]},)" +
             berthAt(0, 420, 0)},
        {"a pontoon without a body of its own shuttling across her way: give way, not wait in its lane",
         R"({"name": "StopA", "position": [-110, 0.4, 120]}, {"name": "StopB", "position": [110, 0.4, 120]},
            {"name": "Pontoon", "tag": "smallAi", "position": [-60, 0.4, 120], "components": [{"type": "BoxCollider", "size": [14, 2.4, 10]},
              {"type": "Loopmove", "waypoints": ["@StopB", "@StopA"], "waypointRadius": 0.5, "loop": true, "speed": 1.4}]},
            {"name": "Waypoint1", "position": [-20, 0, 60]}, {"name": "Waypoint2", "position": [-30, 0, 200]},)" +
             berthAt(0, 300, 0)},
    };
    // The largest hull, slowest to turn.
    const std::string ship = R"({"template": "Player5", "name": "PlayerShip", "tag": "Player",
        "overrides": [{"type": "BoatController", "isPlayer": true}]})";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_NO_FATAL_FAILURE(build(R"({"ocean": {"defaultWaves": 8, "waveScale": 0.4}, "objects": [)" + ship + "," +
                                      r.objects + "]}"));
        expectParkedUntouched(runToBerth(200));
    }
}

TEST_F(AutopilotTest, APointerShowingOnlyTheBerthLeavesTheRouteToTheWaypoints) {
    std::string text = readFile(dataDir() / "scenes" / "AutopilotHarbour.json");
    const std::string points = R"("_pos": ["@Waypoint1", "@Waypoint2", "@ParkHere"])";
    const size_t at = text.find(points);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, points.size(), R"("_pos": ["@ParkHere"])");
    ASSERT_NO_FATAL_FAILURE(build(text));
    w->stepFrame();
    pilot.update(world());
    ASSERT_EQ(pilot.route().size(), 2u);
    EXPECT_EQ(pilot.route()[0].get(), world().findAny("Waypoint1"));
    EXPECT_EQ(pilot.route()[1].get(), world().findAny("Waypoint2"));
    expectParkedUntouched(runToBerth(150));
}

// A wall of absurd length well behind the start once overflowed the chart's cell arithmetic
// (caught by the sanitizers); it must change nothing about the drive.
TEST_F(AutopilotTest, AnAbsurdlyLongWallBehindTheStartChangesNothing) {
    std::string text = readFile(dataDir() / "scenes" / "AutopilotHarbour.json");
    const size_t at = text.find("\"objects\": [");
    ASSERT_NE(at, std::string::npos);
    text.insert(at + 12, R"({"name": "EndlessWall", "position": [0, 0, -400], "scale": [1e30, 1, 1],
        "components": [{"type": "BoxCollider", "size": [1, 10, 1]}]},)");
    ASSERT_NO_FATAL_FAILURE(build(text));
    expectParkedUntouched(runToBerth(150));
}

TEST_F(AutopilotTest, StaysIdleWithoutAShipAndTakesOverOnceOneAppears) {
    world().destroy(ship);
    w->stepFrame();
    pilot.update(world());
    EXPECT_EQ(pilot.phase(), Autopilot::Phase::Idle);
    EXPECT_EQ(pilot.ship(), nullptr);

    tw::GameObject* other = w->spawn(R"({"template": "Player1", "name": "Relief", "tag": "Player", "position": [0, 0, 20],
        "overrides": [{"type": "BoatController", "isPlayer": true}]})");
    w->stepFrame();
    pilot.update(world());
    EXPECT_EQ(pilot.ship(), other);
    EXPECT_EQ(pilot.phase(), Autopilot::Phase::Route);
    EXPECT_EQ(pilot.goal(), world().findAny("Waypoint1"));
}

TEST_F(AutopilotTest, HeadlessRunWithTheAutopilotOptionParksTheShip) {
    // A run of the game itself: the harbour scene among the game's own templates.
    std::string dir = (fs::temp_directory_path() / "tw-autopilot-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    fs::create_directories(fs::path(dir) / "scenes");
    fs::create_directory_symlink(fs::path(TW_ASSET_DIR) / "templates", fs::path(dir) / "templates");
    fs::copy_file(dataDir() / "scenes" / "AutopilotHarbour.json", fs::path(dir) / "scenes" / "AutopilotHarbour.json");

    std::vector<std::string> args{"tidewright", "--headless", "--scene", "AutopilotHarbour", "--autopilot",
                                  "--assets", dir, "--data-dir", dir + "/data", "--max-seconds", "90", "--quiet"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    SessionOptions opts;
    std::string error;
    bool help = false, headless = false;
    ASSERT_TRUE(parseSessionOptions(static_cast<int>(argv.size()), argv.data(), opts, error, help, headless)) << error;
    EXPECT_TRUE(opts.autopilot);
    {
        GameSession runner(opts);
        ASSERT_TRUE(runner.start()) << runner.error();
        EXPECT_EQ(runner.run(), 0);
        tw::World& rw = runner.world();
        const tw::Vec3 p = rw.findAny("PlayerShip")->transform().position();
        const auto front = Autopilot::footprint(*rw.findAny("Front")->getComponent<tw::BoxCollider>());
        EXPECT_EQ(Autopilot::distanceTo(front, {p.x, p.z}), 0) << p.x << ", " << p.z;
        EXPECT_LT(runner.summary()["ship"]["speed"].asFloat(99), 0.5f);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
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
