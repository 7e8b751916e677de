// What a frontend reads of the game and stages in it through the session, on a real level:
// the view's sky, its shake and red edges after a hit (ViewStatus), a view by number, a wrecked hull and
// the drawbridge (LevelStaging).
#include <gtest/gtest.h>

#include <memory>

#include "controls/ThrottleControl.h"
#include "controls/mainCam.h"
#include "level/HudFeedback.h"
#include "level/IngameUiManager.h"
#include "platform/World.h"
#include "scenery/BridgeAnimation.h"
#include "session/GameSession.h"
#include "session/LevelStaging.h"
#include "session/LevelStatus.h"
#include "session/ViewStatus.h"
#include "support/LevelSession.h"

namespace {

// Each test runs level 2 in process at 60 frames a second and compares what ViewStatus,
// LevelStatus and LevelStaging report with the world's own objects. SetUp starts the session and
// plays one second before it takes the HUD manager from its static instance, which the tests then
// use to deal damage directly. The bridge flag is static too and outlives a session, so TearDown
// clears it for the next test.
class Readouts : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<GameSession>(twtest::levelOptions(dir, 2));
        ASSERT_TRUE(session->start()) << session->error();
        play(1);
        hud = IngameUiManager::instance.get();
        ASSERT_TRUE(hud);
    }
    void TearDown() override { LevelStaging::forgetBridge(); }
    void play(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses
        // none: 0.05 s gives 3.5, cut to 3 frames, and 1/60 s gives 1.
        for (int n = static_cast<int>(seconds * 60 + 0.5f); n > 0; --n) session->step(1.0f / 60);
    }
    tw::World& w() { return session->world(); }

    // Declared before the session, so it is destroyed after it: the session never outlives the
    // folder it was given.
    twtest::TempDir dir;
    std::unique_ptr<GameSession> session;
    IngameUiManager* hud = nullptr;
};

TEST_F(Readouts, TheViewShowsTheTintedSkyAndShakesOnlyBrieflyAfterAHit) {
    const mainCam* cam = nullptr;
    // Inactive cameras are passed over; if several were active, the last would be kept.
    for (const auto& o : w().objects())
        if (auto* m = o->getComponent<mainCam>(); m && o->activeInHierarchy()) cam = m;
    ASSERT_TRUE(cam && cam->_sky);
    EXPECT_EQ(ViewStatus::read(w()).sky, cam->_sky);
    EXPECT_EQ(ViewStatus::read(w()).shake.length(), 0) << "no shake without a hit";
    hud->damageControl(0.2f);
    play(0.05f);
    const tw::Vec3 shake = ViewStatus::read(w()).shake;
    EXPECT_GT(shake.length(), 0);
    // Exact equality holds because no frame is stepped between the two reads.
    EXPECT_EQ(shake.length(), HudFeedback::instance->shake().length());
    play(HudFeedback::instance->flashSeconds + 0.1f);
    EXPECT_EQ(ViewStatus::read(w()).shake.length(), 0);
}

TEST_F(Readouts, EveryLossOfHullFlashesTheScreensEdgesFromTheFrameItHappens) {
    // Full ahead from the start, Level2's ship runs into the first obstacle within a minute.
    ThrottleControl::setThrottle(w(), 1);
    float before = LevelStatus::read(w()).hull;
    int frames = 0;
    // Stops on the first frame that lowers the hull, or after 90 * 60 = 5400 frames, 90 s of play.
    // The check inside runs before each step, so the struck frame itself is left to the checks
    // below.
    for (; frames < 90 * 60 && LevelStatus::read(w()).hull >= before; ++frames) {
        ASSERT_EQ(ViewStatus::read(w()).hit, 0) << "no flash before any hit, frame " << frames;
        session->step(1.0f / 60);
    }
    ASSERT_LT(LevelStatus::read(w()).hull, before) << "the ship never struck anything";
    EXPECT_GT(ViewStatus::read(w()).hit, 0.9f) << "the struck frame flashes";
    EXPECT_GT(ViewStatus::read(w()).shake.length(), 0);
    play(0.5f);
    EXPECT_GT(ViewStatus::read(w()).hit, 0.4f) << "still plain half a second on";
    // Half a second has already passed, so a full flashSeconds more ends beyond the flash.
    play(HudFeedback::instance->flashSeconds);
    EXPECT_EQ(ViewStatus::read(w()).hit, 0);

    // A second loss flashes again, however small.
    before = LevelStatus::read(w()).hull;
    ThrottleControl::setThrottle(w(), 0);
    hud->damageControl(0.01f);
    play(1.0f / 60);
    ASSERT_LT(LevelStatus::read(w()).hull, before);
    EXPECT_GT(ViewStatus::read(w()).hit, 0.9f);
}

TEST_F(Readouts, StagingShowsEachViewWrecksTheHullAndSeesTheBridge) {
    for (int view : {2, 3, 1, 0}) {
        SCOPED_TRACE(view);
        ASSERT_TRUE(LevelStaging::showView(w(), view));
        play(0.1f);
        EXPECT_EQ(hud->camCount, view);
    }

    EXPECT_FALSE(LevelStaging::bridgeOpening());
    BridgeAnimation::is_animating = true;  // as the ship's trigger does in Level6
    EXPECT_TRUE(LevelStaging::bridgeOpening());
    LevelStaging::forgetBridge();
    EXPECT_FALSE(LevelStaging::bridgeOpening());

    ASSERT_TRUE(LevelStaging::wreckHull(w()));
    play(5);
    const LevelStatus s = LevelStatus::read(w());
    EXPECT_EQ(s.outcome, "lost");
    EXPECT_EQ(s.hull, 0);

    // The session's level is still alive here, so staging must go by the world it is given, not by
    // the static instances.
    tw::World other;
    EXPECT_FALSE(LevelStaging::wreckHull(other)) << "another world has no level";
    EXPECT_FALSE(LevelStaging::showView(other, 1));
}

}  // namespace
