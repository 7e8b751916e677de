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
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

using twtest::readFile;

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

    using Run = twtest::GameRun;

    // The game binary started directly (no shell), both streams captured.
    Run runGame(std::vector<std::string> args) { return twtest::runGame(dir, std::move(args)); }

    std::string writeScript(const std::string& body) {
        const std::string path = dir + "/input.txt";
        std::ofstream(path) << body;
        return path;
    }

    // The presses from the menu to level `n`'s popup, `lockedTab` pressed first to show it is shut.
    static std::string menusToLevel(int n, const std::string& lockedTab) {
        return "5    button TapToContinue\n"
               "7    button playBtn\n"
               "9    button " + lockedTab + "\n"
               "9    button level" + std::to_string(n) + "\n"
               "10.5 button nextBtn\n";
    }

    static size_t countOf(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    struct LevelWon {
        Run won;   // the rehearsal, stopped when the coins are credited
        Run next;  // the real run, stopped when "NEXT" has led to the next level
    };

    // Walks the menus into level `n` with the autopilot on, wins it and presses "NEXT". The runs
    // are deterministic, so a rehearsal on a copy of the data directory tells the game time of
    // the win; the real run presses "NEXT" once the complete screen has counted up and shown it.
    LevelWon winLevelThroughTheMenus(const std::string& data, int n, const std::string& lockedTab) {
        LevelWon r;
        const std::string rehearsal = dir + "/rehearsal";
        std::error_code ec;
        fs::remove_all(rehearsal, ec);
        if (fs::exists(data)) fs::copy(data, rehearsal, fs::copy_options::recursive);
        // The level has slow-motion stretches: the frame budget that comes with --max-seconds
        // must cover them, hence the generous limit.
        const std::vector<std::string> common = {"--headless", "--network", "none", "--autopilot", "--seed", "7",
                                                 "--max-seconds", "300"};
        std::vector<std::string> args = common;
        args.insert(args.end(), {"--data-dir", rehearsal, "--input", writeScript(menusToLevel(n, lockedTab)),
                                 "--until", "won"});
        r.won = runGame(args);
        tw::Value w = r.won.summary();
        if (r.won.exitCode != 0 || !w.isObject() || w["outcome"].asString() != "won") return r;

        // From the credit the two count-ups take 2 s each, then the buttons grow in about 0.6 s.
        const double winAt = w["game_time"].asNumber();
        std::ostringstream press;
        press << (winAt + 6) << " button CompleteNext\n";
        args = common;
        args.insert(args.end(), {"--data-dir", data, "--input", writeScript(menusToLevel(n, lockedTab) + press.str()),
                                 "--until", "scene:Level" + std::to_string(n + 1)});
        r.next = runGame(args);
        return r;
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

// The whole chain twice on one data directory: each run starts at the splash, plays the newest
// open level to a win and follows "NEXT"; the stored progress carries the second run one tab on.
TEST_F(MenuChainTest, WinningThroughTheMenusOpensTheNextLevelAndNextLeadsIntoIt) {
    const std::string data = dir + "/data";
    struct Step {
        int level;             // the tab pressed; "NEXT" must lead to level + 1
        const char* lockedTab; // the first tab still shut
        int bonus;             // the level's completion bonus, from its scene
    };
    const Step steps[] = {
        {1, "level2", 50},   // fresh installation: only the first tab is open
        {2, "level3", 100},  // the win stored by the first run opened the second tab, and only that
    };
    int coinsBefore = 100000;  // what a new player is given
    for (const Step& step : steps) {
        SCOPED_TRACE("level " + std::to_string(step.level));
        LevelWon r = winLevelThroughTheMenus(data, step.level, step.lockedTab);
        ASSERT_EQ(r.won.exitCode, 0) << r.won.err;
        tw::Value won = r.won.summary();
        ASSERT_EQ(won["outcome"].asString(), "won") << r.won.out;
        EXPECT_EQ(won["scene"].asString(), "Level" + std::to_string(step.level));
        const int coins = static_cast<int>(won["coins"].asNumber());
        EXPECT_GT(coins, 0);

        ASSERT_EQ(r.next.exitCode, 0) << r.next.err;
        tw::Value next = r.next.summary();
        ASSERT_TRUE(next.isObject()) << r.next.out;
        EXPECT_EQ(next["scene"].asString(), "Level" + std::to_string(step.level + 1)) << r.next.err;
        EXPECT_EQ(next["total_coins"].asNumber(), coinsBefore + coins + step.bonus);
        EXPECT_EQ(next["levels_unlocked"].asNumber(), step.level);
        // The shut tab is the only press that found no button: the open tab, its popup and
        // "NEXT" all reached theirs.
        EXPECT_EQ(countOf(r.next.err, "no active button named \"" + std::string(step.lockedTab) + "\""), 1u) << r.next.err;
        EXPECT_EQ(countOf(r.next.err, "no active button"), 1u) << r.next.err;

        // The store itself: the first-run settings untouched, the level's coins and its
        // completion bonus credited once, the next level open.
        tw::Log log;
        tw::SqlitePrefs prefs(data + "/prefs.sqlite", log);
        struct Stored {
            const char* key;
            int value;
        };
        const Stored stored[] = {
            // key, value
            {"FirstRun", 1}, {"Quality", 1}, {"Control", 0}, {"Music", 1}, {"LevelSelected", 1},  // first-run settings
            {"TotalCoins", coinsBefore + coins + step.bonus},  // one credit per win, on top of the earlier balance
            {"TotalLevelUnlocked", step.level},   // completing level N opens N + 1
        };
        for (const Stored& k : stored) {
            EXPECT_TRUE(prefs.hasKey(k.key)) << k.key;
            EXPECT_EQ(prefs.getInt(k.key), k.value) << k.key;
        }
        coinsBefore += coins + step.bonus;
    }
}

}  // namespace
