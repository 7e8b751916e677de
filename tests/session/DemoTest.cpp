// The demo as a person without a display sees it: the real game from the splash through the
// menus into the first level, which the demo captain wins, told line by line on stdout and
// ended by the summary; without --quiet the console carries only real messages.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/Value.h"
#include "support/GameProcess.h"

namespace {

TEST(Demo, WalksTheMenusIntoTheFirstLevelWinsItAndEndsWithTheSummary) {
    twtest::TempDir dir;
    twtest::GameRun r = twtest::runGame(dir.path(), {"--headless", "--demo", "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const tw::Value s = r.summary();
    ASSERT_TRUE(s.isObject()) << r.out;
    EXPECT_EQ(s["outcome"].asString(), "won");
    EXPECT_EQ(s["scene"].asString(), "Level1");
    EXPECT_GE(s["stars"].asInt(), 1);

    // The scenes in the order a new player meets them, then the level's own lines.
    std::vector<std::string> scenes;
    bool pickup = false, fuel = false, result = false;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '{') continue;
        EXPECT_EQ(line.rfind("[", 0), 0u) << "a progress line starts with its game time: " << line;
        if (auto at = line.find("] scene "); at != std::string::npos) scenes.push_back(line.substr(at + 8));
        pickup |= line.find("star picked up") != std::string::npos;
        fuel |= line.find("] fuel ") != std::string::npos;
        result |= line.find("] won: " + std::to_string(s["stars"].asInt()) + " stars") != std::string::npos;
    }
    const std::vector<std::string> road{"Splash", "Menu", "ShipSelection", "LevelSelection", "Loading", "Level1"};
    EXPECT_EQ(scenes, road);
    EXPECT_TRUE(pickup);
    EXPECT_TRUE(fuel);
    EXPECT_TRUE(result);
}

TEST(Demo, WithoutQuietTheConsoleCarriesNoDebugLines) {
    // The menus (settings, shop), and the levels with pickups, pop-ins, walkers and the most
    // set pieces: what they did is kept for tests, not printed among the player's lines.
    const std::vector<std::vector<std::string>> runs{
        {"--demo"},
        {"--scene", "Level2", "--level", "2", "--autopilot", "--until", "won"},
        {"--scene", "Level5", "--level", "5", "--autopilot", "--until", "won"},
        {"--scene", "Level6", "--level", "6", "--autopilot", "--until", "won"},
    };
    for (std::vector<std::string> args : runs) {
        SCOPED_TRACE(args.size() > 1 ? args[1] : args[0]);
        twtest::TempDir dir;
        for (const char* a : {"--headless", "--network", "none", "--ads", "none", "--data-dir"}) args.push_back(a);
        args.push_back(dir / "data");
        const twtest::GameRun r = twtest::runGame(dir.path(), args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.summary()["outcome"].asString(), "won");
        EXPECT_EQ(r.err, "");
        std::istringstream out(r.out);
        for (std::string line; std::getline(out, line);)
            EXPECT_TRUE(line.empty() || line[0] == '[' || line[0] == '{') << "a stray line: " << line;
    }
}

}  // namespace
