// Waypoint platforms and the lift switch that wakes them.
#include <gtest/gtest.h>

#include "platform/World.h"
#include "scenery/Loopmove.h"
#include "support/TestWorld.h"

namespace {

constexpr float kDt = 0.02f;  // one physics step per frame

// Three waypoints around a square; the platform starts at the origin.
const char* kPlatform = R"([
    {"name":"W0","position":[10,0,0]},{"name":"W1","position":[10,0,10]},{"name":"W2","position":[0,0,10]},
    {"name":"Rig","children":[{"name":"Platform","components":[
        {"type":"BoxCollider","size":[4,1,4],"isTrigger":true},
        {"type":"Loopmove","waypoints":["@W0","@W1","@W2"],"waypointRadius":0.5,"speed":10,"loop":%LOOP%}]}]}])";

std::string platform(bool loop) {
    std::string s = kPlatform;
    s.replace(s.find("%LOOP%"), 6, loop ? "true" : "false");
    return s;
}

TEST(Loopmove, WithoutLoopItStopsAfterTheLastWaypointWithTheTargetBackAtZero) {
    twtest::TestWorld w;
    w.spawn(platform(false));
    auto* p = w->findAny("Platform");
    auto* lm = p->getComponent<Loopmove>();
    w.simulate(1.0, kDt);  // 10 units at 10 per second: at W0
    EXPECT_EQ(lm->targetwaypoint(), 1);
    tw::Vec3 before = p->transform().position();
    int frames = 0;
    while (lm->enabled() && frames++ < 500) {
        before = p->transform().position();
        w.stepFrame(kDt);
    }
    EXPECT_FALSE(lm->enabled());
    EXPECT_EQ(lm->targetwaypoint(), 0);
    // Switched off on reaching W2, and that frame still took its step, towards W0.
    const tw::Vec3 after = p->transform().position();
    EXPECT_LT(distance(before, {0, 0, 10}), 0.5f + 1e-4f);
    EXPECT_NEAR(distance(after, before), 10 * kDt, 1e-4f);
    EXPECT_LT(distance(after, {10, 0, 0}), distance(before, {10, 0, 0}));
    w.simulate(1.0, kDt);
    EXPECT_EQ(p->transform().position(), after);  // and then rests
}

TEST(Loopmove, WithLoopItWrapsToWaypointZeroAndKeepsGoing) {
    twtest::TestWorld w;
    w.spawn(platform(true));
    auto* p = w->findAny("Platform");
    w.simulate(4.0, kDt);  // W0, W1, W2 (about 29 units), then back towards W0
    EXPECT_TRUE(p->getComponent<Loopmove>()->enabled());
    EXPECT_EQ(p->getComponent<Loopmove>()->targetwaypoint(), 0);
    w.simulate(1.0, kDt);  // past W0 (about 42.5 units), on to W1
    EXPECT_EQ(p->getComponent<Loopmove>()->targetwaypoint(), 1);
}

TEST(Loopmove, AWaypointWithinTheRadiusOfTheStartIsSkippedInTheFirstFrame) {
    twtest::TestWorld w;
    w.spawn(R"([{"name":"Near","position":[0.5,0,0]},{"name":"Far","position":[0,0,20]},
        {"name":"Platform","components":[{"type":"Loopmove","waypoints":["@Near","@Far"],"waypointRadius":1,"speed":10}]}])");
    auto* p = w->findAny("Platform");
    w.stepFrame(kDt);
    EXPECT_EQ(p->getComponent<Loopmove>()->targetwaypoint(), 1);
    EXPECT_NEAR(distance(p->transform().position(), {0, 0, 0.2f}), 0, 1e-5f);
}

TEST(Loopmove, APlayerOnThePlatformIsCarriedAlongUntilItLeaves) {
    twtest::TestWorld w;
    w.spawn(platform(true));
    w.spawn(R"({"name":"Ship","tag":"Player","components":[{"type":"Rigidbody","useGravity":false},{"type":"BoxCollider"}]})");
    auto* ship = w->findAny("Ship");
    tw::GameObject* deck = w->findAny("Platform");
    w.simulate(0.1, kDt);
    EXPECT_EQ(ship->parent(), deck);
    // Riding: the ship keeps its place on the deck while the platform travels.
    w.simulate(0.4, kDt);
    const tw::Vec3 offset = ship->transform().position() - deck->transform().position();
    EXPECT_GT(deck->transform().position().x, 3);
    EXPECT_LT(offset.length(), 0.5f);
    ship->transform().setPosition({50, 0, 50});
    w.simulate(0.1, kDt);
    EXPECT_EQ(ship->parent(), nullptr);
    const tw::Vec3 left = ship->transform().position();
    w.simulate(0.3, kDt);
    EXPECT_LT(distance(ship->transform().position(), left), 0.1f) << "left behind once off the deck";
}

TEST(enabellift, HoldsTheLiftUntilAWheelEntersAndWakesItAgainAfterItStopped) {
    twtest::TestWorld w;
    w.spawn(R"([{"name":"Bottom","position":[0,0,0]},{"name":"Top","position":[0,5,0]},
        {"name":"Lift","components":[{"type":"Loopmove","waypoints":["@Bottom","@Top"],"waypointRadius":0.15,"speed":5}]},
        {"name":"Switch","position":[30,0,0],"components":[{"type":"BoxCollider","size":[2,2,2],"isTrigger":true},
                                                            {"type":"enabellift","Liftbase":"@Lift"}]},
        {"name":"front wheel","position":[60,0,0],"components":[{"type":"Rigidbody","useGravity":false},{"type":"BoxCollider","size":[0.5,0.5,0.5]}]}])");
    auto* lift = w->findAny("Lift");
    auto* wheel = w->findAny("front wheel");
    w.simulate(1.0, kDt);
    EXPECT_FALSE(lift->getComponent<Loopmove>()->enabled());

    wheel->transform().setPosition({30, 0, 0});
    w.simulate(2.0, kDt);  // up to the top, where it stops
    EXPECT_FALSE(lift->getComponent<Loopmove>()->enabled());
    const float top = lift->transform().position().y;
    EXPECT_GT(top, 4.5f);
    w.simulate(0.5, kDt);
    EXPECT_EQ(lift->transform().position().y, top);  // the wheel still inside wakes nothing

    wheel->transform().setPosition({60, 0, 0});
    w.simulate(0.1, kDt);
    wheel->transform().setPosition({30, 0, 0});  // in again: from waypoint 0 once more
    w.simulate(0.5, kDt);
    EXPECT_TRUE(lift->getComponent<Loopmove>()->enabled());
    EXPECT_LT(lift->transform().position().y, 3);
}

}  // namespace
