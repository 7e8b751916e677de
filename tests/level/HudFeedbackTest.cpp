// The HUD's answers to the player in a real level run headless: the knots readout follows the
// ship, a hit flashes the hull bar and shakes the view for a moment, and the low-fuel warning
// comes on with the red fuel bar and blinks.
#include "level/HudFeedback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "controls/ThrottleControl.h"
#include "level/IngameUiManager.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Rigidbody.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "session/GameSession.h"
#include "support/LevelSession.h"

namespace {

// Runs a whole level through GameSession and reads the HUD objects directly, so each test starts
// with one second of level time already spent in SetUp.
class HudFeedbackRun : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so the tests use fb and hud without
    // checking them again.
    void SetUp() override {
        runner = std::make_unique<GameSession>(twtest::levelOptions(dir, 2));
        ASSERT_TRUE(runner->start()) << runner->error();
        play(1);
        fb = HudFeedback::instance.get();
        hud = IngameUiManager::instance.get();
        ASSERT_TRUE(fb && hud) << "the level's HUD carries its feedback";
    }
    void play(float seconds) {
        // Rounds to whole steps at 60 a second: 0.05 s gives 3 steps and 1/60 s gives 1, while
        // anything under half a step runs none.
        for (int n = static_cast<int>(seconds * 60 + 0.5f); n > 0; --n) runner->step();
    }
    tw::World& w() { return runner->world(); }

    // Declared before runner so that it is destroyed after it: the directory outlives the session
    // that was given it.
    twtest::TempDir dir;
    std::unique_ptr<GameSession> runner;
    HudFeedback* fb = nullptr;
    IngameUiManager* hud = nullptr;
};

TEST_F(HudFeedbackRun, KnotsReadoutFollowsTheShip) {
    EXPECT_EQ(fb->speedText->text, "0 kn") << "at rest on the start marker";
    ThrottleControl::setThrottle(w(), 1);
    play(8);
    const tw::Vec3 v = hud->playerObj->getComponent<tw::Rigidbody>()->velocity();
    // Vertical speed is left out, so rising or sinking does not count as headway.
    const float knots = std::sqrt(v.x * v.x + v.z * v.z) * HudFeedback::kKnotsPerMetreSecond;
    ASSERT_GT(knots, 5) << "full ahead for 8 s gets her going";
    const std::string& t = fb->speedText->text;
    // Stops here on a short text, because size() - 3 would wrap round below three characters and
    // substr would throw.
    ASSERT_GE(t.size(), 4u);
    EXPECT_EQ(t.substr(t.size() - 3), " kn");
    EXPECT_NEAR(std::stof(t), knots, 1.0f);
}

TEST_F(HudFeedbackRun, AHitFlashesTheHullBarAndShakesTheViewBriefly) {
    const tw::Color calm = fb->hullBar->color;
    EXPECT_EQ(fb->hitFlash(), 0);
    EXPECT_EQ(fb->shake().length(), 0) << "no shake without a hit";
    hud->damageControl(0.2f);
    play(0.05f);
    EXPECT_GT(fb->hitFlash(), 0.8f);
    EXPECT_GT(fb->shake().length(), 0);
    EXPECT_LT(fb->shake().length(), 0.5f) << "a little shake, not a jolt";
    bool flashed = false;
    // Looks at 12 successive frames, since a single sample could fall on a moment when the bar has
    // its calm colour.
    for (int i = 0; i < 12; ++i, play(1.0f / 60))
        flashed |= fb->hullBar->color.r != calm.r || fb->hullBar->color.g != calm.g;
    EXPECT_TRUE(flashed) << "the hull bar changes colour while it flashes";
    // About 0.25 s of the flash has already run, so a full flashSeconds more is certain to pass
    // its end.
    play(fb->flashSeconds + 0.1f);
    EXPECT_EQ(fb->hitFlash(), 0);
    EXPECT_EQ(fb->shake().length(), 0);
    EXPECT_EQ(fb->hullBar->color.r, calm.r) << "back to its own colour";
    EXPECT_EQ(fb->hullBar->color.g, calm.g);
}

TEST_F(HudFeedbackRun, LowFuelWarningComesOnBeforeTheTankRunsDryAndBlinks) {
    // The tank drains 0.005 a second: 0.3 is left after 140 s.
    play(130);
    // With SetUp's second, 131 s have gone: 1 - 131 * 0.005 = 0.345. After 15 s more it is 0.27,
    // just under the threshold.
    EXPECT_GT(hud->fuelLevel(), 0.3f);
    EXPECT_FALSE(fb->lowFuelWarning->activeSelf());
    play(15);
    ASSERT_LT(hud->fuelLevel(), 0.3f);
    ASSERT_GT(hud->fuelLevel(), 0);
    EXPECT_TRUE(fb->lowFuelWarning->activeSelf());
    // Start at the opposite ends so that the first alpha sampled replaces both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 40; ++i, play(1.0f / 60)) {
        const float a = fb->lowFuelWarning->getComponent<tw::Text>()->color.a;
        lo = std::min(lo, a), hi = std::max(hi, a);
    }
    EXPECT_GT(hi - lo, 0.5f) << "it blinks";
    EXPECT_GT(lo, 0.05f) << "and never quite goes away";
}

}  // namespace
