// Level1's tutorial played by the headless game with a scripted player (data/input/Tutorial.txt)
// that answers each lesson as it shows: the horn twice, the lever, the wheel, the camera button
// to the top view, the stop button while the ferry crosses, then the berth. From a fresh store
// the run must be won and leave "TutorialComplete" stored as 1; the next start of the level then
// has every control at once and the tutorial's manager gone after 1 s.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/SqlitePrefs.h"
#include "platform/Value.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

const std::string kScript = (fs::path(TW_TEST_DATA_DIR) / "input" / "Tutorial.txt").string();
constexpr const char* kTutorialComplete = "TutorialComplete";

// An object of a scene dump by its path ("HelpTriggers/RadarHelp"): names alone are not unique.
const tw::Value* findPath(const tw::Value& objects, const std::string& path) {
    for (const tw::Value& o : objects.asArray()) {
        if (o["path"].asString() == path) return &o;
        if (const tw::Value* c = findPath(o["children"], path)) return c;
    }
    return nullptr;
}

class TutorialScriptTest : public ::testing::Test {
protected:
    twtest::TempDir dir;
    const std::string data = dir / "data";

    /// Level1 on this test's data folder; `quiet` false keeps the log on stderr.
    twtest::GameRun play(std::vector<std::string> more, bool quiet = true) {
        // The script is open-loop: it was timed against the sea of this seed (the default).
        std::vector<std::string> args{"--headless", "--scene", "Level1", "--level", "1", "--seed", "12345",
                                      "--network", "none", "--data-dir", data};
        if (quiet) args.push_back("--quiet");
        args.insert(args.end(), more.begin(), more.end());
        return twtest::runGame(dir.path(), args);
    }

    /// The scripted player from a fresh store to the won level, the scene dumped at the end.
    twtest::GameRun playTutorial(const std::string& dumpFile) {
        return play({"--input", kScript, "--until", "won", "--max-seconds", "300", "--dump", dumpFile}, false);
    }

    /// The stored value, read from the data folder's SQLite file; -1 when absent.
    int stored(const std::string& key) {
        tw::Log log;
        tw::SqlitePrefs prefs(data + "/prefs.sqlite", log);
        return prefs.hasKey(key) ? prefs.getInt(key) : -1;
    }

    static tw::Value loadDump(const std::string& file) {
        std::string err;
        tw::Value v = tw::Value::loadJsonFile(file, &err);
        EXPECT_TRUE(err.empty()) << err;
        return v;
    }
};

TEST_F(TutorialScriptTest, ScriptedPlayerAnswersEveryLessonWinsAndStoresTheTutorialComplete) {
    ASSERT_TRUE(fs::exists(kScript)) << kScript;
    const std::string dump = dir / "won.json";
    const twtest::GameRun run = playTutorial(dump);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const tw::Value s = run.summary();
    ASSERT_TRUE(s.isObject()) << run.out;
    EXPECT_EQ(s["outcome"].asString(), "won") << run.out;
    EXPECT_GT(s["hull"].asNumber(), 0);
    // Every press found its control shown: a lesson answered before it appeared (or a control
    // the tutorial still hides) leaves this warning in the log.
    EXPECT_EQ(run.err.find("no active button named"), std::string::npos) << run.err;
    EXPECT_EQ(stored(kTutorialComplete), 1);

    const tw::Value scene = loadDump(dump);
    EXPECT_EQ(scene["time_scale"].asNumber(), 1) << "a slow-motion lesson was left running";
    const tw::Value& objects = scene["objects"];
    // Each lesson's hint trigger acts once and is gone: the ship passed them all, in order.
    for (const char* hint : {"SteerHelp", "CameraHelp", "RadarHelp", "StarHelp", "FuelHelp", "BreakHelp", "ParkHelp"}) {
        SCOPED_TRACE(hint);
        EXPECT_EQ(findPath(objects, std::string("HelpTriggers/") + hint), nullptr);
    }
    // Every control the lessons reveal is shown by the end, and the manager is still there
    // (it removes itself only on the next start).
    for (const char* path : {"LevelHUD/HUDCanvas/MainThrottle", "LevelHUD/HUDCanvas/SteeringControl",
                             "LevelHUD/HUDCanvas/StopButton", "LevelHUD/HUDCanvas/PauseButton",
                             "LevelHUD/HUDCanvas/HUD/StarTray", "Tutorial"}) {
        SCOPED_TRACE(path);
        const tw::Value* o = findPath(objects, path);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE((*o)["active"].asBool());
    }
    // The lessons showed the minimap and the parking hint; the complete screen closed them.
    for (const char* path : {"LevelHUD/HUDCanvas/MiniMap", "LevelHUD/HUDCanvas/ParkingHint"}) {
        SCOPED_TRACE(path);
        const tw::Value* o = findPath(objects, path);
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE((*o)["active"].asBool());
    }
}

TEST_F(TutorialScriptTest, StoppedBeforeTheParkingHintTheStoreStillHoldsZero) {
    // The script reaches the parking hint at about 107 s; at 100 s the ship is past the stop
    // lesson and on for the harbour. A fresh store gets 0 when the level starts.
    const std::string dump = dir / "before.json";
    const twtest::GameRun run = play({"--input", kScript, "--max-seconds", "100", "--dump", dump});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.summary()["outcome"].asString(), "none");
    const tw::Value scene = loadDump(dump);
    ASSERT_NE(findPath(scene["objects"], "HelpTriggers/ParkHelp"), nullptr) << "the script reached the parking hint";
    EXPECT_EQ(findPath(scene["objects"], "HelpTriggers/BreakHelp"), nullptr) << "the script is not past the stop lesson";
    EXPECT_EQ(stored(kTutorialComplete), 0);
}

TEST_F(TutorialScriptTest, AfterTheScriptedTutorialTheLevelStartsWithEveryControlAndDropsTheManagerAfterOneSecond) {
    const twtest::GameRun first = playTutorial(dir / "won.json");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(first.summary()["outcome"].asString(), "won") << first.out;

    struct Row {
        const char* path;
        bool atHalfSecond;  // active 0.5 s into the next start
        bool atTwoSeconds;  // active 2 s in
        const char* why;
    };
    const Row rows[] = {
        // path, active at 0.5 s, active at 2 s, why the row exists
        {"Tutorial", true, false, "the manager stays 1 s, then removes itself"},
        {"RadarCam", false, true, "the radar stays off while the manager lives, on when it goes"},
        {"HelpTriggers", false, false, "no hint triggers once the tutorial is done"},
        {"IntroCam", false, false, "no opening shot"},
        {"LevelHUD/HUDCanvas/HUD/StarTray", true, true, "the control group, shown at once"},
        {"LevelHUD/HUDCanvas/CameraButton", true, true, "the control group"},
        {"LevelHUD/HUDCanvas/MainThrottle", true, true, "the control group"},
        {"LevelHUD/HUDCanvas/SteeringControl", true, true, "the control group"},
        {"LevelHUD/HUDCanvas/StopButton", true, true, "the control group"},
        {"LevelHUD/HUDCanvas/PauseButton", true, true, "the control group"},
        {"LevelHUD/HUDCanvas/HornButton", true, true, "shown with the group"},
        {"LevelHUD/HUDCanvas/HornButton/HornPressMe", false, false, "no ring asks for the horn once it is learnt"},
        {"LevelHUD/HUDCanvas/HornButton/HornButtonLabel", true, true, "the horn keeps its caption"},
    };
    for (const char* cutoff : {"0.5", "2"}) {
        const bool early = std::string(cutoff) == "0.5";
        const std::string dump = dir / (std::string("later-") + cutoff + ".json");
        const twtest::GameRun later = play({"--max-seconds", cutoff, "--dump", dump});
        ASSERT_EQ(later.exitCode, 0) << later.err;
        const tw::Value scene = loadDump(dump);
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.path) + " at " + cutoff + " s: " + r.why);
            const bool want = early ? r.atHalfSecond : r.atTwoSeconds;
            const tw::Value* o = findPath(scene["objects"], r.path);
            if (!o) {
                EXPECT_FALSE(want) << "missing from the scene";
                continue;
            }
            EXPECT_EQ((*o)["active"].asBool(), want);
        }
    }
    EXPECT_EQ(stored(kTutorialComplete), 1);
}

}  // namespace
