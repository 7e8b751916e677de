// The contact rules deciding a whole level in the headless game: a scripted run that parks in
// the berth wins, one that rams the pier loses with the engine-burst text.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level/LevelRun.h"
#include "platform/Value.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(TW_TEST_DATA_DIR);

using twtest::GameRun;

std::string readFile(const fs::path& path) { return twtest::readFile(path.string()); }

class BoatControllerHeadlessTest : public ::testing::Test {
protected:
    leveltest::TempAssets assets;

    void SetUp() override { assets.writeScene("ContactHarbour", readFile(kData / "scenes" / "ContactHarbour.json")); }

    // The game binary on the test level with a script (no shell), until `until`.
    GameRun play(const std::string& script, const std::string& until) const {
        return twtest::runGame(assets.path(), {"--headless", "--assets", assets.path(), "--data-dir", assets.path() + "/data",
                                               "--quiet", "--scene", "ContactHarbour", "--level", "1", "--input",
                                               (kData / "input" / script).string(), "--until", until, "--max-seconds",
                                               "120"});
    }
};

TEST_F(BoatControllerHeadlessTest, ScriptThatStopsInTheBerthWinsWithTheStarOnTheWay) {
    GameRun r = play("ContactHarbourPark.txt", "won");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    tw::Value s = r.summary();
    ASSERT_TRUE(s.isObject()) << r.out;
    EXPECT_EQ(s["outcome"].asString(), "won");
    EXPECT_EQ(s["coins"].asInt(), 100);  // the star on the route
    EXPECT_EQ(s["stars"].asInt(), 1);
    EXPECT_EQ(s["hull"].asNumber(), 1);  // in without touching the berth's borders
    EXPECT_EQ(s["total_coins"].asInt(), 100100);
    EXPECT_EQ(s["levels_unlocked"].asInt(), 1);
    EXPECT_LT(s["game_time"].asNumber(), 60);
}

TEST_F(BoatControllerHeadlessTest, ScriptThatRamsThePierLosesWithTheEngineBurst) {
    GameRun r = play("ContactHarbourCrash.txt", "lost");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    tw::Value s = r.summary();
    ASSERT_TRUE(s.isObject()) << r.out;
    EXPECT_EQ(s["outcome"].asString(), "lost");
    EXPECT_EQ(s["fail_text"].asString(), "Engine Burst, Leave the Ship now!!");
    EXPECT_EQ(s["hull"].asNumber(), 0);  // one untagged obstacle takes the whole hull
    EXPECT_EQ(s["coins"].asInt(), 0);
    EXPECT_EQ(s["total_coins"].asInt(), 100000);
    EXPECT_LT(s["game_time"].asNumber(), 30);
}

}  // namespace
