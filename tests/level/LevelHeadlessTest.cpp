// A level played by the headless game: --until won | lost | scene:NAME ends the run on the
// outcome, and the summary reports it with the run's coins, stars, fuel and hull and the
// stored coins and unlocked levels.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LevelRun.h"
#include "platform/Value.h"
#include "session/GameSession.h"
#include "support/GameProcess.h"

namespace {

using leveltest::TempAssets;

using twtest::GameRun;

class LevelHeadlessTest : public ::testing::Test {
protected:
    TempAssets assets;
    std::string dataDir() const { return assets.path() + "/data"; }

    // Runs the game binary (no shell) on the test's assets and data folder.
    GameRun runGame(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--headless", "--assets", assets.path(), "--data-dir", dataDir(), "--quiet"});
        return twtest::runGame(assets.path(), std::move(args));
    }

    SessionOptions options(const std::string& until) const {
        SessionOptions o;
        o.scene = "Level1";
        o.level = 1;
        o.assetDir = assets.path();
        o.dataDir = dataDir();
        o.quiet = true;
        o.maxSeconds = 60;
        o.until = until;
        return o;
    }
};

TEST_F(LevelHeadlessTest, ThrottleAtRestLosesByFuelAndTheRunEndsOnTheFailedScreen) {
    GameRun r = runGame({"--scene", "Level1", "--level", "1", "--until", "lost", "--max-seconds", "400"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    tw::Value s = r.summary();
    ASSERT_TRUE(s.isObject()) << r.out;
    EXPECT_EQ(s["outcome"].asString(), "lost");
    EXPECT_EQ(s["fail_text"].asString(), "Your Ship Fuel is Over!!");
    EXPECT_NEAR(s["game_time"].asNumber(), 203.5, 0.1);  // empty at 200 s, the screen 3.5 s later
    EXPECT_EQ(s["fuel"].asNumber(), 0);
    EXPECT_EQ(s["hull"].asNumber(), 1);
    EXPECT_EQ(s["coins"].asInt(), 0);
    EXPECT_EQ(s["stars"].asInt(), 0);
    EXPECT_EQ(s["total_coins"].asInt(), 100000);  // a new player's balance, nothing credited
    EXPECT_EQ(s["levels_unlocked"].asInt(), 0);
}

TEST_F(LevelHeadlessTest, UntilTakesOnlyItsThreeForms) {
    for (const char* bad : {"win", "scene:", "Scene:Menu", ""}) {
        SCOPED_TRACE(bad);
        GameRun r = runGame({"--scene", "Level1", "--until", bad});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("--until"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST_F(LevelHeadlessTest, WonRunEndsOnceTheCoinsAreCredited) {
    GameSession runner(options("won"));
    ASSERT_TRUE(runner.start()) << runner.error();
    runner.world().frame(1.0f / 60);
    IngameUiManager* hud = IngameUiManager::instance.get();
    ASSERT_NE(hud, nullptr);
    hud->coins = 200;
    hud->bonus_coins = 20;
    hud->damageControl(0.2f);
    hud->isGameOver = true;
    hud->startRoutine("showLevelCompleteScreen");
    const double parked = runner.world().time().time;
    EXPECT_EQ(runner.summary()["outcome"].asString(), "none");
    ASSERT_EQ(runner.run(), 0);
    tw::Value s = runner.summary();
    EXPECT_EQ(s["outcome"].asString(), "won");
    EXPECT_NEAR(s["game_time"].asNumber() - parked, 3 + 2.5, 0.1);  // screen at 3 s, two stars, credit
    EXPECT_EQ(s["coins"].asInt(), 200);
    EXPECT_EQ(s["stars"].asInt(), 2);
    EXPECT_NEAR(s["hull"].asNumber(), 0.8, 1e-6);
    EXPECT_NEAR(s["fuel"].asNumber(), 1 - 0.005 * parked, 1e-4);  // no drain once decided
    EXPECT_EQ(s["total_coins"].asInt(), 100220);
    EXPECT_EQ(s["levels_unlocked"].asInt(), 1);
    EXPECT_EQ(s["fail_text"].asString(), "");
}

TEST_F(LevelHeadlessTest, SceneConditionEndsTheRunWhenThatSceneIsActive) {
    GameSession runner(options("scene:Menu"));
    ASSERT_TRUE(runner.start()) << runner.error();
    runner.world().frame(1.0f / 60);
    IngameUiManager::instance->OnButtonClick("pHOME");
    ASSERT_EQ(runner.run(), 0);
    tw::Value s = runner.summary();
    EXPECT_EQ(s["scene"].asString(), "Menu");
    EXPECT_LT(s["game_time"].asNumber(), 0.1);
    EXPECT_EQ(s["outcome"].asString(), "none");
    EXPECT_TRUE(s["fuel"].isNull());  // no level running
    EXPECT_EQ(s["levels_unlocked"].asInt(), 0);
}

}  // namespace
