// The level-failed screen: the reason shown, the throttle stopped, the panel and buttons
// growing in, the sound, the advertisement after 1 s, the buttons, and no progress stored.
#include "level/LevelFailScript.h"

#include <gtest/gtest.h>

#include <string>

#include "LevelRun.h"
#include "controls/ThrottleControl.h"
#include "platform/Ads.h"
#include "platform/ScrollBar.h"
#include "platform/Text.h"

namespace {

using leveltest::LevelRun;

class LevelFailScriptTest : public ::testing::Test {
protected:
    LevelRun run;
    double opened = 0;
    LevelFailScript* screen() { return run.any("LevelFailed")->getComponent<LevelFailScript>(); }
    float scaleOf(std::string_view name) { return run.any(name)->transform().localScale().x; }
    // Loses by a wrecked hull and runs to the frame the failed screen opens.
    void wreckAndWait() {
        run.hud()->damageControl(1);
        while (!run.active("LevelFailed") && run.now() < 30) run.w.stepFrame();
        ASSERT_TRUE(run.active("LevelFailed"));
        opened = run.now();
    }
};

TEST_F(LevelFailScriptTest, OpeningStopsTheThrottleShowsTheReasonAndGrowsThePanel) {
    run.start();
    run.prefs().setInt("TotalCoins", 400);
    run.prefs().setInt("TotalLevelUnlocked", 2);
    run.hud()->coins = 200;
    ThrottleControl::setThrottle(run.w.world(), 1);
    ASSERT_FLOAT_EQ(run.w->input().getAxis("Vertical"), 1);
    const double lostAt = run.now();
    wreckAndWait();
    EXPECT_NEAR(opened - lostAt, 3.5, 0.05);
    EXPECT_EQ(run.any("FailReason")->getComponent<tw::Text>()->text, "Engine Burst, Leave the Ship now!!");
    EXPECT_FLOAT_EQ(run.w->input().getAxis("Vertical"), 0);
    EXPECT_FLOAT_EQ(run.hud()->MainViewScroll->value(), 0.5f);
    EXPECT_FLOAT_EQ(run.hud()->CabinViewScroll->value(), 0.5f);
    EXPECT_EQ(run.played("level_fail"), 1);

    struct Step {
        double at;                // seconds after the opening
        float panel, retry, home;  // scale: 0 before its delay, 1 once grown (0.12 s at speed 15), -1 growing
        int ads;
    };
    const Step steps[] = {
        // at, panel, retry, home, ads
        {0.25, 0, 0, 0, 0},   // nothing has started
        {0.45, 1, 0, 0, 0},  // panel: 0.3 s delay
        {0.58, 1, -1, 0, 0},  // retry: 0.5 s
        {0.75, 1, 1, 1, 0},   // home: 0.6 s
        {0.95, 1, 1, 1, 0},   // all grown, no advertisement yet
        {1.05, 1, 1, 1, 1},   // the advertisement at 1 s
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        run.advanceTo(opened + s.at);
        for (auto [name, want] : {std::pair{"FailPanel", s.panel}, {"FailRetry", s.retry}, {"FailHome", s.home}})
            if (want >= 0) {
                EXPECT_NEAR(scaleOf(name), want, 1e-3) << name;
            }
        EXPECT_EQ(run.w->ads().count(tw::Ads::Kind::Show, "rewardedVideo"), s.ads);
    }
    // A lost run stores nothing.
    run.advance(5);
    EXPECT_EQ(run.prefs().getInt("TotalCoins"), 400);
    EXPECT_EQ(run.prefs().getInt("TotalLevelUnlocked"), 2);
}

TEST_F(LevelFailScriptTest, ButtonsLeaveForTheirScenesAndLeaveTheTimeScale) {
    struct Case {
        const char* button;
        const char* scene;
    };
    const Case cases[] = {
        // button, scene after
        {"HOME", "Menu"},           // the main menu
        {"RETRY", "Level3"},        // the same level afresh
        {"NEXT", "ShipSelection"},  // the ship shop, not another level
        {"Home", "Level3"},         // names are exact: nothing happens
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        LevelRun r;
        r.start(3);
        r.hud()->damageControl(1);
        r.advance(4);
        auto* s = r.any("LevelFailed")->getComponent<LevelFailScript>();
        r.w->time().timeScale = 0.5f;
        const double sinceLoad = r.w->time().timeSinceSceneLoad;
        s->OnButtonClick(c.button);
        r.w.stepFrame();
        EXPECT_EQ(r.w->sceneName(), c.scene);
        EXPECT_EQ(r.w->time().timeScale, 0.5f);
        EXPECT_EQ(LevelSelectionScript::levelIndexNo, 3);
        if (std::string(c.button) == "RETRY") {
            EXPECT_LT(r.w->time().timeSinceSceneLoad, sinceLoad);
        }
    }
}

TEST_F(LevelFailScriptTest, ReasonCanBeSetByABinding) {
    run.start();
    wreckAndWait();
    run.w.stepFrame();  // registers before its first frame
    EXPECT_EQ(LevelFailScript::instance.get(), screen());
    screen()->showLevelfailedText("Out of luck");
    EXPECT_EQ(run.any("FailReason")->getComponent<tw::Text>()->text, "Out of luck");
    screen()->call("showLevelfailedText");  // no argument: empty
    EXPECT_EQ(run.any("FailReason")->getComponent<tw::Text>()->text, "");
}

}  // namespace
