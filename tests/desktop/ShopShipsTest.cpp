// The shop's five ships drawn by the desktop app: each must look unlike the others where the
// player looks, the middle of the screen, or buying another ship would change nothing seen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/DesktopApp.h"
#include "desktop/PngFile.h"
#include "menus/UpgradeScript.h"
#include "platform/World.h"
#include "support/DesktopTestApp.h"

namespace {
constexpr int kW = 480, kH = 270;
}  // namespace

TEST(ShopShips, TheFiveShipsDifferClearlyFromOneAnother) {
    if (!twtest::offscreenGl()) GTEST_SKIP() << "no GL context on the offscreen driver";
    twtest::TempDir dir;
    SessionOptions o = twtest::desktopOptions(dir, "ShipSelection", kW, kH);
    o.ads = "none";
    o.screenshotFile = dir / "unused.png";
    DesktopApp app(o);
    ASSERT_EQ(app.open(), DesktopApp::OpenResult::Ok) << app.error();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) app.frame(1.0f / 30);
    };
    frames(90);  // the fade in and the camera's glide
    // The ship's part of the picture, between the info panel and the buttons.
    const int x0 = kW * 3 / 10, x1 = kW * 7 / 10, y0 = kH / 6, y1 = kH * 6 / 10;
    std::vector<std::vector<int>> shots;
    for (int ship = 0; ship < 5; ++ship) {
        if (ship > 0) {
            UpgradeScript* shop = UpgradeScript::instance.get();
            ASSERT_TRUE(shop);
            shop->onButtonClick("rightArrow");
            frames(75);
        }
        const std::string path = dir / ("ship" + std::to_string(ship) + ".png");
        std::string err;
        ASSERT_TRUE(app.saveScreenshot(path, err)) << err;
        PngFile png;
        ASSERT_TRUE(png.read(path, err)) << err;
        std::vector<int> crop;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c) crop.push_back(png.pixels[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4 + c]);
        shots.push_back(std::move(crop));
    }
    // Shapes, not liveries: each pixel as white paint, dark glass and shade, or anything else,
    // so two hulls alike but for their colour count as alike.
    auto kind = [](const std::vector<int>& s, size_t i) {
        const int r = s[i * 3], g = s[i * 3 + 1], b = s[i * 3 + 2];
        if (r > 175 && g > 175 && b > 165) return 1;
        if (r + g + b < 150) return 2;
        return 0;
    };
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b) {
            int changed = 0;
            const size_t n = shots[static_cast<size_t>(a)].size() / 3;
            for (size_t i = 0; i < n; ++i) {
                changed += kind(shots[static_cast<size_t>(a)], i) != kind(shots[static_cast<size_t>(b)], i) ? 1 : 0;
            }
            const double share = static_cast<double>(changed) / static_cast<double>(n);
            EXPECT_GT(share, 0.04) << "ships " << a + 1 << " and " << b + 1 << " look alike";
        }
}
