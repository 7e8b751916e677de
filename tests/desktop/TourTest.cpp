// The tour as a person runs it: the binary renders every named shot into a folder, lists them
// in index.json and index.html, and every picture is a real frame of the size asked for.
#include "desktop/Tour.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "desktop/PngFile.h"
#include "platform/Value.h"
#include "support/DesktopTestApp.h"

namespace {

// Distinct colours (4 bits a channel) of a picture: a blank or one-colour frame has a few.
int colours(const PngFile& png) {
    std::set<int> seen;
    for (size_t i = 0; i + 3 < png.pixels.size(); i += 4)
        seen.insert((png.pixels[i] >> 4) << 8 | (png.pixels[i + 1] >> 4) << 4 | (png.pixels[i + 2] >> 4));
    return static_cast<int>(seen.size());
}

}  // namespace

TEST(Tour, RendersEveryNamedShotWithItsIndex) {
    if (!twtest::offscreenGl()) GTEST_SKIP() << "no GL context on the offscreen driver";
    twtest::TempDir dir;
    const std::string out = dir / "tour";
    twtest::GameRun r = twtest::runGame(dir.path(), {"--tour", out, "--width", "320", "--height", "200", "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    tw::Value index = tw::Value::parseJson(twtest::readFile(out + "/index.json"));
    EXPECT_EQ(index["width"].asNumber(), 320);
    EXPECT_EQ(index["height"].asNumber(), 200);
    const tw::Value::Array& shots = index["shots"].asArray();
    const auto expected = Tour::shots();
    ASSERT_EQ(shots.size(), expected.size()) << "every shot is taken";
    const std::string html = twtest::readFile(out + "/index.html");
    for (size_t i = 0; i < expected.size(); ++i) {
        const tw::Value& e = shots[i];
        const Tour::Shot& s = expected[i];
        SCOPED_TRACE(s.name);
        EXPECT_EQ(e["name"].asString(), s.name);
        EXPECT_EQ(e["file"].asString(), s.name + ".png");
        // Each shot is taken on the scene it names (the splash before it moves on).
        EXPECT_EQ(e["scene"].asString(), s.scene);
        if (s.view >= 0) EXPECT_EQ(e["view"].asString(), Tour::viewName(s.view));
        else EXPECT_TRUE(e["view"].isNull());
        EXPECT_GT(e["game_time"].asNumber(), 0);
        EXPECT_GT(e["ms_per_frame"].asNumber(), 0);
        EXPECT_NE(html.find("src=\"" + s.name + ".png\""), std::string::npos) << "on the contact sheet";

        PngFile png;
        std::string err;
        ASSERT_TRUE(png.read(out + "/" + s.name + ".png", err)) << err;
        EXPECT_EQ(png.width, 320);
        EXPECT_EQ(png.height, 200);
        EXPECT_GT(colours(png), 12) << "a drawn frame, not a blank one";
    }
    // The named shots a player's eye walks through are all there.
    std::set<std::string> names;
    for (const auto& s : expected) names.insert(s.name);
    for (const char* n : {"splash", "menu", "settings", "credits", "shop_ship1", "shop_ship5", "level_selection", "loading",
                          "level1_behind", "level9_top", "pause", "complete", "failed", "storm", "plane_crash", "bridge"})
        EXPECT_TRUE(names.count(n)) << n;
}
