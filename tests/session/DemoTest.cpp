// The demo as a person without a display sees it: the real game from the splash through the
// menus into the first level, which the demo captain wins, told line by line on stdout and
// ended by the summary.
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

}  // namespace
