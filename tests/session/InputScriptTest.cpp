// Scripted input for the headless game: the line format and its errors, when commands apply,
// what each does to the scene, and whole runs of the game binary driven by a script.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "controls/SteeringWheel.h"
#include "platform/ScrollBar.h"
#include "platform/Value.h"
#include "platform/World.h"
#include "session/GameSession.h"
#include "session/InputScript.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

using twtest::GameRun;
using twtest::TempDir;
using twtest::readFile;

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// An asset folder with the game's templates and the test scene: --assets replaces them all.
std::string makeAssets(const TempDir& dir) {
    const std::string root = dir / "assets";
    fs::create_directories(root + "/scenes");
    fs::copy(fs::path(TW_ASSET_DIR) / "templates", root + "/templates", fs::copy_options::recursive);
    const fs::path data = fs::path(TW_TEST_DATA_DIR);
    for (const char* scene : {"ScriptedControls.json", "ScriptedShip.json"})
        fs::copy_file(data / "scenes" / scene, root + "/scenes/" + scene);
    return root;
}

GameRun runGame(const TempDir& dir, std::vector<std::string> args) { return twtest::runGame(dir.path(), std::move(args)); }

// --- the format -----------------------------------------------------------------------------

TEST(InputScript, WellFormedScriptsParseToTheirCommands) {
    InputScript s;
    std::string err;
    ASSERT_TRUE(s.parse("# a voyage\n"
                        "\n"
                        "  0 throttle 1   # full ahead\n"
                        "2.5\tsteer -0.5\r\n"
                        "-1 tilt 0 -1e-1 +0.9\n"
                        "1 button Play Button  \n"
                        "1 throttle 0.5",  // no final newline; equal time keeps file order
                        "v.txt", err))
        << err;
    const auto& c = s.commands();
    ASSERT_EQ(c.size(), 5u);
    // Applied in time order; a negative time is simply due at once.
    EXPECT_EQ(c[0].kind, InputScript::Kind::Tilt);
    EXPECT_EQ(c[0].line, 5);
    EXPECT_DOUBLE_EQ(c[0].time, -1);
    EXPECT_FLOAT_EQ(c[0].value[1], -0.1f);
    EXPECT_FLOAT_EQ(c[0].value[2], 0.9f);
    EXPECT_EQ(c[1].kind, InputScript::Kind::Throttle);
    EXPECT_EQ(c[1].line, 3);
    EXPECT_EQ(c[2].kind, InputScript::Kind::Button);
    EXPECT_EQ(c[2].name, "Play Button");
    EXPECT_EQ(c[3].kind, InputScript::Kind::Throttle);
    EXPECT_EQ(c[3].line, 7);
    EXPECT_EQ(c[4].kind, InputScript::Kind::Steer);
    EXPECT_DOUBLE_EQ(c[4].time, 2.5);
    EXPECT_FLOAT_EQ(c[4].value[0], -0.5f);
}

TEST(InputScript, MalformedLinesAreReportedWithFileAndLine) {
    struct Case {
        const char* text;
        const char* message;  // the whole error must start with "input s.txt:" and hold this
    };
    const Case cases[] = {
        // script                                 expected message
        {"0 fly 1", "s.txt:1: unknown command \"fly\""},            // not a command
        {"0 throttle 1\n\n# x\n0 throttle", "s.txt:4: throttle takes 1 number, got 0"},  // counts comments and blanks
        {"0 throttle 1 2", "s.txt:1: throttle takes 1 number, got 2"},  // too many
        {"0 tilt 1 2", "s.txt:1: tilt takes 3 numbers, got 2"},     // too few for tilt
        {"0 steer left", "s.txt:1: steer: \"left\" is not a number"},  // a word for a number
        {"0 steer 0.5x", "s.txt:1: steer: \"0.5x\" is not a number"},  // trailing junk
        {"0 throttle nan", "s.txt:1: throttle: \"nan\" is not a number"},  // NaN would poison the axis
        {"0 tilt 0 inf 0", "s.txt:1: tilt: \"inf\" is not a number"},  // so would infinity
        {"nan throttle 1", "s.txt:1: time \"nan\" is not a number"},   // NaN time never comes due
        {"soon throttle 1", "s.txt:1: time \"soon\" is not a number"},  // a word for the time
        {"3", "s.txt:1: a command must follow the time"},              // time alone
        {"1 button", "s.txt:1: button needs a name"},                  // button without a name
        {"1 Throttle 1", "s.txt:1: unknown command \"Throttle\""},     // commands are case-sensitive
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        InputScript s;
        std::string err;
        EXPECT_FALSE(s.parse(c.text, "s.txt", err));
        EXPECT_EQ(err.rfind("input s.txt:", 0), 0u) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_TRUE(s.commands().empty());
    }
}

TEST(InputScript, MissingFileIsAnError) {
    InputScript s;
    std::string err;
    EXPECT_FALSE(s.load("no/such/script.txt", err));
    EXPECT_NE(err.find("input no/such/script.txt"), std::string::npos) << err;
}

// --- a run in process: when commands apply and what they do ---------------------------------------

class InputScriptRun : public ::testing::Test {
protected:
    struct Seen {
        double time;
        float axis, wheel, lever;
        tw::Vec3 tilt;
    };
    // Runs the test scene for `seconds` at 0.25 s frames (exact in binary) with a script.
    void play(const std::string& script, double seconds) {
        writeFile(dir / "script.txt", script);
        SessionOptions o;
        o.scene = "ScriptedControls";
        o.assetDir = makeAssets(dir);
        o.dataDir = dir / "data";
        o.inputFile = dir / "script.txt";
        o.dt = 0.25f;
        o.maxSeconds = seconds;
        o.quiet = true;
        runner = std::make_unique<GameSession>(o);
        ASSERT_TRUE(runner->start()) << runner->error();
        runner->world().afterFrame = [this](tw::World& w) {
            auto* lever = w.find("ThrottleLever")->getComponent<tw::ScrollBar>();
            seen.push_back({w.time().time, w.input().getAxis("Vertical"), SteeringWheel::current()->angle(),
                            lever->value(), w.input().acceleration()});
        };
        ASSERT_EQ(runner->run(), 0);
    }
    TempDir dir;
    std::unique_ptr<GameSession> runner;
    std::vector<Seen> seen;
};

TEST_F(InputScriptRun, CommandsApplyInTheFirstFrameThatReachesTheirTime) {
    play("0.5 throttle 0\n"      // frame 2 (t = 0.5) exactly
         "0.6 steer -0.5\n"      // frame 3 (t = 0.75): the first to reach 0.6
         "1.0 tilt 0.1 0.2 -0.9\n"
         "1.25 button FullAhead\n"
         "1.5 button Nowhere\n"  // no such button: a warning, the run goes on
         "1.75 steer 0.25\n",
         2.0);
    ASSERT_EQ(seen.size(), 8u);
    // frame:      1     2     3     4     5     6     7     8
    // time:     0.25  0.50  0.75  1.00  1.25  1.50  1.75  2.00
    EXPECT_EQ(seen[0].axis, 0);
    EXPECT_EQ(seen[0].lever, 0.5f);
    EXPECT_EQ(seen[1].axis, -1);  // through the lever's handler: 2 × 0 − 1
    EXPECT_EQ(seen[1].lever, 0);
    EXPECT_EQ(seen[1].wheel, 0);
    EXPECT_EQ(seen[2].wheel, -60);  // −0.5 × the wheel's 120°
    EXPECT_EQ(seen[3].wheel, -60);  // held: no spring back until the next steer
    EXPECT_EQ(seen[3].tilt, (tw::Vec3{0.1f, 0.2f, -0.9f}));
    EXPECT_EQ(seen[4].axis, 1);     // the button's click reached the handler
    EXPECT_EQ(seen[4].lever, 0);
    EXPECT_TRUE(runner->world().log().contains("input " + (dir / "script.txt") + ":5: no active button named \"Nowhere\""));
    EXPECT_EQ(seen[6].wheel, 30);
    EXPECT_EQ(seen[7].wheel, 30);
}

TEST_F(InputScriptRun, SummaryReportsThePlayersShip) {
    play("", 0.5);
    tw::Value ship = runner->summary()["ship"];
    ASSERT_TRUE(ship.isObject());
    const auto& p = ship["position"].asArray();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_FLOAT_EQ(p[0].asFloat(), 3);
    EXPECT_FLOAT_EQ(p[2].asFloat(), -4);
    EXPECT_NEAR(ship["heading"].asNumber(), 90, 1e-3);  // turned to face +x
    EXPECT_NEAR(ship["speed"].asNumber(), 0, 1e-6);
}

// --- the game binary --------------------------------------------------------------------------

TEST(InputScriptGame, MalformedScriptStopsTheRunBeforeItStarts) {
    TempDir dir;
    writeFile(dir / "bad.txt", "0 throttle 1\n1 steer\n");
    GameRun r = runGame(dir, {"--headless", "--scene", "Menu", "--input", dir / "bad.txt", "--data-dir", dir / "data",
                              "--quiet"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.exitCode, -1);
    EXPECT_NE(r.err.find("input " + (dir / "bad.txt") + ":2: steer takes 1 number, got 0"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_FALSE(fs::exists(dir / "data"));  // nothing ran, nothing was saved
}

TEST(InputScriptGame, SummaryHasNoShipWithoutAPlayer) {
    TempDir dir;
    GameRun r = runGame(dir, {"--headless", "--scene", "Menu", "--max-seconds", "0.5", "--data-dir", dir / "data",
                              "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    tw::Value s = r.summary();
    ASSERT_TRUE(s.isObject()) << r.out;
    EXPECT_EQ(s.find("ship"), nullptr);
}

// A bare driven ship without wheel: throttle goes through the lever, steering through the
// "Horizontal" axis the ship falls back on.
TEST(InputScriptGame, ScriptedThrottleAndSteeringDriveTheShip) {
    TempDir dir;
    const std::string assets = makeAssets(dir);
    auto drive = [&](const char* script) {
        writeFile(dir / "script.txt", script);
        GameRun r = runGame(dir, {"--headless", "--assets", assets, "--scene", "ScriptedShip", "--input",
                                  dir / "script.txt", "--max-seconds", "5", "--dt", "0.02", "--data-dir", dir / "data",
                                  "--quiet"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        tw::Value ship = r.summary()["ship"];
        EXPECT_TRUE(ship.isObject()) << r.out;
        return ship;
    };
    tw::Value stopped = drive("0 throttle 0.5\n");
    tw::Value ahead = drive("0 throttle 1\n");
    tw::Value turning = drive("0 throttle 1\n0 steer 1\n");
    EXPECT_NEAR(stopped["speed"].asNumber(), 0, 1e-3);
    EXPECT_GT(ahead["speed"].asNumber(), 5);
    EXPECT_GT(ahead["position"].asArray()[2].asNumber(), 5);  // forward is +z
    EXPECT_NEAR(ahead["heading"].asNumber(), 0, 1e-3);
    const double heading = turning["heading"].asNumber();
    EXPECT_TRUE(heading > 5 && heading < 180) << "a right turn; heading " << heading;
}

TEST(InputScriptGame, FullAheadOnThePhysicsTestSceneGetsTheShipGoing) {
    if (!fs::exists(fs::path(TW_ASSET_DIR) / "scenes" / "PhysicsTest.json"))
        GTEST_SKIP() << "the scene PhysicsTest is not there yet";
    TempDir dir;
    auto speedAfter = [&](const char* throttle) {
        writeFile(dir / "script.txt", std::string("0 throttle ") + throttle + "\n");
        GameRun r = runGame(dir, {"--headless", "--scene", "PhysicsTest", "--input", dir / "script.txt",
                                  "--max-seconds", "20", "--dt", "0.02", "--data-dir", dir / "data", "--quiet"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        tw::Value ship = r.summary()["ship"];
        EXPECT_TRUE(ship.isObject()) << r.out;
        return ship["speed"].asNumber();
    };
    const double stopped = speedAfter("0.5");
    const double ahead = speedAfter("1");
    EXPECT_GT(ahead, stopped + 1.0) << "stopped " << stopped << " m/s, full ahead " << ahead << " m/s";
}

}  // namespace
