// The level's staged events: weather in every view, the storm's waves, the plane's take-off
// and drop, and levels that leave those objects out.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LevelRun.h"
#include "audio/SoundManager.h"
#include "level/LevelManager.h"
#include "platform/AudioSource.h"
#include "platform/BoxCollider.h"
#include "platform/Ocean.h"
#include "platform/Rigidbody.h"
#include "platform/World.h"
#include "scenery/hoMove.h"
#include "support/TestWorld.h"

namespace {

constexpr float kDt = 0.02f;  // whole frames land on the sample times below

// The four views' weather effects as the camera switcher finds them (the cabin overlay's
// effect comes before its other controls), the rain sound and a plane on a three-point path.
const char* kEventScene = R"([
  {"template": "SoundManager"},
  {"name": "Main Camera", "tag": "MainCamera"},
  {"name": "OrbitCamera", "components": [{"type": "Camera"}], "children": [{"name": "OrbitRain"}]},
  {"name": "TopCam", "children": [{"name": "TopRain"}, {"name": "TopLens"}]},
  {"name": "CabinCam", "children": [{"name": "CabinRain"}]},
  {"name": "CabinCanvas", "children": [{"name": "OverlayRain"}, {"name": "CabinThrottle"}]},
  {"name": "RainSound", "components": [{"type": "AudioSource", "clip": "rain_loop", "loop": true, "playOnAwake": true}]},
  {"name": "CameraSwitch", "components": [{"type": "CamSwitchManager", "top_camera": "@TopCam", "cabin_camera": "@CabinCam"}]},
  {"name": "PlanePath", "components": [{"type": "PathManager"}], "children": [
    {"name": "W0", "position": [0, 50, 0]}, {"name": "W1", "position": [0, 50, 40]}, {"name": "W2", "position": [0, 50, 80]}]},
  {"name": "Plane", "position": [0, 50, 0], "components": [
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false, "mass": 500},
    {"type": "BoxCollider", "size": [4, 2, 8]},
    {"type": "hoMove", "pathContainer": "@PlanePath", "pathtype": "Linear", "speed": 20, "looptype": "none",
     "_messages": [{"message": []}, {"message": ["BlastPlaneHere"]}, {"message": []}]},
    {"type": "PlaneCrashManager"}]},
  {"name": "Events", "components": [{"type": "LevelManager", "lightSound": "@RainSound", "Plane": "@Plane"}]}
])";

const char* kWeather[] = {"RainSound", "TopRain", "CabinRain", "OrbitRain", "OverlayRain"};

class LevelManagerTest : public ::testing::Test {
protected:
    twtest::TestWorld w;
    LevelManager* lm = nullptr;

    void build(const char* scene = kEventScene) {
        w.spawn(scene);
        w.stepFrame(kDt);
        lm = LevelManager::instance.get();
        ASSERT_NE(lm, nullptr);
    }
    tw::GameObject* obj(const char* name) { return w->findAny(name); }
    double now() { return w->time().time; }
    void advanceTo(double t) {
        for (int guard = 0; now() < t - 1e-6 && guard < 100000; ++guard) w.stepFrame(kDt);
    }
    float waves() { return w->ocean().waveScale(); }
    int weatherOn() {
        int n = 0;
        for (const char* name : kWeather) n += obj(name)->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(LevelManagerTest, WeatherIsOffATenthOfASecondAfterStartEvenWhenTheSceneHasItOn) {
    build();
    const double start = now();
    EXPECT_EQ(weatherOn(), 5) << "the scene starts with the effects on";
    advanceTo(start + 0.08);
    EXPECT_EQ(weatherOn(), 5) << "too early: the camera switcher may not have registered yet";
    // Due at 0.1 s; float frame times may carry it into the next frame.
    advanceTo(start + 0.1 + kDt);
    EXPECT_EQ(weatherOn(), 0);
    // Only each view's first child is the effect; the rest of the camera stays.
    EXPECT_TRUE(obj("TopLens")->activeSelf());
    EXPECT_TRUE(obj("CabinThrottle")->activeSelf());
    tw::AudioSource* rain = obj("RainSound")->getComponent<tw::AudioSource>();
    EXPECT_FALSE(rain->isPlaying());
    for (int storm = 1; storm <= 2; ++storm) {
        lm->TurnONLightningEffect();
        EXPECT_EQ(weatherOn(), 5);
        EXPECT_TRUE(rain->isPlaying()) << "the rain is heard in storm " << storm;
        lm->OffLightningEffect();
        EXPECT_EQ(weatherOn(), 0);
        EXPECT_FALSE(rain->isPlaying());
    }
}

TEST_F(LevelManagerTest, StormRisesOverFiveSecondsAndAnEarlyTideOffFallsFromFiveOverTheNextFive) {
    build();
    advanceTo(1);
    const double t0 = now();
    lm->StormTideOn();
    EXPECT_EQ(weatherOn(), 5);
    SoundManager* sm = SoundManager::instance.get();
    ASSERT_NE(sm, nullptr);
    ASSERT_NE(sm->OtherSoundSrc->clip, nullptr);
    EXPECT_EQ(sm->OtherSoundSrc->clip->name, "storm_warning");
    EXPECT_EQ(w->audio().countPlayed("storm_warning"), 1);

    struct Row {
        double at;    // seconds after "TideOn"
        float scale;  // the ocean's wave-height scale then
    };
    const Row rows[] = {
        {1.0, 1.8f},  // rising linearly from 1
        {2.0, 2.6f},  // "TideOff" arrives right after this sample
        {2.5, 4.6f},  // the fall starts at 5, and the rise no longer pulls it up
        {5.0, 2.6f},  // the rise would have ended at 5 here; the fall goes on
        {7.0, 1.0f},  // 5 s after "TideOff": calm again
        {9.0, 1.0f},  // and it stays calm
    };
    for (const Row& r : rows) {
        advanceTo(t0 + r.at);
        EXPECT_NEAR(waves(), r.scale, 1e-3) << r.at << " s after TideOn";
        if (r.at == 2.0) {
            lm->StormTideOff();
            EXPECT_EQ(weatherOn(), 0);
        }
    }
    EXPECT_EQ(w->audio().countPlayed("storm_warning"), 1) << "the warning belongs to the storm's start only";
}

TEST_F(LevelManagerTest, PlaneWaitsForTakeOffThenItsPathDropsItAtTheMessageWaypoint) {
    build();
    tw::GameObject* plane = obj("Plane");
    advanceTo(1);
    EXPECT_NEAR(plane->transform().position().z, 0, 1e-4) << "parked until the ship passes PlaneTakeOff";
    lm->PlaneTakeOff();
    lm->PlaneTakeOff();  // a second call does not start a second flight
    advanceTo(now() + 1);
    EXPECT_NEAR(plane->transform().position().z, 20, 0.5);
    EXPECT_NEAR(plane->transform().position().y, 50, 1e-3);
    // 40 units at 20 per second: the drop waypoint at 2 s, then it falls.
    advanceTo(now() + 2);
    tw::Rigidbody* rb = plane->getComponent<tw::Rigidbody>();
    EXPECT_FALSE(rb->isKinematic);
    EXPECT_TRUE(rb->useGravity);
    EXPECT_EQ(plane->getComponents<tw::Rigidbody>().size(), 1u) << "the flying body is reused, not doubled";
    EXPECT_NEAR(plane->transform().position().z, 40, 0.5) << "the mover stopped at the drop";
    EXPECT_LT(plane->transform().position().y, 48);
}

// A level may carry none of the event objects: every operation, called by name as the
// ship's triggers and the plane's path do, just finds nothing to switch.
TEST_F(LevelManagerTest, LevelsWithoutPlaneOceanObjectWeatherOrSoundNeverCrash) {
    struct Row {
        const char* why;
        const char* scene;
    };
    const Row rows[] = {
        {"nothing but the manager: no camera switcher, no sound manager, no plane",
         R"([{"name": "Events", "components": [{"type": "LevelManager"}]}])"},
        {"cameras without effects as children, a sound manager without an event voice source",
         R"([{"name": "SM", "components": [{"type": "SoundManager"}]},
             {"name": "OrbitCamera", "components": [{"type": "Camera"}]},
             {"name": "CameraSwitch", "components": [{"type": "CamSwitchManager"}]},
             {"name": "Events", "components": [{"type": "LevelManager"}]}])"},
        {"a plane with neither mover nor body",
         R"([{"name": "Plane", "position": [0, 30, 0]},
             {"name": "Events", "components": [{"type": "LevelManager", "Plane": "@Plane"}]}])"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        twtest::TestWorld tw;
        tw.spawn(r.scene);
        tw.stepFrame(kDt);
        LevelManager* m = LevelManager::instance.get();
        ASSERT_NE(m, nullptr);
        for (const char* op : {"TurnONLightningEffect", "OffLightningEffect", "StormTideOn", "PlaneTakeOff",
                               "BlastPlaneHere", "StormTideOff", "StormTideOn"})
            EXPECT_TRUE(m->call(op));
        tw.simulate(6, kDt);
        // The waves live on the world's ocean, which every level has.
        EXPECT_NEAR(tw->ocean().waveScale(), 5, 1e-3);
        if (tw::GameObject* plane = tw->findAny("Plane")) {
            // The drop gives a body-less plane a falling body of its own.
            ASSERT_NE(plane->getComponent<tw::Rigidbody>(), nullptr);
            EXPECT_LT(plane->transform().position().y, 20);
        }
    }
}

TEST_F(LevelManagerTest, APlaneDestroyedBeforeItsEventIsLeftAlone) {
    build();
    w->destroy(obj("Plane"));
    w.stepFrame(kDt);
    lm->PlaneTakeOff();
    lm->BlastPlaneHere();
    w.simulate(1, kDt);
    EXPECT_EQ(obj("Plane"), nullptr);
}

// The HUD's level with the storm's trigger on the route: the player's ship sets it off.
const char* kStormLevel = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -20], "components": [{"type": "AudioListener"}]},
  {"name": "PlayerPos", "position": [0, 0, 20]},
  {"name": "ParkHere", "position": [0, 0, 300]},
  {"name": "arrow", "position": [0, 5, 0]},
  {"template": "LevelHUD"},
  {"name": "TideOn", "position": [0, 0, 100], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [40, 20, 4]}]},
  {"name": "Events", "components": [{"type": "LevelManager"}]}
]})";

TEST_F(LevelManagerTest, ASecondPassThroughAUsedStormTriggerDoesNothing) {
    auto run = std::make_unique<leveltest::LevelRun>();
    run->assets.writeScene("Level1", kStormLevel);
    run->start();
    tw::GameObject* ship = run->hud()->playerObj.get();
    ASSERT_NE(ship, nullptr);
    auto place = [&](float z) {
        ship->transform().setPosition({0, 0, z});
        run->w.simulate(0.1, kDt);
    };
    place(100);
    EXPECT_EQ(run->played("storm_warning"), 1) << "the ship's pass starts the storm";
    EXPECT_FALSE(run->any("TideOn")->getComponent<tw::BoxCollider>()->enabled());
    place(60);
    run->w.simulate(5.5, kDt);
    EXPECT_NEAR(run->w->ocean().waveScale(), 5, 1e-3);
    place(100);
    run->w.simulate(1, kDt);
    EXPECT_EQ(run->played("storm_warning"), 1);
    EXPECT_NEAR(run->w->ocean().waveScale(), 5, 1e-3) << "a second storm would have started again from 1";
}

}  // namespace

TEST_F(LevelManagerTest, TheWeatherSwitchesTheShipsCabinRainAndLeavesItsInteriorAlone) {
    // Each view's first child is its weather; the ships' cabin cameras also carry the cabin
    // interior, which must stay whatever the weather.
    for (const char* ship : {"Player1", "Player2", "Player3", "Player4", "Player5"}) {
        SCOPED_TRACE(ship);
        twtest::TestWorld tw;
        tw.spawn(std::string(R"([{"template": "SoundManager"}, {"name": "Main Camera", "tag": "MainCamera"},
            {"template": ")") + ship + R"(", "name": "Ship", "tag": "Player"},
            {"name": "CameraSwitch", "components": [{"type": "CamSwitchManager", "cabin_camera": "@Ship/CabinCam"}]},
            {"name": "Events", "components": [{"type": "LevelManager"}]}])");
        for (int i = 0; i < 12; ++i) tw.stepFrame(kDt);
        LevelManager* events = LevelManager::instance.get();
        ASSERT_NE(events, nullptr);
        tw::GameObject* cabin = tw->findAny("CabinCam");
        ASSERT_NE(cabin, nullptr);
        ASSERT_FALSE(cabin->children().empty());
        tw::GameObject* rain = cabin->children().front();
        tw::GameObject* interior = tw->findAny("CabinView");
        ASSERT_NE(interior, nullptr);
        EXPECT_NE(rain, interior) << "the interior is not the cabin's weather";
        EXPECT_FALSE(rain->activeSelf()) << "the weather is off after start";
        EXPECT_TRUE(interior->activeSelf());
        events->TurnONLightningEffect();
        EXPECT_TRUE(rain->activeSelf());
        EXPECT_TRUE(interior->activeSelf());
        events->OffLightningEffect();
        EXPECT_TRUE(interior->activeSelf());
    }
}

