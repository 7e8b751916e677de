// The headless session's frames while the game runs slowed: each still moves game time on by
// dt (so slow-motion lessons cost no more frames than play), real time by dt / scale (so
// real-time waits and tweens keep their length in real seconds), stretched at most tenfold.
#include <gtest/gtest.h>

#include "platform/World.h"
#include "session/GameSession.h"
#include "support/GameProcess.h"

namespace {

TEST(HeadlessPacing, SlowedFramesKeepTheGamePaceAndRealTimeItsLength) {
    struct Case {
        float scale;
        double gamePerFrame, realPerFrame;
    };
    const float dt = 1.0f / 60;
    const Case cases[] = {
        {1.0f, dt, dt},            // full pace: as given
        {0.1f, dt, dt / 0.1f},     // the tutorial's slow motion
        {0.5f, dt, dt / 0.5f},
        {0.01f, dt * 0.1, dt * 10},  // stretched tenfold at most
        {0.0f, 0, dt},             // frozen: real time still runs at dt
    };
    for (const Case& c : cases) {
        twtest::TempDir dir;
        SessionOptions o;
        o.scene = "Menu";
        o.quiet = true;
        o.network = "none";
        o.dataDir = dir / "data";
        GameSession runner(o);
        ASSERT_TRUE(runner.start()) << runner.error();
        tw::World& w = runner.world();
        runner.step();
        w.time().timeScale = c.scale;
        const double game0 = w.time().time, real0 = w.time().unscaledTime;
        for (int i = 0; i < 30; ++i) runner.step();
        EXPECT_NEAR(w.time().time - game0, 30 * c.gamePerFrame, 1e-4) << "scale " << c.scale;
        EXPECT_NEAR(w.time().unscaledTime - real0, 30 * c.realPerFrame, 1e-3) << "scale " << c.scale;
    }
}

}  // namespace
