// The tutorial on the real level HUD: set-up by the stored flag, the table of lessons, slow
// motion, the one-shot marks, and the HUD's buttons that answer the lessons.
#include "level/HelpManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LevelRun.h"
#include "controls/SteeringWheel.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Rigidbody.h"
#include "platform/ScrollBar.h"
#include "platform/Text.h"
#include "ship/CheckCollision.h"
#include "support/ClassWideState.h"

namespace {

using leveltest::LevelRun;

// The smallest tutorial level: the HUD template's controls, a radar camera for the camera
// switcher, the lesson hints (hidden until their lesson), the opening shot and the route's
// hint triggers.
const char* kTutorialScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -20], "components": [{"type": "AudioListener"}]},
  {"name": "PlayerPos", "position": [10, 0, 20]},
  {"name": "ParkHere", "position": [0, 0, 300]},
  {"name": "arrow", "position": [0, 5, 0]},
  {"template": "LevelHUD"},
  {"name": "RadarCam", "components": [{"type": "Camera"}]},
  {"name": "CameraSwitch", "components": [{"type": "CamSwitchManager", "RadarCam": "@RadarCam"}]},
  {"name": "TutorialUI", "children": [
    {"name": "Faded", "components": [{"type": "Image", "enabled": false}]},
    {"name": "StopButton"},
    {"name": "StarTray"},
    {"name": "SkipButton"},
    {"name": "MiniMap", "active": false},
    {"name": "ParkingHint", "active": false},
    {"name": "FuelHint", "active": false},
    {"name": "PauseHint", "active": false},
    {"name": "CollectStars", "active": false},
    {"name": "HornHint", "active": false},
    {"name": "DamageHint", "active": false},
    {"name": "DestinationHint", "active": false}]},
  {"name": "IntroCam", "components": [{"type": "Camera"}]},
  {"name": "HelpTriggers", "children": [{"name": "SteerHelp"}, {"name": "ParkHelp"}]},
  {"name": "Tutorial", "components": [{"type": "HelpManager",
    "faded": "@Faded", "Throttle": "@MainThrottle", "Break": "@StopButton", "Steer": "@SteeringWheel",
    "Camera": "@CameraButton", "Horn": "@HornButton", "MinMap": "@MiniMap", "ParkingHelp": "@ParkingHint",
    "SkipButton": "@SkipButton", "PauseBtn": "@PauseButton", "fuelHelp": "@FuelHint", "PauseHelp": "@PauseHint",
    "collectStarText": "@CollectStars", "starBlankTray": "@StarTray", "hornHelp": "@HornHint",
    "introCam": "@IntroCam", "DamageHelp": "@DamageHint", "destinationHelp": "@DestinationHint",
    "helpColliders": "@HelpTriggers"}]}
]})";

// The control group in switching order, and the horn.
const char* kControls[] = {"StarTray", "CameraButton", "MainThrottle", "SteeringWheel", "StopButton", "PauseButton", "HornButton"};

constexpr int kAbsent = -1;

/// One tutorial level in one world; the stored flag is set before the level loads.
class Tutorial {
public:
    LevelRun run;

    explicit Tutorial(int stored = kAbsent) {
        run.assets.writeScene("Level1", kTutorialScene);
        if (stored != kAbsent) run.prefs().setInt("TutorialComplete", stored);
        run.load(1);
        run.w.stepFrame(LevelRun::kDt);
    }
    HelpManager* help() { return HelpManager::instance.get(); }
    bool active(const char* name) { return run.any(name)->activeSelf(); }
    void setActive(const char* name, bool on) { run.any(name)->setActive(on); }
    tw::Image* faded() { return run.any("Faded")->getComponent<tw::Image>(); }
    bool fadedShown() { return faded()->enabled(); }
    float timeScale() { return run.w->time().timeScale; }
    void setTimeScale(float s) { run.w->time().timeScale = s; }
    int notifications() { return run.played("notification"); }
    float throttleAxis() { return run.w->input().getAxis("Vertical"); }
    void setThrottleAxis(float v) { run.w->input().setAxis("Vertical", v); }
    tw::Image* hornImage() { return run.any("HornButton")->getComponent<tw::Image>(); }
    void hud(const char* button) { run.hud()->OnButtonClick(button); }
    /// Frames of real time, whatever the time scale.
    void realSeconds(double s) {
        for (int i = 0, n = static_cast<int>(s / LevelRun::kDt + 0.5); i < n; ++i) run.w.stepFrame(LevelRun::kDt);
    }
    int shownControls() {
        int n = 0;
        for (const char* c : kControls) n += active(c) ? 1 : 0;
        return n;
    }
};

class HelpManagerTest : public ::testing::Test {
protected:
    // The steering dismissal is once per application run; each test is a fresh run.
    void SetUp() override { twtest::resetClassWideState(); }
    void TearDown() override { twtest::resetClassWideState(); }
};

TEST_F(HelpManagerTest, StoredFlagDecidesBetweenHiddenControlsAndAFinishedTutorialThatLeavesAfterOneSecond) {
    struct Row {
        int stored;        // "TutorialComplete" before the level loads (kAbsent: never written)
        int storedAfter;   // what the store holds once the level has loaded
        bool finished;     // controls shown, no opening shot, no hints, the manager leaves
    };
    const Row rows[] = {
        {kAbsent, 0, false},  // a fresh store: the flag is written as 0
        {0, 0, false},        // a tutorial begun before
        {7, 7, false},        // an odd stored value counts as not finished and is left alone
        {1, 1, true},         // finished: every control at once
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored);
        Tutorial t(r.stored);
        ASSERT_NE(t.help(), nullptr) << "the tutorial runs while its manager is live";
        EXPECT_EQ(t.run.prefs().getInt("TutorialComplete", -99), r.storedAfter);
        EXPECT_EQ(t.shownControls(), r.finished ? 7 : 0);
        EXPECT_EQ(t.active("IntroCam"), !r.finished);
        EXPECT_EQ(t.active("HelpTriggers"), !r.finished);
        t.run.advanceTo(0.9);
        EXPECT_NE(t.help(), nullptr);
        EXPECT_FALSE(t.active("RadarCam")) << "the radar waits for its lesson, or for the manager to leave";
        t.run.advanceTo(1.1);
        EXPECT_EQ(t.help() != nullptr, !r.finished);
        EXPECT_EQ(t.active("RadarCam"), r.finished);
        EXPECT_EQ(t.shownControls(), r.finished ? 7 : 0);
    }
}

TEST_F(HelpManagerTest, EachLessonShowsItsControlsOverTheBackdropAtItsTimeScale) {
    struct Row {
        const char* lesson;
        float timeScale;                // right after the lesson
        std::vector<const char*> shown;  // activated (the backdrop is checked for every lesson)
        std::vector<const char*> hidden; // deactivated (switched on before, to see it happen)
    };
    const Row rows[] = {
        {"horn", 1, {"HornHint", "HornButton"}, {}},
        // The horn's label goes and its image is disabled (checked below).
        {"throttle", 1, {"MainThrottle"}, {"HornButtonLabel"}},
        {"steer", 1, {"SteeringWheel"}, {}},  // slow motion follows 1.5 s later
        {"camera", 0.1f, {"CameraButton"}, {"StarTray"}},
        {"radar", 1, {"MiniMap", "RadarCam"}, {"MainThrottle"}},
        {"star", 1, {"CollectStars", "StarTray"}, {"RadarCam"}},
        {"fuel", 1, {"FuelHint"}, {}},
        {"stop", 0.1f, {"StopButton"}, {}},
        {"parking", 0.1f, {"ParkingHint"}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lesson);
        Tutorial t;
        for (const char* h : r.hidden) t.setActive(h, true);
        for (const char* s : r.shown) ASSERT_FALSE(t.active(s)) << s << " should start hidden";
        const int before = t.notifications();
        t.help()->showTutorial(r.lesson);
        EXPECT_EQ(t.notifications(), before + 1);
        EXPECT_TRUE(t.fadedShown());
        EXPECT_FLOAT_EQ(t.timeScale(), r.timeScale);
        for (const char* s : r.shown) EXPECT_TRUE(t.active(s)) << s;
        for (const char* h : r.hidden) EXPECT_FALSE(t.active(h)) << h;
        EXPECT_EQ(t.hornImage()->enabled(), std::string(r.lesson) != "throttle");
        EXPECT_EQ(t.help()->isStop, std::string(r.lesson) == "stop");
    }
    // Names outside the table do nothing at all.
    Tutorial t;
    for (const char* name : {"", "Horn", "pause", "parking "}) t.help()->showTutorial(name);
    EXPECT_EQ(t.notifications(), 0);
    EXPECT_FALSE(t.fadedShown());
    EXPECT_EQ(t.timeScale(), 1);
}

TEST_F(HelpManagerTest, SlowMotionOfSteeringAndParkingStartsAndEndsOnGameTime) {
    struct Row {
        const char* lesson;
        float first;        // time scale right after the lesson
        double realLater;   // real seconds until it changes
        float then;         // and the time scale after that
    };
    const Row rows[] = {
        {"steer", 1, 1.5, 0.1f},   // delayTime 1.5 s of game time at full speed
        {"parking", 0.1f, 2.0, 1}, // fadeOut 0.2 s of game time at 0.1: 2 s of real time
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lesson);
        Tutorial t;
        t.help()->showTutorial(r.lesson);
        EXPECT_FLOAT_EQ(t.timeScale(), r.first);
        t.realSeconds(r.realLater - 0.1);
        EXPECT_FLOAT_EQ(t.timeScale(), r.first);
        t.realSeconds(0.2);
        EXPECT_FLOAT_EQ(t.timeScale(), r.then);
    }
    // The parking lesson also takes its backdrop away when time returns to normal.
    Tutorial t;
    t.help()->showTutorial("parking");
    t.realSeconds(2.1);
    EXPECT_FALSE(t.fadedShown());
}

TEST_F(HelpManagerTest, PressingTheHornTwiceGivesTheThrottleLessonOnceAndTheHornSoundTwice) {
    Tutorial t;
    t.help()->showTutorial("horn");
    ASSERT_TRUE(t.run.any("HornButton")->getComponent<tw::Button>()->click());
    EXPECT_TRUE(t.active("MainThrottle"));
    EXPECT_FALSE(t.active("HornButtonLabel"));
    EXPECT_FALSE(t.hornImage()->enabled());
    // Put the horn back as it was and hide the lever: a second lesson would redo all of it.
    t.setActive("HornButtonLabel", true);
    t.hornImage()->setEnabled(true);
    t.setActive("MainThrottle", false);
    const int lessons = t.notifications();
    ASSERT_TRUE(t.run.any("HornButton")->getComponent<tw::Button>()->click());
    EXPECT_EQ(t.notifications(), lessons) << "no second throttle lesson";
    EXPECT_FALSE(t.active("MainThrottle"));
    EXPECT_TRUE(t.active("HornButtonLabel"));
    EXPECT_TRUE(t.hornImage()->enabled());
    EXPECT_EQ(t.run.played("ship_horn"), 2);
}

TEST_F(HelpManagerTest, DismissalsByNameAreOneShotForThrottleAndStopAndEveryTimeForTheEmptyName) {
    Tutorial t;
    struct Row {
        const char* btnName;
        bool dismisses;  // backdrop off and time scale 1
    };
    // In order: each mark stays set for the rows after it.
    const Row rows[] = {
        {"throttle", true},   // the throttle lesson's binding, first time
        {"throttle", false},  // repeated: ignored
        {"stop", true},       // the stop button, first time
        {"stop", false},      // repeated: ignored
        {"", true},           // the HUD's "steer"/"pNEXT", the top view, timed resumes
        {"", true},           // ... every time
        {"steer", false},     // names outside the table do nothing more
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("\"") + r.btnName + "\"");
        t.faded()->setEnabled(true);
        t.setTimeScale(0.1f);
        t.help()->HideFaded(r.btnName);
        EXPECT_EQ(t.fadedShown(), !r.dismisses);
        EXPECT_FLOAT_EQ(t.timeScale(), r.dismisses ? 1 : 0.1f);
    }
}

TEST_F(HelpManagerTest, DismissalsPushFullAheadUntilTheStopLessonBegins) {
    Tutorial t;
    t.setThrottleAxis(0);
    t.hud("steer");  // the HUD's steer button dismisses with the empty name
    EXPECT_EQ(t.throttleAxis(), 1);
    t.setThrottleAxis(0);
    t.help()->HideFaded("anything");  // even a name that dismisses nothing
    EXPECT_EQ(t.throttleAxis(), 1);

    t.help()->showTutorial("stop");
    t.setThrottleAxis(0);
    t.hud("stopBtn");
    EXPECT_FALSE(t.fadedShown()) << "the stop button ends the stop lesson";
    EXPECT_EQ(t.throttleAxis(), 0) << "from the stop lesson on the player's lever alone sets the throttle";
    t.help()->HideFaded("");
    EXPECT_EQ(t.throttleAxis(), 0);
}

TEST_F(HelpManagerTest, SteeringDismissalWorksOncePerApplicationRunEvenAcrossTutorials) {
    {
        Tutorial first;
        first.faded()->setEnabled(true);
        first.setTimeScale(0.1f);
        first.help()->HideFadedForSteering();
        EXPECT_FALSE(first.fadedShown());
        EXPECT_EQ(first.timeScale(), 1);
        first.faded()->setEnabled(true);
        first.help()->HideFadedForSteering();
        EXPECT_TRUE(first.fadedShown());
    }
    // A second tutorial in the same run (a new level load, a new manager).
    Tutorial second;
    second.faded()->setEnabled(true);
    second.setTimeScale(0.1f);
    second.help()->HideFadedForSteering();
    EXPECT_TRUE(second.fadedShown());
    EXPECT_FLOAT_EQ(second.timeScale(), 0.1f);
}

TEST_F(HelpManagerTest, FirstStartShowsTheHornLessonWhenTheStartAnnouncementEnds) {
    Tutorial t;
    EXPECT_EQ(t.run.prefs().getInt("TutorialComplete", -99), 0);
    EXPECT_FALSE(t.active("HornButton"));
    EXPECT_TRUE(t.active("SkipButton"));
    // Beep at 1 s, popup at 1 + 2, three lines of 4 s from 4 s: the popup goes up at 16 s.
    t.run.advanceTo(15.9);
    EXPECT_FALSE(t.active("HornButton"));
    t.run.advanceTo(16.1);
    EXPECT_TRUE(t.active("HornButton"));
    EXPECT_TRUE(t.active("HornHint"));
    EXPECT_TRUE(t.fadedShown());
    EXPECT_FALSE(t.active("SkipButton"));
}

// The shipped tutorial level, reached as a run reaches it, on a fresh store.
void loadShippedTutorial(twtest::TestWorld& w) {
    w.spawn(R"([{"template": "GameManager"}, {"template": "SoundManager"}])");
    LevelSelectionScript::levelIndexNo = 1;
    ASSERT_TRUE(w->loadSceneNow("Level1"));
}

// The opening reads without a black frame between the intro flight and play, and the fuel
// holds while a hint waits for the player.
TEST_F(HelpManagerTest, ShippedOpeningCutsFromTheFlightToPlayAndHoldsTheFuelWhileAHintWaits) {
    twtest::TestWorld w;
    ASSERT_NO_FATAL_FAILURE(loadShippedTutorial(w));
    tw::GameObject* black = w->findAny("BlackBG");
    ASSERT_NE(black, nullptr);
    tw::Image* faded = w->findAny("Faded")->getComponent<tw::Image>();
    IngameUiManager* hud = nullptr;
    double flightEnded = -1, hornShown = -1;
    float darkest = 0, fuelAtHorn = 0;
    while (w->time().time < 30) {
        w.stepFrame(LevelRun::kDt);
        hud = IngameUiManager::instance.get();
        const double t = w->time().time;
        if (t > 3.5) darkest = std::max(darkest, black->getComponent<tw::Image>()->color.a);
        if (flightEnded < 0 && !w->findAny("IntroCam")->activeInHierarchy()) flightEnded = t;
        if (hornShown < 0 && faded->enabled()) {
            hornShown = t;
            fuelAtHorn = hud->fuelLevel();
        }
    }
    EXPECT_GT(flightEnded, 5);
    EXPECT_GT(hornShown, 5);
    EXPECT_LT(darkest, 0.05f) << "the screen went dark after the opening fade";
    EXPECT_LT(faded->color.a, 0.5f) << "the backdrop dims the scene, it does not hide it";
    ASSERT_TRUE(faded->enabled()) << "the horn lesson waits for the horn";
    EXPECT_FLOAT_EQ(hud->fuelLevel(), fuelAtHorn);
    hud->OnButtonClick("hornBtn");  // throttle lesson: still a hint
    w.stepFrame(LevelRun::kDt);
    w->input().setAxis("Vertical", 1);  // answered: the throttle lesson's backdrop goes
    HelpManager::instance->HideFaded("throttle");
    w.simulate(2, LevelRun::kDt);
    EXPECT_LT(hud->fuelLevel(), fuelAtHorn) << "fuel drains again once the hint is answered";
}

// The shipped tutorial level: skip ends the captain's start announcement as its last line
// would, and leaves the ship at rest with the lever in the middle.
// The shipped tutorial level: skip ends the captain's start announcement as its last line
// would, and leaves the ship at rest with the lever in the middle.
TEST_F(HelpManagerTest, SkipAtTwoSecondsEndsTheStartAnnouncementWithTheShipAtRest) {
    twtest::TestWorld w;
    ASSERT_NO_FATAL_FAILURE(loadShippedTutorial(w));
    auto active = [&](const char* name) {
        tw::GameObject* g = w->findAny(name);
        return g && g->activeInHierarchy();
    };
    w.simulate(2, LevelRun::kDt);
    tw::GameObject* skip = w->find("SkipButton");
    ASSERT_NE(skip, nullptr);
    const int notes = w->audio().countPlayed("notification");
    ASSERT_TRUE(skip->getComponent<tw::Button>()->click());
    w.stepFrame(LevelRun::kDt);
    EXPECT_FALSE(active("SkipButton"));
    EXPECT_TRUE(active("HornHint"));
    EXPECT_TRUE(active("HornButton"));
    EXPECT_TRUE(w->findAny("Faded")->getComponent<tw::Image>()->enabled());
    EXPECT_FALSE(active("IntroCam")) << "the opening shot ends with the announcement";
    EXPECT_EQ(w->audio().countPlayed("notification"), notes + 1);
    IngameUiManager* hud = IngameUiManager::instance.get();
    ASSERT_NE(hud, nullptr);
    // The rest of the announcement never comes: no subtitle, no second horn lesson.
    while (w->time().time < 25) {
        w.stepFrame(LevelRun::kDt);
        ASSERT_EQ(hud->captainsSpeechText->text, "") << "at " << w->time().time;
    }
    EXPECT_EQ(w->audio().countPlayed("notification"), notes + 1);
    EXPECT_FLOAT_EQ(w->input().getAxis("Vertical"), 0);
    auto* rb = hud->playerObj->getComponent<tw::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_LT(rb->velocity().length(), 0.5f);
}

TEST_F(HelpManagerTest, ParkingHintCompletesTheTutorialForTheNextLoadOfTheLevel) {
    Tutorial t;
    t.help()->showTutorial("parking");
    HelpManager::storeTutorialComplete(t.run.prefs());
    EXPECT_EQ(t.run.prefs().getInt("TutorialComplete"), 1);
    EXPECT_EQ(t.shownControls(), 0) << "the flag is read when the level next loads";
    // The level is lost and retried.
    t.run.w->time().timeScale = 1;
    ASSERT_TRUE(t.run.w->loadSceneNow("Level1"));
    t.run.w.stepFrame(LevelRun::kDt);
    EXPECT_EQ(t.shownControls(), 7);
    t.realSeconds(1.1);
    EXPECT_EQ(t.help(), nullptr);
    EXPECT_TRUE(t.active("RadarCam"));
}

}  // namespace

namespace {

// The shipped tutorial answered by the desktop's keys (control commands) or by the pointer:
// each press ends its lesson the same way, and the next lesson follows.
TEST_F(HelpManagerTest, KeysAndClicksAnswerTheShippedLessonsAlike) {
    using K = tw::ControlCommand::Kind;
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "keys" : "clicks");
        twtest::resetClassWideState();
        twtest::TestWorld w;
        ASSERT_NO_FATAL_FAILURE(loadShippedTutorial(w));
        tw::Image* faded = w->findAny("Faded")->getComponent<tw::Image>();
        auto shown = [&](const char* n) {
            tw::GameObject* g = w->findAny(n);
            return g && g->activeInHierarchy();
        };
        auto waitFor = [&](auto done, double limit) {
            while (!done() && w->time().time < limit) w.stepFrame(LevelRun::kDt);
            return done();
        };
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) w.stepFrame(LevelRun::kDt);
        };
        auto click = [&](const char* n) { ASSERT_TRUE(w->findAny(n)->getComponent<tw::Button>()->click()); };
        ASSERT_TRUE(waitFor([&] { return faded->enabled(); }, 30)) << "the horn lesson";
        ASSERT_TRUE(shown("HornHint"));

        if (byKey) w->input().push({K::Horn});
        else click("HornButton");
        frames(2);
        EXPECT_FALSE(shown("HornHint")) << "the horn was pressed: its hint goes";
        EXPECT_TRUE(shown("MainThrottle")) << "the throttle lesson";
        EXPECT_TRUE(shown("ThrottleHint")) << "the throttle lesson's hint";
        EXPECT_TRUE(faded->enabled());

        // A short push ahead, held for half a second.
        if (byKey) {
            for (int i = 0; i < 30; ++i) {
                w->input().push({K::ThrottleNudge, 0.01f});
                frames(1);
            }
            w->input().push({K::ThrottleRelease});
        } else {
            w->findAny("MainThrottle")->getComponent<tw::ScrollBar>()->notify(0.8f);
            click("MainThrottle");
        }
        frames(2);
        EXPECT_FALSE(faded->enabled()) << "the throttle lesson was answered";
        EXPECT_FALSE(shown("ThrottleHint"));
        EXPECT_EQ(w->time().timeScale, 1);

        ASSERT_TRUE(waitFor([&] { return shown("SteeringWheel"); }, 90)) << "the steering lesson";
        ASSERT_TRUE(faded->enabled());
        EXPECT_TRUE(shown("SteerHint"));
        frames(200);  // into its slow motion
        EXPECT_FLOAT_EQ(w->time().timeScale, HelpManager::kSlowMotion);
        SteeringWheel* wheel = SteeringWheel::current();
        ASSERT_NE(wheel, nullptr);
        if (byKey) {
            w->input().push({K::Steer, 0.3f, {0, 0, -1}, true});
            frames(10);
            w->input().push({K::Release});
        } else {
            wheel->hold(0.3f * wheel->maxAngle);
            frames(10);
            wheel->release();
            click("SteeringWheel");
        }
        frames(2);
        EXPECT_FALSE(faded->enabled()) << "the steering lesson was answered";
        EXPECT_FALSE(shown("SteerHint"));
        EXPECT_EQ(w->time().timeScale, 1);
    }
}

}  // namespace

namespace {

// Keys and a controller stand in for a finger on the HUD's controls, so before a lesson has
// shown its control they reach nothing: the ship stays put until the throttle lesson, the
// lessons come in their order, and the views do not switch before the camera lesson.
TEST_F(HelpManagerTest, KeysPressedBeforeTheirLessonReachNoHiddenControl) {
    using K = tw::ControlCommand::Kind;
    twtest::TestWorld w;
    ASSERT_NO_FATAL_FAILURE(loadShippedTutorial(w));
    tw::Image* faded = w->findAny("Faded")->getComponent<tw::Image>();
    auto shown = [&](const char* n) {
        tw::GameObject* g = w->findAny(n);
        return g && g->activeInHierarchy();
    };
    IngameUiManager* hud = nullptr;
    SteeringWheel* wheel = nullptr;
    // Every key at once, each frame, held for a while: lever ahead, wheel hard over, horn, camera.
    auto mashKeys = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            w->input().push({K::ThrottleNudge, 0.02f, {0, 0, -1}, true});
            w->input().push({K::Steer, 1, {0, 0, -1}, true});
            if (i % 20 == 0) w->input().push({K::Horn, 0, {0, 0, -1}, true});
            if (i % 20 == 10) w->input().push({K::Camera, 0, {0, 0, -1}, true});
            w.stepFrame(LevelRun::kDt);
        }
        w->input().push({K::ThrottleRelease, 0, {0, 0, -1}, true});
        w->input().push({K::Release, 0, {0, 0, -1}, true});
        w.stepFrame(LevelRun::kDt);
    };
    // During the start announcement: no control is shown yet.
    w.simulate(8, LevelRun::kDt);
    hud = IngameUiManager::instance.get();
    wheel = SteeringWheel::current();
    ASSERT_TRUE(hud && wheel && hud->playerObj);
    ASSERT_FALSE(shown("MainThrottle") || shown("SteeringWheel") || shown("HornButton") || shown("CameraButton"));
    const tw::Vec3 start = hud->playerObj->transform().position();
    const int view = hud->camCount;
    mashKeys(300);
    EXPECT_EQ(w->input().getAxis("Vertical"), 0) << "the lever is hidden: W does not drive";
    EXPECT_EQ(wheel->angle(), 0) << "the wheel is hidden: A and D do not steer";
    EXPECT_EQ(hud->camCount, view) << "the camera button is hidden: C keeps the view";
    EXPECT_LT((hud->playerObj->transform().position() - start).length(), 2) << "she lies where she started";

    // The horn lesson: the horn answers its key, and only the throttle lesson follows.
    while (!faded->enabled() && w->time().time < 30) w.stepFrame(LevelRun::kDt);
    ASSERT_TRUE(shown("HornHint")) << "the horn lesson";
    w->input().push({K::Horn, 0, {0, 0, -1}, true});
    w.stepFrame(LevelRun::kDt);
    EXPECT_TRUE(shown("ThrottleHint"));
    EXPECT_FALSE(shown("SteerHint")) << "the ship did not reach the steering hint early";
    EXPECT_FALSE(shown("SteeringWheel"));
    // The wheel is still hidden in the throttle lesson; the lever is there and answers.
    for (int i = 0; i < 10; ++i) {
        w->input().push({K::Steer, -1, {0, 0, -1}, true});
        w->input().push({K::ThrottleNudge, 0.02f, {0, 0, -1}, true});
        w.stepFrame(LevelRun::kDt);
    }
    EXPECT_EQ(wheel->angle(), 0);
    EXPECT_GT(w->input().getAxis("Vertical"), 0.3f) << "the lever, now shown, moves by key";
    EXPECT_EQ(hud->camCount, view);
}

}  // namespace

namespace {

// The shipped horn through its lessons: a ring asks for the press in the horn lesson; the
// throttle lesson retires the ring and puts the horn away; the speed boat's reveal brings the
// horn back with its caption, without the ring.
TEST_F(HelpManagerTest, TheHornComesBackWithItsCaptionAndWithoutItsPressMeRing) {
    twtest::TestWorld w;
    ASSERT_NO_FATAL_FAILURE(loadShippedTutorial(w));
    tw::GameObject* horn = w->findAny("HornButton");
    ASSERT_TRUE(horn && !horn->children().empty());
    tw::GameObject* ring = horn->children().front();
    tw::GameObject* caption = w->findAny("HornButtonLabel");
    ASSERT_TRUE(caption && caption->parent() == horn);
    EXPECT_EQ(ring->name(), "HornPressMe") << "the lessons switch the horn's first child";
    auto captionShown = [&] {
        const auto* plate = caption->getComponent<tw::Image>();
        const auto* text = caption->getComponent<tw::Text>();
        return caption->activeInHierarchy() && plate->enabled() && text->enabled() && text->text == "HORN";
    };
    auto hornShown = [&] { return horn->activeInHierarchy() && horn->getComponent<tw::Image>()->enabled(); };
    tw::Image* faded = w->findAny("Faded")->getComponent<tw::Image>();
    while (!faded->enabled() && w->time().time < 30) w.stepFrame(LevelRun::kDt);
    ASSERT_TRUE(faded->enabled()) << "the horn lesson";

    struct Step {
        const char* what;
        bool horn, caption, ring;
    };
    const Step steps[] = {
        {"horn lesson", true, true, true},
        {"throttle lesson", false, false, false},
        {"the speed boat's reveal", true, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (std::string(s.what) == "throttle lesson") {
            ASSERT_TRUE(horn->getComponent<tw::Button>()->click());
        } else if (std::string(s.what) != "horn lesson") {
            CheckCollision* zone = w->findAny("SpeedBoatZone")->getComponent<CheckCollision>();
            ASSERT_NE(zone, nullptr);
            zone->displayUI();
        }
        w.stepFrame(LevelRun::kDt);
        EXPECT_EQ(hornShown(), s.horn);
        EXPECT_EQ(captionShown(), s.caption);
        EXPECT_EQ(ring->activeInHierarchy(), s.ring);
    }
}

}  // namespace

namespace {

// Esc (the "back" command) pauses the tutorial as any level, before its pause lesson has shown
// the pause button and during a slowed lesson; a second Esc resumes.
TEST_F(HelpManagerTest, BackPausesTheTutorialBeforeThePauseButtonIsShown) {
    using K = tw::ControlCommand::Kind;
    twtest::TestWorld w;
    ASSERT_NO_FATAL_FAILURE(loadShippedTutorial(w));
    tw::Image* faded = w->findAny("Faded")->getComponent<tw::Image>();
    while (!faded->enabled() && w->time().time < 30) w.stepFrame(LevelRun::kDt);
    ASSERT_TRUE(faded->enabled()) << "the horn lesson";
    IngameUiManager* hud = IngameUiManager::instance.get();
    ASSERT_NE(hud, nullptr);
    ASSERT_FALSE(w->findAny("PauseButton")->activeInHierarchy());
    for (float scale : {1.0f, HelpManager::kSlowMotion}) {
        SCOPED_TRACE(scale);
        w->time().timeScale = scale;
        w->input().push({K::Back});
        w.stepFrame(LevelRun::kDt);
        EXPECT_TRUE(hud->pausePanel->activeInHierarchy()) << "paused";
        EXPECT_LT(w->time().timeScale, HelpManager::kSlowMotion);
        for (int i = 0; i < 120; ++i) w.stepFrame(LevelRun::kDt);  // the panel takes over a second to open
        w->input().push({K::Back});
        for (int i = 0; i < 90; ++i) w.stepFrame(LevelRun::kDt);
        EXPECT_FALSE(hud->pausePanel->activeInHierarchy()) << "resumed";
        EXPECT_EQ(w->time().timeScale, 1);
    }
}

}  // namespace

namespace {

// The shipped tutorial's end screens stand alone: the parking hint, the minimap with its
// caption and the radar close when the complete or failed screen opens.
TEST_F(HelpManagerTest, EndScreensCloseTheHintsAndTheRadar) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "complete" : "failed");
        twtest::resetClassWideState();
        twtest::TestWorld w;
        ASSERT_NO_FATAL_FAILURE(loadShippedTutorial(w));
        w.simulate(1, LevelRun::kDt);
        auto shown = [&](const char* n) {
            tw::GameObject* g = w->findAny(n);
            return g && g->activeInHierarchy();
        };
        HelpManager* help = HelpManager::instance.get();
        IngameUiManager* hud = IngameUiManager::instance.get();
        ASSERT_TRUE(help && hud);
        help->showTutorial("camera");
        help->showTutorial("radar");
        help->showTutorial("parking");
        ASSERT_TRUE(shown("ParkingHint") && shown("MiniMap") && shown("RadarCam"));
        hud->isGameOver = true;
        hud->startRoutine(won ? "showLevelCompleteScreen" : "showLevelFailedScreen");
        w.simulate(6, LevelRun::kDt);
        ASSERT_TRUE(shown(won ? "LevelComplete" : "LevelFailed"));
        for (const char* n : {"ParkingHint", "MiniMap", "RadarCam", "RadarFrame", "CameraHint"}) EXPECT_FALSE(shown(n)) << n;
        EXPECT_FALSE(w->findAny("Faded")->getComponent<tw::Image>()->enabled());
    }
}

}  // namespace
