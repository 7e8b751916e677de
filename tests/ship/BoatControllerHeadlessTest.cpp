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

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(__FILE__).parent_path().parent_path() / "data";

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct GameRun {
    int exitCode = -1;
    std::string out, err;
    tw::Value summary() const {
        std::string line, last;
        std::istringstream in(out);
        while (std::getline(in, line))
            if (!line.empty()) last = line;
        return tw::Value::parseJson(last);
    }
};

class BoatControllerHeadlessTest : public ::testing::Test {
protected:
    leveltest::TempAssets assets;

    void SetUp() override { assets.writeScene("ContactHarbour", readFile(kData / "scenes" / "ContactHarbour.json")); }

    // The game binary on the test level with a script (no shell), until `until`.
    GameRun play(const std::string& script, const std::string& until) const {
        std::vector<std::string> args{TW_BINARY, "--headless", "--assets", assets.path(), "--data-dir",
                                      assets.path() + "/data", "--quiet", "--scene", "ContactHarbour", "--level", "1",
                                      "--input", (kData / "input" / script).string(), "--until", until,
                                      "--max-seconds", "120"};
        const std::string outPath = assets.path() + "/stdout.txt", errPath = assets.path() + "/stderr.txt";
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (o < 0 || e < 0) _exit(127);
            dup2(o, 1);
            dup2(e, 2);
            execv(argv[0], argv.data());
            _exit(127);
        }
        GameRun r;
        int status = 0;
        if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
        r.out = readFile(outPath);
        r.err = readFile(errPath);
        return r;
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
