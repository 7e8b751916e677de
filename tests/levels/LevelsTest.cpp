// The nine level scenes played by the game itself, headless. The demo captain wins each one
// with at least one star, with the first ship and with the ships a level asks most of, and the
// level's staged events are seen to have happened in the scene it leaves behind. Left at rest
// a ship runs out of fuel at 200 s; held full ahead into the islands of the busy channel it
// wrecks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/SqlitePrefs.h"
#include "platform/Value.h"
#include "support/GameProcess.h"

namespace {

// An object of a scene dump, by name, depth first; nullptr when the dump has none.
const tw::Value* findObject(const tw::Value& objects, const std::string& name) {
    for (const tw::Value& o : objects.asArray()) {
        if (o["name"].asString() == name) return &o;
        if (const tw::Value* c = findObject(o["children"], name)) return c;
    }
    return nullptr;
}

const tw::Value* findComponent(const tw::Value& object, const std::string& type) {
    for (const tw::Value& c : object["components"].asArray())
        if (c["type"].asString() == type) return &c;
    return nullptr;
}

// What a level's scene must show once it is won: an object active, a trigger used up (the
// ship's rules switch such a trigger's collider off, or destroy it), or a set piece turned.
struct Sign {
    enum Kind { Active, TriggerUsed, TurnedZ } kind;
    const char* object;
    float degrees = 0;  // TurnedZ: the local z angle it swung to, 0 … 360
};

class LevelsTest : public ::testing::Test {
protected:
    twtest::TempDir dir;

    /// A fresh data folder for one run, with values already stored as a player would have
    /// left them (the ship chosen in the shop, the tutorial finished).
    std::string dataDir(const std::string& name, const std::vector<std::pair<std::string, int>>& stored = {}) {
        const std::string d = dir / name;
        std::filesystem::create_directories(d);
        if (!stored.empty()) {
            tw::Log log;
            tw::SqlitePrefs prefs(d + "/prefs.sqlite", log);
            for (const auto& [key, value] : stored) prefs.setInt(key, value);
        }
        return d;
    }

    twtest::GameRun play(int level, const std::string& data, std::vector<std::string> more) {
        std::vector<std::string> args{"--headless", "--scene", "Level" + std::to_string(level), "--level",
                                      std::to_string(level), "--network", "none", "--quiet", "--data-dir", data};
        args.insert(args.end(), more.begin(), more.end());
        return twtest::runGame(dir.path(), args);
    }
};

TEST_F(LevelsTest, AutopilotWinsEveryLevelWithAStarAndTheLevelsEventsHappenOnTheWay) {
    struct Row {
        int level;
        int truck;          // "TruckID": the ship from the shop (0 the first, 4 the largest)
        bool tutorialDone;  // "TutorialComplete" stored as 1 before the run
        std::vector<Sign> signs;
        const char* why;
    };
    const Row rows[] = {
        // level, ship, tutorial done, what the scene shows afterwards, why the row exists
        {1, 0, false, {{Sign::TriggerUsed, "ParkHelp"}, {Sign::TriggerUsed, "BreakHelp"}, {Sign::Active, "StarTray"}},
         "the tutorial running: lessons the captain does not answer slow him, never stop him"},
        {1, 0, true, {{Sign::Active, "SteeringWheel"}, {Sign::Active, "StopButton"}},
         "the tutorial finished: every control from the start, no hints"},
        {2, 0, false, {{Sign::TriggerUsed, "DestinationTrigger"}, {Sign::Active, "FreighterWarning"}},
         "the easy harbour run, past the freighter's warning lamp"},
        {3, 0, false, {{Sign::TriggerUsed, "DestinationTrigger"}}, "crossing traffic and a patrol woken on the way"},
        {4, 0, false, {{Sign::TriggerUsed, "TideOn"}, {Sign::TriggerUsed, "RainOff"}, {Sign::TriggerUsed, "RainON"},
                       {Sign::TriggerUsed, "TideOff"}},
         "the storm: tide up, rain off and on again, tide down"},
        {5, 0, false, {{Sign::TriggerUsed, "PlaneTakeOff"}, {Sign::Active, "PlaneExplosion"}, {Sign::Active, "CrashFire"},
                       {Sign::TriggerUsed, "PlaneCrash Sound"}},
         "the plane takes off, crashes into its zone and burns on the water"},
        {6, 0, false, {{Sign::TurnedZ, "BridgeLeafWest", 80}, {Sign::TurnedZ, "BridgeLeafEast", 280},
                       {Sign::Active, "circleround2"}, {Sign::Active, "ramp"}, {Sign::TurnedZ, "PalletTilt", 40},
                       {Sign::TurnedZ, "Fallobj", 90}},
         "the bridge leaves swing open; the lift span is waited for; the yard's gantry and the quay works go off"},
        {6, 4, false, {{Sign::TurnedZ, "BridgeLeafWest", 80}}, "the largest hull under the lift span"},
        {7, 0, false, {{Sign::TriggerUsed, "TideOn"}, {Sign::TriggerUsed, "TideOff"}},
         "the tide with pontoon ferries crossing"},
        {7, 2, false, {}, "a long hull across the pontoon lanes"},
        {8, 0, false, {}, "the long haul: the slowest ship needs a can on the way"},
        {9, 0, false, {{Sign::TriggerUsed, "TideOn"}, {Sign::TriggerUsed, "TideOff"}}, "storm, ferries and a narrow berth"},
        {9, 4, false, {}, "the largest hull into the narrow berth"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("Level" + std::to_string(r.level) + " ship " + std::to_string(r.truck + 1) + ": " + r.why);
        std::vector<std::pair<std::string, int>> stored{{"TruckID", r.truck}};
        if (r.tutorialDone) stored.emplace_back("TutorialComplete", 1);
        const std::string data =
            dataDir("L" + std::to_string(r.level) + "s" + std::to_string(r.truck) + (r.tutorialDone ? "t" : ""), stored);
        const std::string dump = data + "/dump.json";
        twtest::GameRun run = play(r.level, data, {"--autopilot", "--until", "won", "--max-seconds", "400", "--dump", dump});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const tw::Value s = run.summary();
        ASSERT_TRUE(s.isObject()) << run.out;
        EXPECT_EQ(s["outcome"].asString(), "won") << run.out;
        EXPECT_GE(s["stars"].asInt(), 1) << run.out;
        EXPECT_GT(s["hull"].asNumber(), 0);
        EXPECT_GT(s["fuel"].asNumber(), 0);
        EXPECT_LT(s["game_time"].asNumber(), 300);

        std::string err;
        const tw::Value scene = tw::Value::loadJsonFile(dump, &err);
        ASSERT_TRUE(err.empty()) << err;
        const tw::Value source =
            tw::Value::loadJsonFile(std::string(TW_ASSET_DIR) + "/scenes/Level" + std::to_string(r.level) + ".json", &err);
        ASSERT_TRUE(err.empty()) << err;
        for (const Sign& sign : r.signs) {
            SCOPED_TRACE(sign.object);
            ASSERT_NE(findObject(source["objects"], sign.object), nullptr) << "not in the level's scene";
            const tw::Value* o = findObject(scene["objects"], sign.object);
            switch (sign.kind) {
                case Sign::Active:
                    ASSERT_NE(o, nullptr);
                    EXPECT_TRUE((*o)["active"].asBool());
                    break;
                case Sign::TriggerUsed:
                    // Destroyed, or its collider switched off.
                    if (const tw::Value* c = o ? findComponent(*o, "BoxCollider") : nullptr) {
                        EXPECT_FALSE((*c)["enabled"].asBool());
                    }
                    break;
                case Sign::TurnedZ: {
                    ASSERT_NE(o, nullptr);
                    const auto& rot = (*o)["rotation"].asArray();
                    ASSERT_EQ(rot.size(), 3u);
                    EXPECT_NEAR(rot[2].asNumber(), sign.degrees, 3);
                    break;
                }
            }
        }
    }
}

TEST_F(LevelsTest, TutorialAnsweredLessonByLessonIsWonAndStoredAsComplete) {
    // The captain drives; the script presses what each lesson shows, about a second after it
    // appears (the lessons come at these game times on the first ship's way).
    const std::string script = dir / "lessons.txt";
    std::ofstream(script) << "9 button SteeringWheel\n"     // steering: the wheel's binding
                             "15 button CameraButton\n"     // camera: round to the top view
                             "15.2 button CameraButton\n"
                             "15.4 button CameraButton\n"
                             "17 button HornButton\n"       // horn, then the throttle lesson
                             "18 button MainThrottle\n"     // the lever's binding
                             "41 button CameraButton\n"     // back from the top view once shown again
                             "56 button StopButton\n";      // stop, for the crossing ferry
    const std::string data = dataDir("lessons");
    const std::string dump = data + "/dump.json";
    twtest::GameRun run = play(1, data, {"--autopilot", "--input", script, "--until", "won", "--max-seconds", "400",
                                         "--dump", dump});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const tw::Value s = run.summary();
    EXPECT_EQ(s["outcome"].asString(), "won") << run.out;
    EXPECT_GE(s["stars"].asInt(), 1);
    // Each answer ends its lesson's slow motion (0.1) at once: little of the run was slowed.
    // Left unanswered, the slowed stretches last until a later lesson ends them, and the run
    // takes nearly five times the frames of its game time at full speed.
    EXPECT_LT(s["frames"].asNumber(), 1.6 * 60 * s["game_time"].asNumber());
    std::string err;
    const tw::Value scene = tw::Value::loadJsonFile(dump, &err);
    ASSERT_TRUE(err.empty()) << err;
    EXPECT_EQ(scene["time_scale"].asNumber(), 1);  // no lesson left waiting in slow motion
    const tw::Value* faded = findObject(scene["objects"], "Faded");
    ASSERT_NE(faded, nullptr);
    EXPECT_FALSE((*findComponent(*faded, "Image"))["enabled"].asBool());
    tw::Log log;
    tw::SqlitePrefs prefs(data + "/prefs.sqlite", log);
    EXPECT_EQ(prefs.getInt("TutorialComplete"), 1);
}

TEST_F(LevelsTest, ThrottleAtRestOnLevel2RunsOutOfFuelAt200Seconds) {
    twtest::GameRun run = play(2, dataDir("fuel"), {"--until", "lost", "--max-seconds", "400"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const tw::Value s = run.summary();
    EXPECT_EQ(s["outcome"].asString(), "lost");
    EXPECT_EQ(s["fail_text"].asString(), "Your Ship Fuel is Over!!");
    EXPECT_NEAR(s["game_time"].asNumber(), 203.5, 0.1);  // empty at 200 s, the failed screen 3.5 s later
    EXPECT_EQ(s["fuel"].asNumber(), 0);
    EXPECT_EQ(s["hull"].asNumber(), 1);
    EXPECT_EQ(s["stars"].asInt(), 0);
}

TEST_F(LevelsTest, FullAheadWithTheWheelLeftAloneOnLevel3RunsOntoTheIslandsAndWrecks) {
    // The lever full ahead from the start and nothing else: the channel between the islands
    // is not where a ship drifts by itself.
    const std::string script = dir / "full-ahead.txt";
    std::ofstream(script) << "0 throttle 1\n";
    twtest::GameRun run = play(3, dataDir("wreck"), {"--input", script, "--until", "lost", "--max-seconds", "400"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const tw::Value s = run.summary();
    EXPECT_EQ(s["outcome"].asString(), "lost");
    EXPECT_EQ(s["fail_text"].asString(), "Engine Burst, Leave the Ship now!!");
    EXPECT_EQ(s["hull"].asNumber(), 0);
    EXPECT_GT(s["fuel"].asNumber(), 0);  // wrecked long before the tank ran dry
}

}  // namespace
