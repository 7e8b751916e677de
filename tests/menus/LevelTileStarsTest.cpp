// The level selection as the real headless game shows it: each open tile lights as many of
// its stars as the best run of its level earned.
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "session/GameSession.h"
#include "support/GameProcess.h"

TEST(LevelTileStars, OpenTilesLightTheirBestStars) {
    twtest::TempDir dir;
    SessionOptions o;
    o.scene = "LevelSelection";
    o.dataDir = dir / "data";
    o.quiet = true;
    o.network = "none";
    GameSession runner(o);
    ASSERT_TRUE(runner.start()) << runner.error();
    tw::World& w = runner.world();
    w.prefs().setInt("TotalLevelUnlocked", 3);
    const int best[] = {3, 1, 2, 0};  // levels 1 to 4; level 4 is open and not yet won
    for (int level = 1; level <= 4; ++level)
        if (best[level - 1]) w.prefs().setInt("LevelStars" + std::to_string(level), best[level - 1]);
    for (int i = 0; i < 10; ++i) runner.step();
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(w.find("level" + std::to_string(level))->activeInHierarchy()) << "the tile is open";
        for (int k = 1; k <= 3; ++k) {
            const tw::Image* star = w.find("Level" + std::to_string(level) + "Star" + std::to_string(k))->getComponent<tw::Image>();
            const bool lit = star->color.a > 0.9f && star->color.r > 0.9f;
            EXPECT_EQ(lit, k <= best[level - 1]) << "star " << k;
        }
    }
}
