// The player's ship entering the level's named trigger volumes, with the real level events,
// plane, tutorial, HUD and sound manager in the scene: what each name sets off, what is left
// of the trigger, and the timed follow-ups. Also the tutorial's speed-boat check zone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ContactScene.h"
#include "level/HelpManager.h"
#include "platform/Image.h"
#include "platform/Ocean.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "scenery/BridgeAnimation.h"
#include "ship/CheckCollision.h"
#include "support/ClassWideState.h"

namespace {

using shiptest::ContactScene;

// Level events, the plane, the tutorial's ship and the tutorial with its controls and hints.
const char* kEventsAndTutorial = R"(,
    {"name": "Events", "components": [{"type": "LevelManager", "lightSound": "@RainSound", "Plane": "@Plane",
                                       "aiBoat": "@TutorialAi"}]},
    {"name": "RainSound", "active": false},
    {"name": "PlanePath", "position": [500, 50, 0], "components": [{"type": "PathManager"}],
     "children": [{"name": "PlaneWp0", "position": [0, 0, 0]}, {"name": "PlaneWp1", "position": [0, 0, 200]}]},
    {"name": "Plane", "position": [500, 50, 0],
     "components": [{"type": "hoMove", "pathContainer": "@PlanePath", "pathtype": "Linear", "speed": 10,
                     "onStart": false, "looptype": "none"}]},
    {"name": "PlaneBody", "position": [-500, 50, 0],
     "components": [{"type": "PlaneCrashManager", "Explosion": "@Explosion0", "Explosion1": "@Explosion1"}]},
    {"name": "Explosion0", "active": false},
    {"name": "Explosion1", "active": false},
    {"name": "TutorialAi", "position": [-60, 0, 0],
     "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [3, 2, 8]},
                    {"type": "BoatController", "enabled": false, "isPlayer": false}]},
    {"name": "TutorialCanvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Faded", "components": [{"type": "Image", "enabled": false}]},
        {"name": "TutThrottle", "components": [{"type": "ScrollBar", "method": "HandleInput", "value": 0.5},
                                               {"type": "ScrollBarAxis", "axisName": "Vertical"}]},
        {"name": "TutBreak"}, {"name": "TutSteer"}, {"name": "TutCamera"}, {"name": "TutPause"},
        {"name": "TutHorn", "components": [{"type": "Image"}], "children": [{"name": "TutHornGlow"}]},
        {"name": "MinMap", "active": false}, {"name": "ParkingHint", "active": false},
        {"name": "FuelHint", "active": false}, {"name": "PauseHint", "active": false},
        {"name": "CollectStars", "active": false}, {"name": "StarTray"}, {"name": "HornHint", "active": false},
        {"name": "DamageHint", "active": false}, {"name": "DestinationHint", "active": false}]},
    {"name": "Tutorial", "components": [{"type": "HelpManager", "faded": "@Faded", "Throttle": "@TutThrottle",
        "Break": "@TutBreak", "Steer": "@TutSteer", "Camera": "@TutCamera", "Horn": "@TutHorn", "MinMap": "@MinMap",
        "ParkingHelp": "@ParkingHint", "PauseBtn": "@TutPause", "fuelHelp": "@FuelHint", "PauseHelp": "@PauseHint",
        "collectStarText": "@CollectStars", "starBlankTray": "@StarTray", "hornHelp": "@HornHint",
        "DamageHelp": "@DamageHint", "destinationHelp": "@DestinationHint"}]})";

bool shown(ContactScene& s, const char* name) {
    tw::GameObject* g = s.run.any(name);
    return g && g->activeInHierarchy();
}
bool fadedOn(ContactScene& s) { return s.run.any("Faded")->getComponent<tw::Image>()->enabled(); }
float timeScale(ContactScene& s) { return s.run.w->time().timeScale; }
int playedClip(ContactScene& s, const std::string& clip) { return s.run.w->audio().countAudible(clip); }

enum class Left { Gone, ColliderOff, Stays };

class BoatControllerNamedTriggersTest : public ::testing::Test {
protected:
    void SetUp() override { twtest::resetClassWideState(); }
    void TearDown() override { twtest::resetClassWideState(); }
};

TEST_F(BoatControllerNamedTriggersTest, EachTriggerNameSetsOffItsEvent) {
    using Check = std::function<void(ContactScene&)>;
    struct Case {
        const char* trigger;
        Left left;        // what remains of the trigger after the entry
        Check before;     // set-up just before the entry (may be empty)
        double wait;      // seconds of game time after the entry ...
        Check effect;     // ... when this holds
        Check notYet;     // holds 0.1 s before `wait` (timed follow-ups only)
    };
    const Case cases[] = {
        // trigger, left, before, wait, effect, notYet
        // The storm tide: waves 1 → 5 over 5 s (a quarter of the way at 1.25 s), weather on.
        {"TideOn", Left::ColliderOff, {}, 1.25,
         [](ContactScene& s) {
             EXPECT_NEAR(s.run.w->ocean().waveScale(), 2, 0.05f);
             EXPECT_TRUE(shown(s, "RainSound"));
         }, {}},
        // ... and back 5 → 1 with the weather off.
        {"TideOff", Left::ColliderOff, [](ContactScene& s) { s.run.w->ocean().setWaveScale(5); }, 1.25,
         [](ContactScene& s) {
             EXPECT_NEAR(s.run.w->ocean().waveScale(), 4, 0.05f);
             EXPECT_FALSE(shown(s, "RainSound"));
         }, {}},
        {"RainON", Left::ColliderOff, {}, 0.05, [](ContactScene& s) { EXPECT_TRUE(shown(s, "RainSound")); }, {}},
        {"RainOff", Left::ColliderOff, [](ContactScene& s) { s.run.any("RainSound")->setActive(true); }, 0.05,
         [](ContactScene& s) { EXPECT_FALSE(shown(s, "RainSound")); }, {}},
        // The plane starts along its path (10 m/s).
        {"PlaneTakeOff", Left::ColliderOff, {}, 1.0,
         [](ContactScene& s) { EXPECT_GT(s.run.any("Plane")->transform().position().z, 5); }, {}},
        // The second explosion, 10 s after the ship reached the crash zone, which stays.
        {"PlaneCrash", Left::Stays, {}, 10.05, [](ContactScene& s) { EXPECT_TRUE(shown(s, "Explosion1")); },
         [](ContactScene& s) { EXPECT_FALSE(shown(s, "Explosion1")); }},
        // The crash sound: event voice 1 on the event source.
        {"PlaneCrash Sound", Left::ColliderOff, {}, 0.05,
         [](ContactScene& s) {
             SoundManager* sm = SoundManager::instance.get();
             EXPECT_EQ(sm->OtherSoundSrc->clip, sm->otherVoiceClips[1]);
             EXPECT_EQ(playedClip(s, sm->otherVoiceClips[1]->name), 1);
         }, {}},
        // The arrival announcement of level 1: its voice 1 + 2 + 1 s later.
        {"DestinationTrigger", Left::Gone, {}, 4.05,
         [](ContactScene& s) { EXPECT_EQ(playedClip(s, "captain_arrival_1"), 1); },
         [](ContactScene& s) { EXPECT_EQ(playedClip(s, "captain_arrival_1"), 0); }},
        // The bridge leaves swing for 5 s.
        {"StartAnimation", Left::Stays, {}, 5.05, [](ContactScene&) { EXPECT_FALSE(BridgeAnimation::is_animating); },
         [](ContactScene&) { EXPECT_TRUE(BridgeAnimation::is_animating); }},
        // The lessons.
        {"CameraHelp", Left::Gone, {}, 0.05,
         [](ContactScene& s) {
             EXPECT_TRUE(shown(s, "TutCamera"));
             EXPECT_FLOAT_EQ(timeScale(s), 0.1f);
         }, {}},
        {"SteerHelp", Left::Gone, [](ContactScene& s) { s.hud()->camCount = 2; }, 0.05,
         [](ContactScene& s) {
             EXPECT_EQ(s.hud()->camCount, 0);  // back to the behind view first
             EXPECT_TRUE(shown(s, "TutSteer"));
         }, {}},
        {"RadarHelp", Left::Gone, [](ContactScene& s) { s.run.w->time().timeScale = 0.1f; }, 3.05,
         [](ContactScene& s) {
             EXPECT_TRUE(shown(s, "MinMap"));
             EXPECT_FLOAT_EQ(timeScale(s), 1);
             EXPECT_FALSE(fadedOn(s));
         },
         [](ContactScene& s) {
             EXPECT_FLOAT_EQ(timeScale(s), 0.1f);
             EXPECT_TRUE(fadedOn(s));
         }},
        {"StarHelp", Left::Gone, {}, 0.05, [](ContactScene& s) { EXPECT_TRUE(shown(s, "CollectStars")); }, {}},
        {"FuelHelp", Left::Gone, [](ContactScene& s) { s.run.w->time().timeScale = 0.1f; }, 5.05,
         [](ContactScene& s) {
             EXPECT_TRUE(shown(s, "FuelHint"));
             EXPECT_FLOAT_EQ(timeScale(s), 1);
         },
         [](ContactScene& s) { EXPECT_FLOAT_EQ(timeScale(s), 0.1f); }},
        // The blink darkens 1 … 3 s after the entry (entered after the opening fade).
        {"EyesBlink", Left::Gone, [](ContactScene& s) { s.advanceTo(3.5); }, 3.1,
         [](ContactScene& s) { EXPECT_GT(s.run.any("BlackBG")->getComponent<tw::Image>()->color.a, 0.99f); }, {}},
        {"ParkHelp", Left::Gone, {}, 0.05,
         [](ContactScene& s) {
             EXPECT_TRUE(shown(s, "ParkingHint"));
             EXPECT_EQ(s.run.prefs().getInt("TutorialComplete"), 1);
         }, {}},
        {"DestinationHelp", Left::Stays, {}, 0.05,
         [](ContactScene& s) {
             EXPECT_TRUE(fadedOn(s));
             EXPECT_TRUE(s.run.any("arrow")->getComponent<tw::Renderer>()->enabled());
             EXPECT_TRUE(shown(s, "DestinationHint"));
         }, {}},
        // The tutorial's ship starts, and the stop lesson.
        {"BreakHelp", Left::Gone, {}, 0.05,
         [](ContactScene& s) {
             EXPECT_TRUE(s.run.any("TutorialAi")->getComponent<BoatController>()->enabled());
             EXPECT_TRUE(shown(s, "TutBreak"));
         }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        BridgeAnimation::is_animating = false;
        ContactScene s;
        s.startLevel(kEventsAndTutorial);
        s.advance(0.2);  // the weather has gone off at 0.1 s
        ASSERT_NE(HelpManager::running(), nullptr);
        ASSERT_FALSE(shown(s, "RainSound"));
        if (c.before) c.before(s);
        tw::Ref<tw::GameObject> trigger = s.around(c.trigger);
        double entered = s.now();  // a trigger that stays is entered within the next step or two
        if (c.left == Left::Stays) {
            s.advance(0.1);
        } else {
            entered = s.stepUntil([&] { return !trigger || !trigger->getComponent<tw::BoxCollider>()->enabled(); });
            ASSERT_GT(entered, 0) << "never entered";
        }
        switch (c.left) {
            case Left::Gone: EXPECT_EQ(s.run.any(c.trigger), nullptr); break;
            case Left::ColliderOff:
                ASSERT_NE(s.run.any(c.trigger), nullptr);
                EXPECT_FALSE(s.run.any(c.trigger)->getComponent<tw::BoxCollider>()->enabled());
                break;
            case Left::Stays:
                ASSERT_NE(s.run.any(c.trigger), nullptr);
                EXPECT_TRUE(s.run.any(c.trigger)->getComponent<tw::BoxCollider>()->enabled());
                break;
        }
        if (c.notYet) {
            s.advanceTo(entered + c.wait - 0.1);
            c.notYet(s);
        }
        s.advanceTo(entered + c.wait);
        c.effect(s);
    }
}

TEST_F(BoatControllerNamedTriggersTest, ParkHelpCompletesTheTutorialEvenIfTheShipNeverParks) {
    ContactScene s;
    s.startLevel(kEventsAndTutorial);
    EXPECT_EQ(s.run.prefs().getInt("TutorialComplete"), 0);  // the manager stored 0 on a fresh store
    s.around("ParkHelp");
    s.advance(0.1);
    EXPECT_EQ(s.run.prefs().getInt("TutorialComplete"), 1);
    EXPECT_FALSE(s.hud()->isGameOver);

    // The next run of the level starts with every control shown and no tutorial after 1 s.
    ASSERT_TRUE(s.run.w->loadSceneNow("ContactLevel"));
    s.run.w.stepFrame(ContactScene::kDt);
    EXPECT_TRUE(shown(s, "TutCamera"));
    EXPECT_TRUE(shown(s, "TutThrottle"));
    s.advance(1.1);
    EXPECT_EQ(HelpManager::running(), nullptr);
}

TEST_F(BoatControllerNamedTriggersTest, PlaneCrashSchedulesOneExplosionPerEntry) {
    ContactScene s;
    s.startLevel(kEventsAndTutorial);
    tw::GameObject* zone = s.around("PlaneCrash");
    const tw::Vec3 at = zone->transform().position();
    s.advance(0.1);
    const double first = s.now();
    zone->transform().setPosition({0, -300, 0});  // the ship leaves the zone ...
    s.advance(2.9);
    zone->transform().setPosition(at);  // ... and comes in again 3 s after the first time
    s.advance(0.1);
    s.advanceTo(first + 10.1);
    ASSERT_TRUE(shown(s, "Explosion1"));
    s.run.any("Explosion1")->setActive(false);
    s.advanceTo(first + 12.8);
    EXPECT_FALSE(shown(s, "Explosion1"));
    s.advanceTo(first + 13.2);
    EXPECT_TRUE(shown(s, "Explosion1"));  // the second entry's own explosion
}

TEST_F(BoatControllerNamedTriggersTest, TriggersOfALevelWithoutTheirManagersPassQuietly) {
    // No level events, plane or tutorial in the scene: nothing happens, nothing breaks, and the
    // one-shot triggers are still used up.
    ContactScene s;
    s.startLevel();
    for (const char* name : {"TideOn", "RainON", "PlaneTakeOff", "PlaneCrash", "PlaneCrash Sound", "CameraHelp",
                             "RadarHelp", "DestinationHelp", "BreakHelp", "ParkHelp"}) {
        SCOPED_TRACE(name);
        s.around(name);
        s.advance(0.1);
    }
    s.advance(11);
    EXPECT_EQ(s.run.any("TideOn")->getComponent<tw::BoxCollider>()->enabled(), false);
    EXPECT_EQ(s.run.any("CameraHelp"), nullptr);
    EXPECT_EQ(s.run.prefs().getInt("TutorialComplete"), 1);
    EXPECT_FLOAT_EQ(s.run.w->time().timeScale, 1);
}

// --- the speed-boat check zone -----------------------------------------------------------------

TEST(CheckCollision, SpeedBoatRevealsTheThrottleAtOnceAndTheHudTwoSecondsLater) {
    struct Case {
        const char* boat;  // name of the object entering the zone
        bool tutorial;     // the scene has a running tutorial
        bool reveals;
    };
    const Case cases[] = {
        // boat         tutorial  reveals
        {"SpeedBoat",   true,     true},   // the one it waits for
        {"Dinghy",      true,     false},  // any other object is ignored
        {"SpeedBoat",   false,    false},  // without a tutorial there is nothing to reveal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.boat << (c.tutorial ? " with tutorial" : " without tutorial"));
        ContactScene s;
        s.startLevel(std::string(c.tutorial ? kEventsAndTutorial : "") + R"(,
            {"name": "SpeedZone", "position": [100, 0, 0],
             "components": [{"type": "BoxCollider", "isTrigger": true, "size": [10, 6, 10]}, {"type": "CheckCollision"}]})");
        if (c.tutorial) {
            ASSERT_FALSE(shown(s, "TutThrottle"));
            s.run.any("TutHorn")->getComponent<tw::Image>()->setEnabled(false);
        }
        const int notification = s.sounds(SoundManager::Notification);
        s.run.w.spawn(std::string(R"({"name": ")") + c.boat + R"(", "position": [100, 0, 0],
            "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [2, 1, 4]}]})");
        s.advance(0.1);
        const double entered = s.now() - 0.1;
        if (!c.tutorial) {
            s.advance(2.5);
            EXPECT_EQ(s.sounds(SoundManager::Notification), notification);
            continue;
        }
        EXPECT_EQ(shown(s, "TutThrottle"), c.reveals);
        s.advanceTo(entered + 1.85);
        EXPECT_FALSE(fadedOn(s));
        EXPECT_FALSE(shown(s, "StarTray"));
        s.advanceTo(entered + 2.2);
        for (const char* name : {"StarTray", "TutCamera", "TutPause", "PauseHint", "DamageHint"})
            EXPECT_EQ(shown(s, name), c.reveals) << name;
        EXPECT_EQ(fadedOn(s), c.reveals);
        EXPECT_EQ(s.run.any("TutHorn")->getComponent<tw::Image>()->enabled(), c.reveals);
        EXPECT_EQ(s.sounds(SoundManager::Notification), notification + (c.reveals ? 1 : 0));
    }
}

TEST(CheckCollision, TheShipsOwnDisplayUIRevealsTheSame) {
    ContactScene s;
    s.startLevel(kEventsAndTutorial);
    ASSERT_TRUE(s.boat()->call("displayUI"));
    for (const char* name : {"StarTray", "TutCamera", "TutPause", "PauseHint", "DamageHint"})
        EXPECT_TRUE(shown(s, name)) << name;
    EXPECT_TRUE(fadedOn(s));
}

}  // namespace
