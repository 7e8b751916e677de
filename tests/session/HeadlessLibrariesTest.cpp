// A headless run of the real binary loads no windowing, GL or audio library: those belong to
// the desktop program it hands over to. The loader's own trace lists every file it maps,
// those opened at run time included.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <vector>

#include "support/GameProcess.h"

namespace {

TEST(HeadlessLibraries, AHeadlessLevelRunLoadsNoDesktopLibrary) {
    twtest::TempDir dir;
    ::setenv("LD_DEBUG", "files", 1);
    auto run = twtest::runGame(dir.path(), {"--headless", "--scene", "Level2", "--level", "2", "--max-seconds", "3",
                                            "--network", "none", "--quiet", "--data-dir", dir / "data"});
    ::unsetenv("LD_DEBUG");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.summary()["scene"].asString(), "Level2");

    const std::regex loaded(R"(file=(\S+)\s+\[\d+\];\s+generating link map)");
    const std::regex desktop(R"((SDL|libGL|libEGL|epoxy|openal|X11|xcb|wayland|asound|pulse|drm))", std::regex::icase);
    std::vector<std::string> files, unwanted;
    std::istringstream err(run.err);
    for (std::string line; std::getline(err, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, loaded)) continue;
        files.push_back(m[1]);
        if (std::regex_search(files.back(), desktop)) unwanted.push_back(files.back());
    }
    ASSERT_GT(files.size(), 5u) << "the loader's trace was not seen";
    EXPECT_TRUE(unwanted.empty()) << unwanted.size() << " desktop libraries, the first " << unwanted.front();
}

}  // namespace
