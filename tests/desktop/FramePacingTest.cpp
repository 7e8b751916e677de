// The desktop loop's pacing: offscreen frames never pile up in the driver (memory stays flat
// over thousands of them), and the frame rate follows what is on screen.
#include "desktop/FramePacer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "desktop/DesktopApp.h"
#include "support/DesktopTestApp.h"

namespace {

// Resident memory of this process, megabytes.
double residentMb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

TEST(FramePacing, MemoryStaysFlatOverTwoThousandOffscreenFrames) {
    if (!twtest::offscreenGl()) GTEST_SKIP() << "no GL context on the offscreen driver";
    twtest::TempDir dir;
    SessionOptions o = twtest::desktopOptions(dir, "Level2", 640, 360, 2);
    o.ads = "none";
    o.screenshotFile = dir / "unused.png";
    DesktopApp app(o);
    ASSERT_EQ(app.open(), DesktopApp::OpenResult::Ok) << app.error();
    // Warm up: the meshes, the sea and the font are made in the first frames.
    for (int i = 0; i < 200; ++i) app.frame(1.0f / 60);
    const double warm = residentMb();
    for (int i = 0; i < 1800; ++i) app.frame(1.0f / 60);
    const double after = residentMb();
    EXPECT_LT(after - warm, 48) << "from " << warm << " MB to " << after << " MB";
}

TEST(FramePacing, StillScreensRedrawCalmerThanPlay) {
    const double play = FramePacer::periodFor(true, true), menu = FramePacer::periodFor(false, true),
                 hidden = FramePacer::periodFor(true, false);
    EXPECT_LE(play, 1.0 / 59);
    EXPECT_GE(menu, 2 * play) << "a menu or a paused level needs no full rate";
    EXPECT_GT(hidden, menu) << "nor does a window nobody sees";
}
