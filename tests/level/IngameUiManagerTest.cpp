// The level's run state: the ship at the start marker, fuel drain and colour, the damage bar,
// the deciding events and their latch, the failure routine's timing and texts, the captain's
// announcements (timing, clips and subtitles by level, out-of-range levels), the HUD's
// buttons with and without a tutorial, camera views and the fades.
#include "level/IngameUiManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "LevelRun.h"
#include "level/HelpManager.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/ScrollBar.h"
#include "platform/Text.h"
#include "ship/BoatController.h"
#include "ship/Buoyancy.h"

namespace {

using leveltest::LevelRun;

// GoogleTest builds a new fixture for each test, so run starts out unstarted. Tests that walk a
// table of level-wide cases create a local LevelRun per row instead, because the stored ship, the
// hull or a time scale left by one row would otherwise leak into the next.
class IngameUiManagerTest : public ::testing::Test {
protected:
    LevelRun run;
    IngameUiManager* hud() { return run.hud(); }
    tw::Image* fuelBar() { return hud()->fuelBar; }
    tw::Image* damageBar() { return hud()->damageBar; }
    // Compares exactly, with no tolerance, so a tint partway between white and red satisfies
    // neither helper. The fuel tests therefore demand a clean switch of colour, not a blend.
    bool isRed(const tw::Color& c) { return c.r == 1 && c.g == 0 && c.b == 0 && c.a == 1; }
    bool isWhite(const tw::Color& c) { return c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1; }
    tw::Animator* popup() { return hud()->PopUpAnimator; }
    std::string subtitle() { return hud()->captainsSpeechText->text; }
};

// A tutorial stand-in that records what the HUD asks of it.
class RecordingTutorial : public HelpManager {
public:
    // Static because the world creates the tutorial from its type name and the test never holds
    // the object. The list outlives any one instance, so a test has to clear it before reading
    // what was recorded.
    static inline std::vector<std::string> calls;
    // Does not call the base version, so SkipButton and PauseBtn are the two references read from
    // the spawned description; other fields of the base class keep their initial values here.
    void fields(tw::FieldReader& f) override {
        f.field("SkipButton", SkipButton);
        f.field("PauseBtn", PauseBtn);
    }
    // The recording methods below are not marked override. This table is what ties the two names
    // to them, so a call made by name lands in the recorder; a name left out of the table could
    // not be reached that way.
    const tw::MethodTable& methods() const override {
        static const tw::MethodTable table{
            tw::method<&RecordingTutorial::showTutorial>("showTutorial"),
            tw::method<&RecordingTutorial::HideFaded>("HideFaded"),
        };
        return table;
    }
    // Puts the recorder in the place where the tutorial is looked up. Without this assignment the
    // HUD would behave as in a level without a tutorial and the list would stay empty.
    void onCreated() override { instance = this; }
    void showTutorial(std::string objectToShow) { calls.push_back("showTutorial " + objectToShow); }
    // The separating space is added even for an empty name, so dismissing without a name is
    // recorded as "HideFaded " with a trailing space. The expected strings in the tutorial test
    // rely on that.
    void HideFaded(std::string btnName) { calls.push_back("HideFaded " + btnName); }
};

TEST_F(IngameUiManagerTest, LevelStartsWithTheChosenShipAtTheMarkerUnderPlayerControl) {
    // The template number is the stored id plus one: 2 asks for Player3. The preference has to be
    // written before start(), because the ship is chosen while the level starts.
    run.prefs().setInt("TruckID", 2);
    run.start();
    tw::GameObject* ship = hud()->playerObj.get();
    ASSERT_NE(ship, nullptr) << "no ship template Player3";
    EXPECT_EQ(ship->name(), "Player3(Clone)");
    EXPECT_EQ(ship->tag(), "Player");
    tw::Vec3 p = ship->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-3);
    EXPECT_NEAR(p.z, 20, 1e-3);
    EXPECT_NEAR(ship->transform().eulerAngles().y, 90, 1e-2);
    auto* bc = ship->getComponent<BoatController>();
    ASSERT_NE(bc, nullptr);
    EXPECT_TRUE(bc->isPlayer);
    EXPECT_TRUE(bc->enabled());
    EXPECT_TRUE(ship->getComponent<Buoyancy>()->enabled());
    ASSERT_NE(bc->blastEffect, nullptr);
    EXPECT_FALSE(bc->blastEffect->activeSelf());
    // The run state the other behaviours reach.
    EXPECT_EQ(hud()->parking.get(), run.w->find("ParkHere"));
    EXPECT_EQ(hud()->arrow.get(), run.w->find("arrow"));
    EXPECT_FALSE(hud()->isGameOver);
    // start() includes one frame that already drains fuel, so the level is one frame's worth below
    // full here, not exactly 1. Tests that measure drain have to take their baseline after it.
    EXPECT_FLOAT_EQ(hud()->fuelLevel(), 1 - LevelRun::kDt * 0.005f);
}

TEST_F(IngameUiManagerTest, LevelHudTemplateWiresEveryReference) {
    run.start();
    EXPECT_FALSE(run.w->log().contains("missing object")) << "a broken reference in LevelHUD";
    IngameUiManager* h = hud();
    EXPECT_NE(h->fuelBar, nullptr);
    EXPECT_NE(h->damageBar, nullptr);
    EXPECT_FLOAT_EQ(h->hullLevel(), 1);
    ASSERT_NE(h->levelCompleteScreen, nullptr);
    EXPECT_FALSE(h->levelCompleteScreen->activeSelf());
    ASSERT_NE(h->levelFailedScreen, nullptr);
    EXPECT_FALSE(h->levelFailedScreen->activeSelf());
    ASSERT_NE(h->pausePanel, nullptr);
    EXPECT_FALSE(h->pausePanel->activeSelf());
    EXPECT_NE(h->captainsSpeechText, nullptr);
    EXPECT_NE(h->PopUpAnimator, nullptr);
    EXPECT_NE(h->MainViewScroll, nullptr);
    EXPECT_NE(h->CabinViewScroll, nullptr);
    EXPECT_NE(h->blackBG, nullptr);
    // The size is asserted fatally because the next line indexes element 0; an empty list would
    // otherwise be read out of bounds. The same holds for the three star lists further down and
    // their loop.
    ASSERT_EQ(h->UI_To_Hide.size(), 1u);
    EXPECT_EQ(h->UI_To_Hide[0], h->MainViewScroll->gameObject());
    // The pickups fly in one local frame: the icons, the bars and the tray share a parent.
    ASSERT_NE(h->star, nullptr);
    ASSERT_NE(h->fuelObj, nullptr);
    tw::GameObject* frame = h->fuelBar->gameObject()->parent();
    EXPECT_EQ(h->star->gameObject()->parent(), frame);
    EXPECT_EQ(h->fuelObj->gameObject()->parent(), frame);
    EXPECT_FALSE(h->star->enabled());
    EXPECT_FALSE(h->fuelObj->enabled());
    ASSERT_EQ(h->starTray.size(), 3u);
    ASSERT_EQ(h->starflash.size(), 3u);
    ASSERT_EQ(h->starObj.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(h->starTray[i], nullptr);
        EXPECT_EQ(h->starTray[i]->parent(), frame);
        ASSERT_NE(h->starflash[i], nullptr);
        EXPECT_FALSE(h->starflash[i]->enabled());
        ASSERT_NE(h->starObj[i], nullptr);
        EXPECT_FALSE(h->starObj[i]->activeSelf());
    }
}

TEST_F(IngameUiManagerTest, StoredShipIdsWithoutATemplateLeaveTheLevelShiplessButRunning) {
    struct Case {
        int truckId;
        const char* templ;  // the name asked for
    };
    const Case cases[] = {
        // truckId, template asked for
        {99, "Player100"},              // beyond the five ships
        {INT_MAX, "Player2147483648"},  // no overflow into "Player-2147483648"
        {-1, "Player0"},                // below the first ship
    };
    // The number asked for is the id plus one, so -1 gives Player0 and 99 gives Player100. For
    // INT_MAX the sum does not fit an int: it has to be formed in a wider type to read 2147483648.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.truckId);
        LevelRun r;
        r.prefs().setInt("TruckID", c.truckId);
        r.start();
        EXPECT_EQ(r.hud()->playerObj.get(), nullptr);
        EXPECT_TRUE(r.w->log().contains(std::string("template not found: ") + c.templ));
        r.advance(1);
        EXPECT_LT(r.hud()->fuelLevel(), 1);
    }
}

TEST_F(IngameUiManagerTest, FuelBarTurnsRedBelowThreeTenths) {
    struct Case {
        float drainSeconds;  // one frame of this many seconds after a full tank
        bool red;
    };
    const Case cases[] = {
        // drainSeconds, red
        {139.0f, false},  // just above the threshold
        {140.0f, false},  // exactly 0.3 is still white
        {140.2f, true},   // just below
        {199.0f, true},   // nearly empty, not yet lost
    };
    run.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drainSeconds);
        // Refilling before the long frame makes each row independent of the one before. A single
        // frame covers the whole span, so no rounding builds up: 140 s leaves 1 - 140 * 0.005 =
        // 0.3, still white, while 140.2 s leaves 0.299 and turns red.
        hud()->Refueling();
        run.w.stepFrame(c.drainSeconds);
        EXPECT_FLOAT_EQ(fuelBar()->fillAmount(), 1 - c.drainSeconds * 0.005f);
        EXPECT_TRUE(c.red ? isRed(fuelBar()->color) : isWhite(fuelBar()->color));
        EXPECT_FALSE(hud()->isGameOver);
    }
}

TEST_F(IngameUiManagerTest, FullTankRunsOutAt200SecondsAndTheFailedScreenFollows) {
    run.start();
    run.advanceTo(139.9);
    EXPECT_TRUE(isWhite(fuelBar()->color));
    run.advanceTo(140.1);
    EXPECT_TRUE(isRed(fuelBar()->color));
    run.advanceTo(199.8);
    EXPECT_FALSE(hud()->isGameOver);
    while (!hud()->isGameOver && run.now() < 200.2) run.w.stepFrame();
    ASSERT_TRUE(hud()->isGameOver);
    EXPECT_NEAR(run.now(), 200, 0.05);
    EXPECT_TRUE(hud()->fuelOver());
    EXPECT_FLOAT_EQ(fuelBar()->fillAmount(), 0);
    // The later checks are measured from this moment rather than from 200 s, since the loss falls
    // on a frame boundary near it. They bracket two delays: the text and camera change after 1.5
    // s, the failed screen after 3.5 s.
    const double lost = run.now();
    // Fuel no longer drains once the level is decided.
    const float fuelAtLoss = hud()->fuelLevel();
    run.advanceTo(lost + 1.45);
    EXPECT_EQ(hud()->levelFailText, "");
    run.advanceTo(lost + 1.55);
    EXPECT_EQ(hud()->levelFailText, "Your Ship Fuel is Over!!");
    EXPECT_EQ(hud()->camCount, 3);
    run.advanceTo(lost + 3.45);
    EXPECT_FALSE(run.active("LevelFailed"));
    run.advanceTo(lost + 3.55);
    EXPECT_TRUE(run.active("LevelFailed"));
    EXPECT_EQ(run.any("FailReason")->getComponent<tw::Text>()->text, "Your Ship Fuel is Over!!");
    EXPECT_EQ(hud()->fuelLevel(), fuelAtLoss);
    // Out of fuel, the ship keeps its power and stays afloat.
    if (tw::GameObject* ship = hud()->playerObj.get()) {
        EXPECT_TRUE(ship->getComponent<BoatController>()->enabled());
        EXPECT_FALSE(ship->getComponent<BoatController>()->blastEffect->activeSelf());
    }
}

TEST_F(IngameUiManagerTest, RefuelAt150SecondsGivesAnother200Seconds) {
    run.start();
    run.advanceTo(150);
    EXPECT_TRUE(isRed(fuelBar()->color));
    // Refuelling fills the tank rather than adding a fixed amount. At 150 s the level is 1 - 0.75
    // = 0.25, hence red; a full tank from there lasts until 150 + 200 = 350 s, which the two last
    // checks bracket.
    hud()->Refueling();
    run.w.stepFrame();
    EXPECT_TRUE(isWhite(fuelBar()->color));
    run.advanceTo(349.8);
    EXPECT_FALSE(hud()->isGameOver);
    run.advanceTo(350.2);
    EXPECT_TRUE(hud()->isGameOver);
}

TEST_F(IngameUiManagerTest, FuelDrainsWithGameTime) {
    struct Case {
        float timeScale;
        float drained;  // after 10 real seconds
    };
    const Case cases[] = {
        // timeScale, drained
        {1.0f, 0.05f},     // normal play: 0.005 per second
        {0.1f, 0.005f},    // the tutorial's slow motion
        {0.01f, 0.0005f},  // after the pause button
        {0.0f, 0.0f},      // pause panel open
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        LevelRun r;
        r.start();
        // Sampled after start(), whose first frame runs at normal speed; counting from 1 would add
        // that frame's drain to the rows with a slower clock.
        const float before = r.hud()->fuelLevel();
        r.w->time().timeScale = c.timeScale;
        // Counts frames instead of waiting for a game time, which would never arrive at time scale
        // 0. 600 frames are 10 real seconds, so at scale 0.1 the drain is 10 * 0.1 * 0.005 =
        // 0.005.
        for (int i = 0; i < 600; ++i) r.w.stepFrame();
        EXPECT_NEAR(before - r.hud()->fuelLevel(), c.drained, 1e-5);
    }
}

TEST_F(IngameUiManagerTest, HitsLowerTheHullAndAnEmptyHullDecidesTheNextFrame) {
    struct Case {
        const char* what;
        std::vector<float> hits;
        float left;
        bool lost;
    };
    const Case cases[] = {
        // what (why the row exists), hits, hull left, lost
        {"ship then small craft", {0.6f, 0.4f}, 0, true},
        {"any other obstacle", {1.0f}, 0, true},
        {"two buoys and the parking border", {0.2f, 0.2f, 0.3f}, 0.3f, false},
        {"five buoys (float sums of tenths)", {0.2f, 0.2f, 0.2f, 0.2f, 0.2f}, 0, true},
        {"buoy, small craft, small craft", {0.4f, 0.2f, 0.4f}, 0, true},
        {"more than the hull holds stops at 0", {0.6f, 0.6f, 1.0f}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelRun r;
        r.start();
        // All hits land between two frames, so the order and the sum are tested without a decision
        // in between. Tenths are not exact in float, so five hits of 0.2 need not add up to
        // exactly 1; the level must still count as lost.
        for (float h : c.hits) r.hud()->damageControl(h);
        EXPECT_NEAR(r.hud()->hullLevel(), c.left, 1e-6);
        EXPECT_FALSE(r.hud()->isGameOver);  // the frame decides, not the hit
        r.w.stepFrame();
        EXPECT_EQ(r.hud()->isGameOver, c.lost);
        // Tells the two ways of losing apart: isGameOver is set by both, and fuelOver() is what
        // separates an empty tank from a wrecked hull.
        EXPECT_FALSE(r.hud()->fuelOver());
    }
}

TEST_F(IngameUiManagerTest, WreckedHullBlowsTheEngineAfterOneAndAHalfSeconds) {
    run.start();
    tw::GameObject* ship = hud()->playerObj.get();
    ASSERT_NE(ship, nullptr);
    auto* bc = ship->getComponent<BoatController>();
    hud()->damageControl(0.6f);
    hud()->damageControl(0.4f);
    run.w.stepFrame();
    ASSERT_TRUE(hud()->isGameOver);
    const double lost = run.now();
    run.advanceTo(lost + 1.45);
    // The level is already decided here, yet the ship keeps its power until the failure routine
    // reaches 1.5 s. Code that reads isGameOver must not take it to mean that the engine has
    // stopped.
    EXPECT_TRUE(bc->enabled());
    run.advanceTo(lost + 1.55);
    EXPECT_FALSE(bc->enabled());
    EXPECT_FALSE(ship->getComponent<Buoyancy>()->enabled());
    // Checks the hierarchy and not just the object's own flag, because an effect switched on under
    // an inactive parent would not be seen.
    EXPECT_TRUE(bc->blastEffect->activeInHierarchy());
    EXPECT_EQ(hud()->levelFailText, "Engine Burst, Leave the Ship now!!");
    EXPECT_EQ(hud()->camCount, 3);
    run.advanceTo(lost + 3.55);
    EXPECT_TRUE(run.active("LevelFailed"));
    EXPECT_EQ(run.any("FailReason")->getComponent<tw::Text>()->text, "Engine Burst, Leave the Ship now!!");
}

TEST_F(IngameUiManagerTest, OnlyTheFirstDecidingEventCounts) {
    run.start();
    run.park();
    run.advance(1);
    // Empties the hull one second after parking. Had the failure routine started, its screen would
    // open 3.5 s later, at 4.5 s after parking; the run goes on to 6 s, long enough to catch that
    // as well as the complete screen due at 3 s.
    hud()->damageControl(1);
    run.advance(5);
    EXPECT_TRUE(run.active("LevelComplete"));
    EXPECT_FALSE(run.active("LevelFailed"));
    EXPECT_EQ(hud()->levelFailText, "");
    // Fuel and hull running out in the same frame: lost by fuel, the engine stays whole.
    LevelRun both;
    both.start();
    both.hud()->damageControl(1);
    // One frame of 200 s uses 200 * 0.005 = 1, the whole tank, while the hull is already empty.
    // Both conditions thus hold in the same frame, and the order in which they are tested decides
    // the reason shown.
    both.w.stepFrame(200);
    EXPECT_TRUE(both.hud()->fuelOver());
    both.advance(4);
    EXPECT_EQ(both.hud()->levelFailText, "Your Ship Fuel is Over!!");
    if (tw::GameObject* ship = both.hud()->playerObj.get()) {
        EXPECT_TRUE(ship->getComponent<BoatController>()->enabled());
    }
}

TEST_F(IngameUiManagerTest, CompleteScreenOpensThreeSecondsAfterParking) {
    run.start();
    run.park();
    const double parked = run.now();
    run.advanceTo(parked + 2.95);
    EXPECT_FALSE(run.active("LevelComplete"));
    run.advanceTo(parked + 3.05);
    EXPECT_TRUE(run.active("LevelComplete"));
}

TEST_F(IngameUiManagerTest, StartAnnouncementFollowsItsTimeline) {
    run.load(2);
    // Subtitles are indexed by level minus one, so level 2 reads entry 1. The lines are replaced
    // between loading and the first frame, before the announcement can start with the stock ones.
    run.gm()->captainVoiceText[1].captainsVoiceText = {"one", "two", "three"};
    run.w.stepFrame();
    const double t0 = run.now();
    // This is the T of the timeline below. Set after the first frame, it still takes effect
    // because the beep comes 1 s in and the wait of T follows it: with T = 5 the box slides in at
    // 1 + 5 = 6 s.
    hud()->captainVoiceTiming = 5;
    tw::AudioSource* voice = SoundManager::instance->captainsVoice;
    struct Seen {
        // -1 means not seen yet. The "< 0" guards in the loop keep the first sighting of each
        // event, and one that never happens stays at -1, which fails its comparison with the
        // expected time.
        double beep = -1, down = -1, voice = -1, one = -1, two = -1, three = -1, up = -1;
    } seen;
    while (run.now() < t0 + 21) {
        run.w.stepFrame();
        const double t = run.now() - t0;
        if (seen.beep < 0 && run.played("radio_beep") > 0) seen.beep = t;
        const auto& trig = popup()->triggersReceived();
        if (seen.down < 0 && !trig.empty() && trig[0] == "down") seen.down = t;
        if (seen.voice < 0 && voice->isPlaying()) seen.voice = t;
        if (seen.one < 0 && subtitle() == "one") seen.one = t;
        if (seen.two < 0 && subtitle() == "two") seen.two = t;
        if (seen.three < 0 && subtitle() == "three") seen.three = t;
        if (seen.up < 0 && trig.size() > 1 && trig[1] == "up") seen.up = t;
    }
    // Events are noticed at frame ends, so the expected times get a slack of two and a half
    // frames, about 0.04 s.
    const double frame = 2.5 * LevelRun::kDt;
    EXPECT_NEAR(seen.beep, 1, frame);
    EXPECT_NEAR(seen.down, 6, frame);    // 1 + T
    EXPECT_NEAR(seen.voice, 7, frame);   // 2 + T
    EXPECT_NEAR(seen.one, 6, frame);     // the box slides in with its first line, never empty
    EXPECT_NEAR(seen.two, 11, frame);
    EXPECT_NEAR(seen.three, 15, frame);
    // With T = 5 and n = 3 lines this is 2 + 5 + 12 = 19 s. The first line is up for 5 s, from 6
    // to 11, as it appears a second before the voice; the later ones get 4 s each.
    EXPECT_NEAR(seen.up, 19, frame);     // 2 + T + 4n
    EXPECT_EQ(subtitle(), "");
    // Level 2 speaks entry 1 of the clip list.
    ASSERT_NE(voice->clip, nullptr);
    EXPECT_EQ(voice->clip, SoundManager::instance->captainsVoiceClips[1]);
    EXPECT_EQ(popup()->state(), "hidden");
}

// The sound manager outlives the level; what the level started must not.
TEST_F(IngameUiManagerTest, LeavingTheLevelStopsItsMusicSeaAndVoicesAndTheMenuMusicPlaysAlone) {
    run.start(2);
    run.advance(8);  // the captain is speaking, the sea ambience sounds
    SoundManager* sm = SoundManager::instance.get();
    ASSERT_TRUE(sm->ingameBgSound->isPlaying());
    ASSERT_TRUE(sm->captainsVoice->isPlaying());
    ASSERT_GT(run.played(sm->SeaSound->clip->name), 0);
    // Forgets everything sounded so far, so the Stop events collected below can come only from the
    // scene change onwards. It has to follow the count of sea plays above, which reads the same
    // record.
    run.w->audio().clearEvents();
    run.w->loadScene("Menu");
    run.w.stepFrame();
    sm->PlayOneShot(SoundManager::BG);  // as the menu does
    EXPECT_FALSE(sm->ingameBgSound->isPlaying());
    EXPECT_FALSE(sm->captainsVoice->isPlaying());
    EXPECT_TRUE(sm->BgSound->isPlaying());
    std::vector<std::string> stopped;
    for (const tw::AudioEvent& e : run.w->audio().events())
        if (e.kind == tw::AudioEvent::Kind::Stop) stopped.push_back(e.object);
    for (const char* src : {"ingameBgSound", "SeaSound", "captainsVoice"})
        EXPECT_NE(std::find(stopped.begin(), stopped.end(), src), stopped.end()) << src;
}

TEST_F(IngameUiManagerTest, ArrivalAnnouncementHasNoBeepAndItsOwnLinesAndClip) {
    run.load(1);
    run.gm()->captainVoiceText[0].captainsArrivalVoiceText = {"berth ahead"};
    run.w.stepFrame();
    // With no extra wait the start announcement ends at 2 + 4n seconds, so the 25 s below are
    // enough for up to five lines. It must be over first, or its subtitles and triggers would mix
    // with those of the arrival.
    hud()->captainVoiceTiming = 0;
    run.advance(25);  // the start announcement is over
    // The start announcement has already beeped and moved the popup, so the arrival is judged by
    // the difference: no further beep and exactly two more triggers. One line is gone after 2 + 4
    // * 1 = 6 s.
    const int beeps = run.played("radio_beep");
    const size_t triggers = popup()->triggersReceived().size();
    hud()->startRoutine("playCaptainsArrivalVoice", 0);
    const double t0 = run.now();
    run.advanceTo(t0 + 2.1);
    EXPECT_EQ(subtitle(), "berth ahead");
    EXPECT_EQ(SoundManager::instance->captainsVoice->clip, SoundManager::instance->captainsArrivalVoiceClips[0]);
    run.advanceTo(t0 + 6.1);
    EXPECT_EQ(subtitle(), "");
    EXPECT_EQ(run.played("radio_beep"), beeps);
    ASSERT_EQ(popup()->triggersReceived().size(), triggers + 2);
    EXPECT_EQ(popup()->triggersReceived()[triggers], "down");
    EXPECT_EQ(popup()->triggersReceived()[triggers + 1], "up");
}

TEST_F(IngameUiManagerTest, LevelsWithoutSubtitlesOrClipsLeaveThePopupInView) {
    struct Case {
        const char* what;
        int level;
        bool dropClips;   // clear the sound manager's clip lists
        bool emptyLines;  // the level's entry has no lines
        bool noGameState;
    };
    const Case cases[] = {
        // what (why the row exists), level, dropClips, emptyLines, noGameState
        {"level beyond the subtitle and clip lists", 20, false, false, false},
        {"level number 0 (index -1)", 0, false, false, false},
        {"entry without lines", 1, false, true, false},
        {"no clips at all", 1, true, false, false},
        {"no game state", 1, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelRun r;
        // The level number and the scene are given separately, so numbers 20 and 0, which have no
        // scene of their own here, can run in Level1. The lists and the game state are then
        // altered before the first frame.
        r.load(c.level, "Level1");
        if (c.dropClips) SoundManager::instance->captainsVoiceClips.clear();
        if (c.emptyLines) r.gm()->captainVoiceText[0].captainsVoiceText.clear();
        if (c.noGameState) r.w->destroy(r.gm()->gameObject());
        r.w.stepFrame();
        r.hud()->captainVoiceTiming = 1;
        r.advance(30);
        EXPECT_EQ(r.played("radio_beep"), 1);
        const auto& trig = r.hud()->PopUpAnimator->triggersReceived();
        // Subtitles and voice fail independently. The popup goes up again when there were lines to
        // show, and these come from the game state; the clip comes from the sound manager, so
        // losing the game state still leaves level 1 voiced.
        const bool hasLines = !c.emptyLines && !c.noGameState && c.level == 1;
        ASSERT_FALSE(trig.empty());
        EXPECT_EQ(trig.back(), hasLines ? "up" : "down");
        const bool voiced = !c.dropClips && c.level == 1;
        EXPECT_EQ(SoundManager::instance->captainsVoice->clip != nullptr, voiced);
    }
}

TEST_F(IngameUiManagerTest, AnnouncementRunsWithoutASoundManager) {
    run.load(1);
    run.w->destroy(SoundManager::instance->gameObject());
    run.w.stepFrame();
    run.w.stepFrame();
    // Confirms that the instance reference has emptied after the object was destroyed; otherwise
    // the rest would pass without testing a level that has no sound manager.
    ASSERT_FALSE(SoundManager::instance);
    run.advance(30);
    EXPECT_EQ(hud()->PopUpAnimator->triggersReceived().back(), "up");
}

TEST_F(IngameUiManagerTest, TutorialHearsTheHornStepAndTheHudButtons) {
    // The type has to be registered before the spawn below, which names it as text. The spawn in
    // turn comes before the first frame, so the tutorial is present when the level begins.
    run.w->types().add<RecordingTutorial>("RecordingTutorial");
    RecordingTutorial::calls.clear();
    run.load(1);
    run.w.spawn(R"({"name": "Tutorial", "components": [{"type": "RecordingTutorial", "SkipButton": "@Skip",
                     "PauseBtn": "@PauseHelp"}], "children": [{"name": "Skip"}, {"name": "PauseHelp"}]})");
    run.w.stepFrame();
    hud()->captainVoiceTiming = 0;
    run.advance(20);
    ASSERT_EQ(RecordingTutorial::calls, std::vector<std::string>{"showTutorial horn"});
    EXPECT_FALSE(run.active("Skip"));

    struct Case {
        const char* button;
        const char* call;  // what the tutorial hears
        int horns;         // horn sounds so far
    };
    const Case cases[] = {
        // button, call heard, horns so far
        {"hornBtn", "showTutorial throttle", 1},  // the next lesson, and the horn as always
        {"steer", "HideFaded ", 1},               // dismisses the steering hint
        {"stopBtn", "HideFaded stop", 1},         // dismisses the stop lesson by name
        {"pNEXT", "HideFaded ", 1},               // the pause lesson: also time scale 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        RecordingTutorial::calls.clear();
        // Set again for every row, so a button that touches the clock shows up at once. The horn
        // count is not reset: the first row sounds it and the later rows expect it to stay at 1,
        // so the rows depend on their order.
        run.w->time().timeScale = 0.01f;
        hud()->OnButtonClick(c.button);
        EXPECT_EQ(RecordingTutorial::calls, std::vector<std::string>{c.call});
        EXPECT_EQ(run.played("ship_horn"), c.horns);
        EXPECT_EQ(run.w->time().timeScale, std::string(c.button) == "pNEXT" ? 1.0f : 0.01f);
    }
    EXPECT_FALSE(run.active("PauseHelp"));
}

TEST_F(IngameUiManagerTest, HudButtonsOutsideTheTutorial) {
    struct Case {
        const char* button;
        float timeScale;    // after the press, from 0.01
        const char* scene;  // loaded by the end of the frame
        int horns;
    };
    const Case cases[] = {
        // button, time scale after, scene after, horns
        {"pRETRY", 1, "Level4", 0},       // restarts the running level at normal speed
        {"pHOME", 1, "Menu", 0},          // leaves at normal speed
        {"pCLOSE", 1, "Level4", 0},       // resumes
        {"pNEXT", 1, "Level4", 0},        // only the time scale
        {"hornBtn", 0.01f, "Level4", 1},  // only the horn
        {"steer", 0.01f, "Level4", 0},    // tutorial only
        {"stopBtn", 0.01f, "Level4", 0},  // tutorial only
        {"PRETRY", 0.01f, "Level4", 0},   // names are exact
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        LevelRun r;
        r.start(4);
        r.w->time().timeScale = 0.01f;
        // Pressing pRETRY loads the scene that is already running, so the scene name cannot prove
        // a restart. The time since loading can: it is smaller after the press than before it.
        const double t = r.w->time().timeSinceSceneLoad;
        r.hud()->OnButtonClick(c.button);
        // Checked before the next frame because the time scale changes at the press itself, while
        // the scene is replaced only as the frame runs.
        EXPECT_EQ(r.w->time().timeScale, c.timeScale);
        r.w.stepFrame();
        EXPECT_EQ(r.w->sceneName(), c.scene);
        EXPECT_EQ(r.played("ship_horn"), c.horns);
        if (std::string(c.button) == "pRETRY") {
            EXPECT_LT(r.w->time().timeSinceSceneLoad, t);  // a fresh level
        }
    }
}

TEST_F(IngameUiManagerTest, PauseButtonSlowsTheGameAndOpensThePanel) {
    run.start();
    EXPECT_FALSE(run.active("PausePanel"));
    // Goes through the button component instead of calling the HUD directly, so the click wiring
    // in the level's template is covered too. No frame runs in between: the slowdown, the panel
    // and the click sound all belong to the press.
    run.any("PauseButton")->getComponent<tw::Button>()->click();
    EXPECT_FLOAT_EQ(run.w->time().timeScale, 0.01f);
    EXPECT_TRUE(run.active("PausePanel"));
    EXPECT_EQ(run.played("button_click"), 1);
}

TEST_F(IngameUiManagerTest, CameraButtonCyclesTheFourViews) {
    run.start();
    // The fifth press is there for the wrap: after 3 comes 0, and counting must then go on to 1
    // rather than stick.
    const int expected[] = {1, 2, 3, 0, 1};
    for (int view : expected) {
        hud()->SwitchCamCount();
        EXPECT_EQ(hud()->camCount, view);
    }
}

TEST_F(IngameUiManagerTest, LevelOpensFromBlackAndEyesBlinkDarkensAndClears) {
    run.start();
    // Looks the colour up afresh at each call, because the fade changes it from frame to frame.
    auto alpha = [&] { return hud()->blackBG->getComponent<tw::Image>()->color.a; };
    EXPECT_FLOAT_EQ(alpha(), 1);
    run.advanceTo(0.95);
    EXPECT_FLOAT_EQ(alpha(), 1);
    run.advanceTo(3.1);
    EXPECT_FLOAT_EQ(alpha(), 0);

    // The blink is timed from this call: still clear for 1 s, darkening until 3 s, black until 4 s
    // and clear again by 6 s. The checks sit 0.05 to 0.1 s either side of those turning points.
    hud()->screenEyesBlinkEffect();
    const double t = run.now();
    run.advanceTo(t + 0.95);
    EXPECT_FLOAT_EQ(alpha(), 0);
    run.advanceTo(t + 2);
    // A check inside the darkening, so an overlay that stayed clear and jumped to black at the end
    // would fail here.
    EXPECT_GT(alpha(), 0.5f);
    run.advanceTo(t + 3.05);
    EXPECT_FLOAT_EQ(alpha(), 1);
    run.advanceTo(t + 3.95);
    EXPECT_FLOAT_EQ(alpha(), 1);  // black for a second
    run.advanceTo(t + 6.1);
    EXPECT_FLOAT_EQ(alpha(), 0);
}

}  // namespace
