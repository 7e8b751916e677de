// The plane body reaching the crash zone: explosion, fall and a 5 s spin.
#include <gtest/gtest.h>

#include <memory>

#include "LevelRun.h"
#include "level/LevelManager.h"
#include "level/PlaneCrashManager.h"
#include "platform/BoxCollider.h"
#include "platform/Rigidbody.h"
#include "platform/World.h"
#include "scenery/AutoRotator.h"
#include "support/TestWorld.h"

namespace {

// Brings a plane body and the player's ship into the zone named PlaneCrash and checks their
// separate results: the plane's arrival shows Explosion and starts a five-second spin, the ship's
// shows Explosion1 ten seconds later. The plane tests go through the fixture, where build() spawns
// a scene, runs one frame and fetches the manager, and BlastPlaneHere then asks the level to drop
// the body. The ship test leaves build() out, so pcm and body stay null there, and plays a whole
// level in a LevelRun instead.
constexpr float kDt = 0.02f;

// A plane body held in the air (kinematic) above the crash zone, and a second zone of
// another name on the way down.
const char* kCrashScene = R"([
  {"name": "DecoyZone", "position": [0, 30, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [40, 4, 40]}]},
  {"name": "PlaneCrash", "position": [0, 10, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [40, 6, 40]}]},
  {"name": "PlaneBody", "position": [0, 45, 0], "components": [
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false, "mass": 500},
    {"type": "BoxCollider", "size": [4, 2, 8]},
    {"type": "PlaneCrashManager", "Explosion": "@Explosion", "Explosion1": "@Explosion1"},
    {"type": "AutoRotator", "enabled": false, "speed": 90}],
   "children": [{"name": "Explosion", "active": false}, {"name": "Explosion1", "active": false}]},
  {"name": "Events", "components": [{"type": "LevelManager", "Plane": "@PlaneBody"}]}
])";

class PlaneCrashManagerTest : public ::testing::Test {
protected:
    twtest::TestWorld w;
    PlaneCrashManager* pcm = nullptr;
    tw::GameObject* body = nullptr;

    // The body is taken from the manager's own object, so a scene may name its plane freely but
    // must hold a PlaneCrashManager.
    void build(const char* scene = kCrashScene) {
        w.spawn(scene);
        w.stepFrame(kDt);
        pcm = PlaneCrashManager::instance.get();
        ASSERT_NE(pcm, nullptr);
        body = pcm->gameObject();
    }
    double now() { return w->time().time; }
    // Needs an object named Explosion in the scene, active or not; a scene without one cannot use
    // this or runUntilCrash().
    bool exploded() { return w->findAny("Explosion")->activeSelf(); }
    AutoRotator* spin() { return body->getComponent<AutoRotator>(); }
    /// Runs until the explosion goes off; the game time it did, or -1.
    double runUntilCrash(double limit = 10) {
        // The check comes before each step, so an explosion that already shows returns the current
        // time without moving the world.
        for (double end = now() + limit; now() < end; w.stepFrame(kDt))
            if (exploded()) return now();
        return -1;
    }
};

TEST_F(PlaneCrashManagerTest, DroppedPlaneExplodesInTheCrashZoneFallsAndSpinsForFiveSeconds) {
    build();
    w.simulate(1, kDt);
    EXPECT_FALSE(exploded());
    EXPECT_FALSE(spin()->enabled());
    // The plane's path message lands on the plane itself and is passed to the level.
    body->sendMessage("BlastPlaneHere");
    tw::Rigidbody* rb = body->getComponent<tw::Rigidbody>();
    EXPECT_FALSE(rb->isKinematic);
    const double crash = runUntilCrash();
    ASSERT_GT(crash, 0) << "the falling body never reached PlaneCrash";
    EXPECT_FALSE(w->findAny("Explosion1")->activeSelf()) << "the second explosion is the ship's business";
    EXPECT_TRUE(spin()->enabled());
    EXPECT_TRUE(rb->useGravity);
    const float yaw = body->transform().eulerAngles().y;
    // Together with the 0.2 s below this samples the spin at 4.9 s and 5.1 s after the crash, five
    // frames either side of its end.
    w.simulate(4.9, kDt);
    EXPECT_TRUE(spin()->enabled()) << "still spinning just before 5 s";
    EXPECT_NE(body->transform().eulerAngles().y, yaw);
    w.simulate(0.2, kDt);
    EXPECT_FALSE(spin()->enabled()) << "the spin ends 5 s after the crash";
    // The zone spans heights 7 to 13 and the body reaches 1 above its centre, so below 5 it has
    // left the zone altogether: a trigger does not hold it up.
    EXPECT_LT(body->transform().position().y, 5) << "and the body keeps falling";
}

TEST_F(PlaneCrashManagerTest, OnlyTheZoneNamedPlaneCrashSetsItOff) {
    build();
    body->sendMessage("BlastPlaneHere");
    // At a centre of 20 the body spans 19 to 21: already clear of DecoyZone (28 to 32) and not yet
    // in PlaneCrash (7 to 13). Stopping much lower would mix up the two zones.
    for (int guard = 0; body->transform().position().y > 20 && guard < 1000; ++guard) w.stepFrame(kDt);
    EXPECT_FALSE(exploded()) << "it fell through DecoyZone, which is not the crash zone";
    EXPECT_FALSE(spin()->enabled());
    EXPECT_GT(runUntilCrash(2), 0) << "the crash zone below still counts";
}

TEST_F(PlaneCrashManagerTest, ABodyWithoutExplosionsOrSpinStillFallsThroughTheZoneQuietly) {
    build(R"([
      {"name": "PlaneCrash", "position": [0, 10, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [40, 6, 40]}]},
      {"name": "PlaneBody", "position": [0, 20, 0], "components": [
        {"type": "Rigidbody", "isKinematic": false, "mass": 500},
        {"type": "BoxCollider", "size": [4, 2, 8]},
        {"type": "PlaneCrashManager"}]}
    ])");
    // No LevelManager in this level either: the path's drop message finds nobody.
    body->sendMessage("BlastPlaneHere");
    w.simulate(3, kDt);
    EXPECT_LT(body->transform().position().y, 0);
    // The body met the zone within the last 3 s, so a 5 s spin timer set there would still be
    // pending now.
    EXPECT_FALSE(pcm->isInvoking("AutoRotateOff"));
}

// The HUD's level with the crash zone on the route and a plane body waiting far away.
const char* kCrashLevel = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -20], "components": [{"type": "AudioListener"}]},
  {"name": "PlayerPos", "position": [0, 0, 20]},
  {"name": "ParkHere", "position": [0, 0, 300]},
  {"name": "arrow", "position": [0, 5, 0]},
  {"template": "LevelHUD"},
  {"name": "PlaneCrash", "position": [0, 0, 100], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [40, 20, 4]}]},
  {"name": "PlaneBody", "position": [500, 60, 0], "components": [
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "BoxCollider", "size": [4, 2, 8]},
    {"type": "PlaneCrashManager", "Explosion1": "@Explosion1"}],
   "children": [{"name": "Explosion1", "active": false}]}
]})";

TEST_F(PlaneCrashManagerTest, EachEntryOfTheShipIntoTheCrashZoneSetsOffTheSecondExplosionTenSecondsLater) {
    auto run = std::make_unique<leveltest::LevelRun>();
    // Overwrites the default Level1 that TempAssets wrote, and has to come before start(), which
    // loads that scene.
    run->assets.writeScene("Level1", kCrashLevel);
    run->start();
    tw::GameObject* ship = run->hud()->playerObj.get();
    ASSERT_NE(ship, nullptr);
    tw::GameObject* second = run->any("Explosion1");
    // Each call first spends a frame at z = 60, well short of the zone at 98 to 102, so that the
    // move to 100 counts as a new entry and not as a longer stay.
    auto enter = [&] {
        ship->transform().setPosition({0, 0, 60});
        run->w.stepFrame(kDt);
        ship->transform().setPosition({0, 0, 100});
        run->w.stepFrame(kDt);
        return run->now();
    };
    const double first = enter();
    // The second entry falls inside the first one's ten-second wait, so both are pending together.
    // kDt is passed because LevelRun steps at 1/60 s by default.
    run->advanceTo(first + 3, kDt);
    const double again = enter();
    EXPECT_TRUE(run->any("PlaneCrash")->getComponent<tw::BoxCollider>()->enabled()) << "the zone stays";
    run->advanceTo(first + 9.9, kDt);
    EXPECT_FALSE(second->activeSelf());
    run->advanceTo(first + 10.1, kDt);
    EXPECT_TRUE(second->activeSelf());
    // Hidden again by hand, since the second explosion, due about 3 s after the first, could not
    // be told apart on an object that already shows.
    second->setActive(false);
    run->advanceTo(again + 9.9, kDt);
    EXPECT_FALSE(second->activeSelf());
    run->advanceTo(again + 10.1, kDt);
    EXPECT_TRUE(second->activeSelf()) << "the second entry schedules its own explosion";
    EXPECT_FALSE(run->any("PlaneBody")->getComponent<tw::Rigidbody>()->useGravity) << "the ship's entry is not the plane's crash";
}

}  // namespace
