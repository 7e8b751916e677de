// The road from a fresh installation into the first level, played by the headless game as a
// separate process with scripted presses and no network: splash, menu, ship shop, level
// selection (only the first tab open), the level's popup, loading, "Level1".
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/SqlitePrefs.h"
#include "platform/Value.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class MenuChainTest : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tw-menuchain-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    struct Run {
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

    // The game binary started directly (no shell), both streams captured.
    Run runGame(std::vector<std::string> args) {
        const std::string outPath = dir + "/stdout.txt", errPath = dir + "/stderr.txt";
        args.insert(args.begin(), TW_BINARY);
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
        Run r;
        int status = 0;
        if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
        r.out = readFile(outPath);
        r.err = readFile(errPath);
        return r;
    }

    std::string writeScript(const std::string& body) {
        const std::string path = dir + "/input.txt";
        std::ofstream(path) << body;
        return path;
    }
};

TEST_F(MenuChainTest, FreshInstallationWalksFromTheSplashIntoLevel1) {
    const std::string script = writeScript(
        "# game seconds: the menu's continue button shows 4.2 s after the menu opens\n"
        "5    button TapToContinue\n"
        "7    button playBtn\n"
        "9    button level2      # locked for a new player\n"
        "9    button level1\n"
        "10.5 button nextBtn\n");
    const std::string data = dir + "/data";
    Run r = runGame({"--headless", "--network", "none", "--data-dir", data, "--input", script, "--until",
                     "scene:Level1", "--max-seconds", "40"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    tw::Value s = r.summary();
    ASSERT_TRUE(s.isObject()) << r.out;
    EXPECT_EQ(s["scene"].asString(), "Level1");
    EXPECT_LT(s["game_time"].asNumber(), 30);  // stopped on arrival, not by the time limit

    // Every press but the locked tab reached its button.
    EXPECT_NE(r.err.find("no active button named \"level2\""), std::string::npos) << r.err;
    size_t warnings = 0;
    for (size_t at = r.err.find("no active button"); at != std::string::npos; at = r.err.find("no active button", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << r.err;

    // What the stored progress says afterwards.
    tw::Log log;
    tw::SqlitePrefs prefs(data + "/prefs.sqlite", log);
    struct Stored {
        const char* key;
        int value;
    };
    const Stored stored[] = {
        // key, value: the first-run settings, coins and locks, the shop's counters, the ship
        {"FirstRun", 1}, {"Quality", 1}, {"Control", 0}, {"Music", 1}, {"TotalLevelUnlocked", 0},
        {"LevelSelected", 1}, {"TotalCoins", 100000}, {"TruckId0", 0}, {"TruckId1", 1}, {"TruckId4", 1},
        {"RateDone", 0}, {"Train1_video_count", 0}, {"Train5_video_count", 9}, {"TruckID", 0},
    };
    for (const Stored& k : stored) {
        EXPECT_TRUE(prefs.hasKey(k.key)) << k.key;
        EXPECT_EQ(prefs.getInt(k.key), k.value) << k.key;
    }
}

}  // namespace
