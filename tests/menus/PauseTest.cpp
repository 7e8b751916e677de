// The pause panel of a level: the time scale through opening, pause and resume, the panel's
// pop-in and pop-out, a second opening, and retry and exit at normal speed.
#include "menus/Pause.h"

#include <gtest/gtest.h>

#include "level/LevelRun.h"
#include "platform/Button.h"

namespace {

using leveltest::LevelRun;

class PauseTest : public ::testing::Test {
protected:
    LevelRun run;
    float timeScale() { return run.w->time().timeScale; }
    float scaleOf(std::string_view name) { return run.any(name)->transform().localScale().x; }
    Pause* pause() { return run.any("PausePanel")->getComponent<Pause>(); }
    void press(std::string_view button) { ASSERT_TRUE(run.any(button)->getComponent<tw::Button>()->click()); }
    // Real seconds of frames, whatever the time scale.
    void realSeconds(double s) {
        for (int i = 0, n = static_cast<int>(s / LevelRun::kDt + 0.5); i < n; ++i) run.w.stepFrame();
    }
    void SetUp() override { run.start(); }
};

// The resume button has a 1 s delay and grows from 0 to 1 at speed 3: sqrt(3) / 3 s.
constexpr double kOpened = 1 + 0.5774;

TEST_F(PauseTest, PauseButtonSlowsThePanelFreezesOnceOpenAndResumeRestores) {
    press("PauseButton");
    EXPECT_FLOAT_EQ(timeScale(), 0.01f);
    ASSERT_TRUE(run.active("PausePanel"));
    // The panel opens in real time, however slow the game runs meanwhile.
    realSeconds(kOpened - 0.05);
    EXPECT_FLOAT_EQ(timeScale(), 0.01f);
    EXPECT_NEAR(scaleOf("PauseMenu"), 1, 1e-3);
    EXPECT_NEAR(scaleOf("PauseHome"), 1, 1e-3);
    EXPECT_NEAR(scaleOf("PauseRetry"), 1, 1e-3);
    realSeconds(0.1);
    EXPECT_EQ(timeScale(), 0);
    EXPECT_NEAR(scaleOf("PauseResume"), 1, 1e-3);
    // Frozen: fuel and the announcement stand still.
    const float fuel = run.hud()->fuelLevel();
    realSeconds(5);
    EXPECT_EQ(run.hud()->fuelLevel(), fuel);

    press("PauseResume");
    EXPECT_EQ(timeScale(), 1);
    EXPECT_TRUE(run.active("PausePanel"));
    run.advance(0.1 + 0.5774 + 0.05);
    EXPECT_FALSE(run.active("PausePanel"));
    for (const char* o : {"PauseMenu", "PauseHome", "PauseRetry", "PauseResume"}) EXPECT_NEAR(scaleOf(o), 0, 1e-3) << o;
    EXPECT_LT(run.hud()->fuelLevel(), fuel);
}

TEST_F(PauseTest, SecondOpeningReplaysTheWholeSequence) {
    press("PauseButton");
    realSeconds(2);
    press("PauseResume");
    run.advance(1);
    ASSERT_FALSE(run.active("PausePanel"));
    press("PauseButton");
    realSeconds(0.25);
    EXPECT_NEAR(scaleOf("PauseMenu"), 0, 1e-6);  // its 0.3 s delay again
    realSeconds(kOpened - 0.25 - 0.05);
    EXPECT_FLOAT_EQ(timeScale(), 0.01f);
    realSeconds(0.1);
    EXPECT_EQ(timeScale(), 0);
}

TEST_F(PauseTest, ResumeDuringTheOpeningDoesNotFreezeTheGameLater) {
    press("PauseButton");
    realSeconds(0.5);
    press("PauseResume");
    realSeconds(3);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(run.active("PausePanel"));
}

TEST_F(PauseTest, RetryAndExitLeaveAtNormalSpeed) {
    struct Case {
        const char* button;
        const char* scene;
    };
    const Case cases[] = {
        // button, scene after
        {"PauseRetry", "Level1"},  // the running level afresh
        {"PauseHome", "Menu"},     // exit to the main menu
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        LevelRun r;
        r.start();
        ASSERT_TRUE(r.any("PauseButton")->getComponent<tw::Button>()->click());
        for (int i = 0; i < 120; ++i) r.w.stepFrame();
        ASSERT_EQ(r.w->time().timeScale, 0);
        const double sinceLoad = r.w->time().timeSinceSceneLoad;
        ASSERT_TRUE(r.any(c.button)->getComponent<tw::Button>()->click());
        EXPECT_EQ(r.w->time().timeScale, 1);
        r.w.stepFrame();
        EXPECT_EQ(r.w->sceneName(), c.scene);
        EXPECT_LT(r.w->time().timeSinceSceneLoad, sinceLoad + 1e-9);
        EXPECT_EQ(r.w->time().timeScale, 1);
    }
}

}  // namespace
