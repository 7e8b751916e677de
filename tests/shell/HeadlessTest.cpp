// The headless game as a process: its summary line, the scene dump, refusals of bad
// command lines, and the road from "Loading" to the first level.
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
#include "platform/Version.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

using twtest::GameRun;
using twtest::TempDir;
using twtest::readFile;

// Runs the built game as a child process and judges it from outside: by exit code, by the summary
// parsed from standard output, by messages on standard error and by the files it leaves. Runs that
// play or are meant to be refused get a --data-dir inside the test's temporary directory, so saved
// state stays there. The tests expect exit code 0 for a finished run, 1 when the dump cannot be
// written and 2 for a refused command line.
GameRun runGame(const TempDir& dir, std::vector<std::string> args) { return twtest::runGame(dir.path(), std::move(args)); }

class HeadlessTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so tests do not see each other's saves; several
    // runs inside one test do share this directory.
    TempDir dir;
    // A subfolder, which keeps the game's store apart from the dumps that tests write directly
    // into dir.
    std::string dataDir() const { return dir / "data"; }
};

TEST_F(HeadlessTest, SummaryNamesSceneGameTimeFramesAndWallTime) {
    GameRun r = runGame(dir, {"--headless", "--scene", "Menu", "--max-seconds", "2", "--dt", "0.02", "--data-dir",
                          dataDir(), "--quiet"});
    // Stops here on failure and prints the game's standard error, as a summary is only worth
    // parsing after a successful run.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    tw::Value s = r.summary();
    ASSERT_TRUE(s.isObject()) << r.out;
    EXPECT_EQ(s["scene"].asString(), "Menu");
    // The tolerance is one frame of 0.02 s.
    EXPECT_NEAR(s["game_time"].asNumber(), 2.0, 0.02);
    // 2 s / 0.02 s = 100 frames exactly; a rounding slip that added or dropped one frame would
    // fail here while still passing the tolerance on game_time.
    EXPECT_EQ(s["frames"].asInt(), 100);
    // Checked first, so that a missing field is reported as such and not read as a number by the
    // next line.
    ASSERT_TRUE(s["wall_ms"].isNumber());
    EXPECT_GE(s["wall_ms"].asNumber(), 0);
    EXPECT_TRUE(r.err.empty()) << r.err;  // --quiet
    // The saved state went where it was told, and only there.
    EXPECT_TRUE(fs::exists(dataDir() + "/prefs.sqlite"));
}

// A store the run cannot write (here: another game owns it) used to show the defaults; now the
// saved progress is played and the summary says it will not be kept.
TEST_F(HeadlessTest, StoreThatCannotBeWrittenIsPlayedAndTheSummarySaysSo) {
    // The test opens the store before the game has run, so the folder has to exist already.
    fs::create_directories(dataDir());
    // Declared before owner, so it is destroyed after the store that was given a reference to it.
    tw::Log log;
    log.setEcho(false);
    // Must stay alive until runGame returns: holding the store open from this process is what
    // makes it unwritable for the game.
    tw::SqlitePrefs owner(dataDir() + "/prefs.sqlite", log);
    // Unlike the 100000 coins of a first launch, 4321 can only come from the stored data.
    owner.setInt("TotalCoins", 4321);
    owner.setInt("TotalLevelUnlocked", 3);
    // No --quiet here, because the warning on standard error is part of what is checked.
    GameRun r = runGame(dir, {"--headless", "--scene", "Menu", "--max-seconds", "0.5", "--data-dir", dataDir()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    tw::Value s = r.summary();
    EXPECT_EQ(s["total_coins"].asInt(), 4321);
    EXPECT_EQ(s["levels_unlocked"].asInt(), 3);
    EXPECT_NE(s["progress_not_saved"].asString().find("another game"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("will not be saved"), std::string::npos) << r.err;
}

TEST_F(HeadlessTest, DumpWritesTheActiveSceneAsJson) {
    const std::string dump = dir / "scene.json";
    GameRun r = runGame(dir, {"--headless", "--scene", "Loading", "--level", "1", "--max-seconds", "1", "--data-dir",
                          dataDir(), "--dump", dump, "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string err;
    // err stays empty only when the file was read and parsed, so a missing dump fails on the next
    // line with its reason.
    tw::Value d = tw::Value::loadJsonFile(dump, &err);
    ASSERT_TRUE(err.empty()) << err;
    EXPECT_EQ(d["scene"].asString(), "Loading");
    EXPECT_NEAR(d["game_time"].asNumber(), 1.0, 0.02);
    // The checks inside the loop run only for objects that are found; these flags make the test
    // fail if the dump lacks them.
    bool sawPercent = false, sawSurvivor = false;
    for (const auto& o : d["objects"].asArray()) {
        if (o["path"].asString() == "Canvas/LoadingPercentage") {
            sawPercent = true;
            // Guards the [0] below, which expects the Text to be the first component listed.
            ASSERT_FALSE(o["components"].asArray().empty());
            const tw::Value& text = o["components"].asArray()[0];
            EXPECT_EQ(text["type"].asString(), "Text");
            // One second into the bar's 8 s easeOutQuad: 1 - (7/8)^2 = 23 %.
            EXPECT_EQ(text["text"].asString(), "23%");
        }
        // The game-state object survives scene loads, so it has to appear in the dump beside the
        // Loading scene's own objects.
        if (o["name"].asString() == "GameManager") sawSurvivor = true;
    }
    EXPECT_TRUE(sawPercent);
    EXPECT_TRUE(sawSurvivor);
}

TEST_F(HeadlessTest, BadCommandLinesAreRefusedWithAClearMessage) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        // A fragment naming the offending flag, setting or scene, so the rest of the wording can
        // change freely.
        const char* message;  // must appear on stderr
    };
    const Case cases[] = {
        {"unknown flag", {"--headless", "--bogus"}, "--bogus"},
        {"missing scene", {"--headless", "--scene", "Nowhere"}, "no scene named \"Nowhere\""},
        {"scene name leaving the scene folder", {"--headless", "--scene", "../templates/GameManager"}, "no scene named"},
        {"frame time of zero", {"--headless", "--dt", "0"}, "--dt"},
        {"level out of range", {"--headless", "--level", "0"}, "--level"},
        {"time limit not a number", {"--headless", "--max-seconds", "soon"}, "--max-seconds"},
        // Numbers that passed the range checks and hit undefined conversions (0 frames, exit 0):
        {"frame time nan", {"--headless", "--dt", "nan"}, "--dt"},
        {"time limit nan", {"--headless", "--max-seconds", "nan"}, "--max-seconds"},
        {"time limit 1e18", {"--headless", "--max-seconds", "1e18"}, "--max-seconds"},
        {"time limit 1e300", {"--headless", "--max-seconds", "1e300"}, "--max-seconds"},
        {"time limit inf", {"--headless", "--max-seconds", "inf"}, "--max-seconds"},
        {"time-out setting 1e300", {"--headless", "--setting", "httpTimeoutSeconds=1e300"}, "httpTimeoutSeconds"},
        {"time-out setting nan", {"--headless", "--setting", "httpConnectTimeoutSeconds=nan"}, "httpConnectTimeoutSeconds"},
        {"level without a scene", {"--headless", "--level", "99"}, "no scene \"Level99\""},  // NEXT searched 150 times
        {"scene name too long", {"--headless", "--scene", std::string(300, 's')}, "no scene named"},  // aborted
        {"input script is a folder", {"--headless", "--input", "."}, "is a directory"},  // read as empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        // Added to every case, so a command line accepted by mistake would still save into the
        // temporary directory.
        args.insert(args.end(), {"--data-dir", dataDir()});
        GameRun r = runGame(dir, args);
        EXPECT_EQ(r.exitCode, 2);  // a bad command line, not a crash or a failed run
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;  // no summary for a run that did not happen
    }
}

TEST_F(HeadlessTest, DumpThatCannotBeWrittenFailsTheRun) {
    // /dev/full opens fine; only the flush shows that nothing was written.
    GameRun r = runGame(dir, {"--headless", "--scene", "Menu", "--max-seconds", "0.1", "--dump", "/dev/full",
                              "--data-dir", dataDir(), "--quiet"});
    // 1 and not 2: the command line was valid and the run itself failed at the end.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot write the dump to /dev/full"), std::string::npos) << r.err;
}

TEST_F(HeadlessTest, HelpIsShownAndIsNotAnError) {
    // Neither --headless nor a data directory is given; the help text goes to standard output.
    GameRun r = runGame(dir, {"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("--scene"), std::string::npos);
    EXPECT_NE(r.out.find("--data-dir"), std::string::npos);
}

TEST_F(HeadlessTest, VersionIsPrintedAndTheMenuShowsTheSameOne) {
    const std::string version(tw::gameVersion());
    ASSERT_FALSE(version.empty());
    GameRun r = runGame(dir, {"--version"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Compared whole, so an extra line or a missing newline also fails.
    EXPECT_EQ(r.out, "Tidewright " + version + "\n");

    const std::string dump = dir / "menu.json";
    r = runGame(dir, {"--headless", "--scene", "Menu", "--max-seconds", "0.1", "--data-dir", dataDir(), "--dump", dump,
                      "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const tw::Value scene = tw::Value::loadJsonFile(dump);
    // Stays empty if no VersionText object with a Text component is found, which cannot equal "v"
    // plus the version.
    std::string shown;
    for (const auto& o : scene["objects"].asArray())
        if (o["name"].asString() == "VersionText")
            for (const auto& c : o["components"].asArray())
                if (c["type"].asString() == "Text") shown = c["text"].asString();
    EXPECT_EQ(shown, "v" + version);
}

TEST_F(HeadlessTest, LoadingSceneForLevelOneEndsInLevel1) {
    // 8 s is the full length of the loading bar, so the switch to Level1 has to happen within it.
    GameRun r = runGame(dir, {"--headless", "--scene", "Loading", "--level", "1", "--max-seconds", "8", "--data-dir",
                          dataDir(), "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    tw::Value s = r.summary();
    EXPECT_EQ(s["scene"].asString(), "Level1");
    // Game time runs on across the scene change; it does not restart with Level1.
    EXPECT_NEAR(s["game_time"].asNumber(), 8, 0.02);
}

TEST_F(HeadlessTest, NormalLaunchWithoutANetworkMovesOnFromTheFirstSceneToTheMenu) {
    // Without --scene the game starts at its own first scene, and has 1 s of game time to reach
    // the menu offline.
    GameRun r = runGame(dir, {"--headless", "--network", "none", "--max-seconds", "1", "--data-dir", dataDir(), "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.summary()["scene"].asString(), "Menu");
}

}  // namespace
