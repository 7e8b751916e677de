// The level-complete screen: stars by coins, the timeline from the screen's opening to its
// buttons, the coins credited once and exactly (saturating at the 32-bit limit), the unlock
// rule, the buttons and the advertisement.
#include "level/levelCompleteScript.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "LevelRun.h"
#include "controls/ThrottleControl.h"
#include "platform/Ads.h"
#include "platform/AdsInterstitial.h"
#include "platform/ScrollBar.h"
#include "platform/Text.h"

namespace {

using leveltest::LevelRun;

int activeStars(LevelRun& r) {
    int n = 0;
    for (const char* s : {"CompleteStar1", "CompleteStar2", "CompleteStar3"}) n += r.active(s) ? 1 : 0;
    return n;
}

std::string textOf(LevelRun& r, std::string_view name) { return r.any(name)->getComponent<tw::Text>()->text; }

float scaleOf(LevelRun& r, std::string_view name) { return r.any(name)->transform().localScale().x; }

TEST(levelCompleteScriptTest, StarsAwardedByCoins) {
    struct Case {
        int coins;
        int stars;
    };
    const Case cases[] = {
        // coins, stars
        {0, 1},    // a finished level always earns one
        {100, 1},  // top of one star
        {101, 2},  // bottom of two
        {200, 2},  // top of two
        {201, 3},  // bottom of three
        {300, 3},  // all three medals of a level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        EXPECT_EQ(levelCompleteScript::starsFor(c.coins), c.stars);
        LevelRun r;
        r.start();
        r.winWith(c.coins);
        EXPECT_EQ(activeStars(r), c.stars);
        EXPECT_EQ(levelCompleteScript::instance->awardedStars(), c.stars);
    }
}

TEST(levelCompleteScriptTest, TimelineFromOpeningToButtons) {
    LevelRun r;
    r.start();
    r.prefs().setInt("TotalCoins", 1000);
    r.hud()->coins = 300;
    r.hud()->bonus_coins = 50;
    // A throttle held full ahead when the ship parks.
    ThrottleControl::setThrottle(r.w.world(), 1);
    r.park();
    r.advance(3.0);
    while (!r.active("LevelComplete")) r.w.stepFrame();
    const double t0 = r.now();
    r.w.stepFrame();  // the screen's start sequence
    EXPECT_FLOAT_EQ(r.w->input().getAxis("Vertical"), 0);
    EXPECT_FLOAT_EQ(r.hud()->MainViewScroll->value(), 0.5f);
    EXPECT_FLOAT_EQ(r.hud()->CabinViewScroll->value(), 0.5f);
    EXPECT_EQ(r.hud()->total_coins, 350);
    EXPECT_EQ(textOf(r, "BonusText"), "50");
    EXPECT_EQ(r.played("level_complete"), 1);

    // Credited as the screen opens: leaving by any button before the count-up ends keeps the win.
    EXPECT_EQ(r.prefs().getInt("TotalCoins"), 1350);

    struct Step {
        double at;  // seconds after the screen opened
        int stars;
        bool ad;
    };
    const Step steps[] = {
        // at, stars, ad
        {0.9, 0, false},  // nothing yet
        {1.1, 1, false},  // first star at 1 s
        {1.6, 2, false},  // second at 1.5 s
        {2.1, 3, false},  // third at 2 s
        {3.1, 3, false},  // the count starts a second after the last star
        {4.9, 3, false},  // no advertisement before 5 s
        {5.1, 3, true},   // the advertisement
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        r.advanceTo(t0 + s.at);
        EXPECT_EQ(activeStars(r), s.stars);
        EXPECT_EQ(r.prefs().getInt("TotalCoins"), 1350) << "credited once, at the opening";
        EXPECT_EQ(r.w->ads().count(tw::Ads::Kind::Show, "rewardedVideo"), s.ad ? 1 : 0);
    }
    // The buttons grow in with the count, which ends at 5 s; the total keeps up with the
    // score and then counts on by the bonus.
    r.advanceTo(t0 + 3.9);
    for (const char* b : {"CompleteHome", "CompleteRetry", "CompleteNext"}) EXPECT_NEAR(scaleOf(r, b), 1, 1e-4) << b;
    for (double at = 3.2; at < 5.0; at += 0.3) {
        r.advanceTo(t0 + at);
        EXPECT_GE(std::stoi(textOf(r, "TotalText")), std::stoi(textOf(r, "ScoreText"))) << "TOTAL never below SCORE at " << at;
    }
    r.advanceTo(t0 + 5.15);
    EXPECT_EQ(textOf(r, "ScoreText"), "300");
    EXPECT_GE(std::stoi(textOf(r, "TotalText")), 300);
    r.advanceTo(t0 + 5.8);
    EXPECT_EQ(textOf(r, "TotalText"), "350");
    EXPECT_NEAR(scaleOf(r, "LevelUpBanner"), 1, 1e-4);
    EXPECT_GT(r.played("bugle"), 2);
    // Credited once.
    EXPECT_EQ(r.prefs().getInt("TotalCoins"), 1350);
}

// NEXT, HOME or RETRY pressed before the count-up ended left without paying the win.
TEST(levelCompleteScriptTest, LeavingAsSoonAsTheScreenOpensKeepsTheWinPaidOnce) {
    for (const char* button : {"NEXT", "HOME", "RETRY"}) {
        SCOPED_TRACE(button);
        LevelRun r;
        r.start(2);
        r.prefs().setInt("TotalCoins", 1000);
        r.hud()->coins = 200;
        r.hud()->bonus_coins = 40;
        r.park();
        while (!r.active("LevelComplete")) r.w.stepFrame();
        r.w.stepFrame();
        r.any("LevelComplete")->getComponent<levelCompleteScript>()->OnButtonClick(button);
        r.w.stepFrame();
        EXPECT_NE(r.w->sceneName(), "") << "left the screen";
        EXPECT_EQ(r.prefs().getInt("TotalCoins"), 1240);
        r.advance(8);  // whatever runs on in the next scene pays nothing more
        EXPECT_EQ(r.prefs().getInt("TotalCoins"), 1240);
    }
}

TEST(levelCompleteScriptTest, ZeroCoinsCountsTheBonusOnceAndShowsTheButtons) {
    LevelRun r;
    r.start();
    r.prefs().setInt("TotalCoins", 10);
    r.winWith(0, 75);  // one star: the counts started a second ago
    // Every update of a count to 0 is "at the end": the total count must start only once.
    EXPECT_EQ(r.w->tweens().countOn(r.any("LevelComplete")), 2u) << "the score count and one total count";
    r.advance(5);
    EXPECT_EQ(textOf(r, "ScoreText"), "0");
    EXPECT_EQ(textOf(r, "TotalText"), "75");
    EXPECT_NEAR(scaleOf(r, "CompleteRetry"), 1, 1e-4);
    EXPECT_EQ(r.prefs().getInt("TotalCoins"), 85);
}

TEST(levelCompleteScriptTest, CoinsCreditedExactlyAndNeverWrap) {
    struct Case {
        int stored;
        int coins, bonus;
        int after;
    };
    const Case cases[] = {
        // stored, coins, bonus, stored after
        {100000, 300, 0, 100300},          // the coins of three stars
        {100000, 200, 500, 100700},        // the bonus counts too
        {INT_MAX - 100, 300, 0, INT_MAX},  // saturates instead of wrapping negative
        {INT_MAX, 100, 100, INT_MAX},      // already at the limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        LevelRun r;
        r.prefs().setInt("TotalCoins", c.stored);
        r.start();
        r.winWith(c.coins, c.bonus);
        EXPECT_TRUE(levelCompleteScript::instance->scoreCalculated());
        EXPECT_EQ(r.prefs().getInt("TotalCoins"), c.after);
        levelCompleteScript::instance->calculateScore();  // a second call credits nothing
        EXPECT_EQ(r.prefs().getInt("TotalCoins"), c.after);
    }
}

TEST(levelCompleteScriptTest, WithoutTheGameStateCoinsAreShownNotCredited) {
    LevelRun r;
    r.load(1);
    r.prefs().setInt("TotalCoins", 500);
    r.w->destroy(r.gm()->gameObject());
    r.w.stepFrame();
    r.winWith(200);
    EXPECT_TRUE(levelCompleteScript::instance->scoreCalculated());
    r.advance(3);
    EXPECT_EQ(textOf(r, "ScoreText"), "200");
    EXPECT_EQ(r.prefs().getInt("TotalCoins"), 500);
}

TEST(levelCompleteScriptTest, CompletingALevelOpensTheNextUpToTheLast) {
    struct Case {
        int level;
        int stored;  // -1: key absent
        int after;
    };
    const Case cases[] = {
        // level, stored (-1 absent), stored after
        {1, -1, 1},  // a new player's first level
        {3, 5, 5},   // replaying an earlier level keeps the progress
        {5, 5, 5},   // replaying the newest completed level
        {7, 6, 7},   // the next level in turn
        {8, 7, 8},   // the last that opens another
        {9, 8, 8},   // the last level opens nothing
        {9, 9, 9},   // an out-of-range stored value is left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelRun r;
        if (c.stored >= 0) r.prefs().setInt("TotalLevelUnlocked", c.stored);
        r.start(c.level);
        r.winWith(100);
        EXPECT_EQ(r.prefs().getInt("TotalLevelUnlocked", -1), c.after);
    }
}

TEST(levelCompleteScriptTest, ButtonsLeaveForTheirScenes) {
    struct Case {
        const char* button;
        int level;
        const char* scene;  // active after the frame
        int levelAfter;     // LevelSelectionScript::levelIndexNo
    };
    const Case cases[] = {
        // button, level, scene after, level number after
        {"HOME", 4, "Menu", 4},     // the main menu
        {"RETRY", 4, "Level4", 4},  // the same level afresh
        {"NEXT", 4, "Level5", 5},   // the next level
        {"NEXT", 8, "Level9", 9},   // up to the last
        {"NEXT", 9, "Level9", 9},  // no level after the last: it plays again
        {"next", 4, "Level4", 4},  // names are exact
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " on level " + std::to_string(c.level));
        LevelRun r;
        r.start(c.level);
        r.winWith(0);
        r.w->time().timeScale = 0.5f;  // these buttons leave the time scale alone
        const double sinceLoad = r.w->time().timeSinceSceneLoad;
        r.any("LevelComplete")->getComponent<levelCompleteScript>()->OnButtonClick(c.button);
        r.w.stepFrame();
        EXPECT_EQ(r.w->sceneName(), c.scene);
        EXPECT_EQ(LevelSelectionScript::levelIndexNo, c.levelAfter);
        EXPECT_EQ(r.w->time().timeScale, 0.5f);
        if (std::string(c.button) == "RETRY" || std::string(c.scene) == "Level9") {
            EXPECT_LT(r.w->time().timeSinceSceneLoad, sinceLoad);  // loaded afresh
        }
    }
}

TEST(levelCompleteScriptTest, AdvertisementFallsBackToTheInterstitialComponent) {
    struct Case {
        const char* what;
        tw::Ads::Fill fill;
        bool component;
        int videos, interstitials, requests;
    };
    const Case cases[] = {
        // what (why the row exists), video fill, component, videos, interstitials, requests
        {"video ad ready", tw::Ads::Fill::Finished, true, 1, 0, 0},
        {"no video ad: the interstitial, then the next one requested", tw::Ads::Fill::None, true, 0, 1, 1},
        {"no video ad and no component: nothing", tw::Ads::Fill::None, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelRun r;
        r.start();
        r.w->ads().setFill("rewardedVideo", c.fill);
        if (c.component) r.w.spawn(R"({"name": "Ads", "components": [{"type": "AdsInterstitial"}]})");
        r.winWith(100);
        r.advance(3);  // past the 5 s of the screen
        EXPECT_EQ(r.w->ads().count(tw::Ads::Kind::Show, "rewardedVideo"), c.videos);
        EXPECT_EQ(r.w->ads().count(tw::Ads::Kind::ShowInterstitial), c.interstitials);
        EXPECT_EQ(r.w->ads().count(tw::Ads::Kind::RequestInterstitial), c.requests);
    }
}

TEST(levelCompleteScriptTest, ScreensWithFewerStarsThanTheTableAwardsShowWhatTheyHave) {
    LevelRun r;
    r.start();
    auto* screen = r.any("LevelComplete")->getComponent<levelCompleteScript>();
    screen->stars.resize(1);
    screen->levelCompleteBtn = {nullptr, r.any("CompleteNext")};
    r.prefs().setInt("TotalCoins", 0);
    r.winWith(300);
    EXPECT_EQ(activeStars(r), 1);
    EXPECT_EQ(screen->awardedStars(), 3);
    EXPECT_EQ(r.prefs().getInt("TotalCoins"), 300);
    r.advance(5);
    EXPECT_NEAR(scaleOf(r, "CompleteNext"), 1, 1e-4);
}

}  // namespace

// The level selection's tiles show the best result of each level: a better run raises it,
// a worse one leaves it.
TEST(levelCompleteScriptTest, BestStarsOfTheLevelAreKeptForItsTile) {
    struct Case {
        int before, coins, after;
    };
    const Case cases[] = {{0, 300, 3}, {0, 150, 2}, {3, 100, 3}, {1, 200, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " then " + std::to_string(c.coins) + " coins");
        LevelRun r;
        r.start(2);
        if (c.before) r.prefs().setInt("LevelStars2", c.before);
        r.winWith(c.coins);
        EXPECT_EQ(r.prefs().getInt("LevelStars2"), c.after);
        EXPECT_FALSE(r.prefs().hasKey("LevelStars3")) << "only the level played";
    }
}
