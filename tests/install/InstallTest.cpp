// The game as a packager installs it: cmake --install into a prefix, the prefix moved
// elsewhere as a whole, and a level played from there; plus what an installed tree holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

#ifdef TW_SANITIZE_BUILD
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif

const char* kInstalled[] = {
    "bin/tidewright",
    "share/tidewright/scenes/Level2.json",
    "share/tidewright/templates/SoundManager.json",
    "share/tidewright/settings.json",
    "share/tidewright/fonts/DejaVuSans.ttf",
    "share/applications/tidewright.desktop",
    "share/metainfo/net.tidewright.Tidewright.metainfo.xml",
    "share/man/man6/tidewright.6",
    "share/icons/hicolor/16x16/apps/tidewright.png",
    "share/icons/hicolor/48x48/apps/tidewright.png",
    "share/icons/hicolor/256x256/apps/tidewright.png",
    "share/icons/hicolor/512x512/apps/tidewright.png",
};

bool fileContains(const std::string& path, const std::string& needle) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.find(needle) != std::string::npos;
}

}  // namespace

TEST(Install, AMovedPrefixStillPlaysALevel) {
    twtest::TempDir tmp;
    const std::string prefix = tmp / "prefix";
    twtest::GameRun inst = twtest::runProgram(tmp.path(), TW_CMAKE, {"--install", TW_BUILD_DIR, "--prefix", prefix});
    ASSERT_EQ(inst.exitCode, 0) << inst.out << inst.err;
    for (const char* f : kInstalled) EXPECT_TRUE(fs::exists(fs::path(prefix) / f)) << f;

    // Nothing in the binary points back at the build: the data is found from where it is.
    // A sanitizer build is the exception: its undefined-behaviour checks keep each source
    // file's name as the compiler was given it, which the prefix map does not reach.
    if (!kSanitizerBuild) {
        EXPECT_FALSE(fileContains(prefix + "/bin/tidewright", TW_SOURCE_DIR)) << "the source path is in the binary";
        EXPECT_FALSE(fileContains(prefix + "/bin/tidewright", TW_BUILD_DIR)) << "the build path is in the binary";
    }

    const std::string moved = tmp / "elsewhere/games";
    fs::create_directories(fs::path(moved).parent_path());
    fs::rename(prefix, moved);
    twtest::GameRun run = twtest::runProgram(tmp.path(), moved + "/bin/tidewright",
                                             {"--headless", "--scene", "Level2", "--level", "2", "--autopilot", "--until",
                                              "won", "--data-dir", tmp / "data", "--quiet", "--network", "none"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    tw::Value s = run.summary();
    EXPECT_EQ(s["outcome"].asString(), "won") << run.out;
    EXPECT_EQ(s["stars"].asInt(), 3);

    // --assets still wins over the installed data.
    twtest::GameRun other = twtest::runProgram(tmp.path(), moved + "/bin/tidewright",
                                               {"--headless", "--scene", "Level2", "--assets", tmp / "nowhere",
                                                "--max-seconds", "1", "--data-dir", tmp / "data", "--quiet"});
    EXPECT_NE(other.exitCode, 0) << "an asset folder without the scene cannot start it";
}

TEST(Install, TheManPageNamesEveryFlagOfHelp) {
    twtest::TempDir tmp;
    twtest::GameRun help = twtest::runGame(tmp.path(), {"--help"});
    ASSERT_EQ(help.exitCode, 0);
    const std::string page = twtest::readFile(std::string(TW_SOURCE_DIR) + "/dist/tidewright.6.in");
    ASSERT_FALSE(page.empty());
    int flags = 0;
    for (size_t at = help.out.find("--"); at != std::string::npos; at = help.out.find("--", at + 2)) {
        size_t end = at + 2;
        while (end < help.out.size() && (std::islower(static_cast<unsigned char>(help.out[end])) || help.out[end] == '-')) ++end;
        std::string flag = help.out.substr(at + 2, end - at - 2);
        if (flag.empty()) continue;
        ++flags;
        // roff writes each hyphen of a flag as \-
        std::string roff = "\\-\\-";
        for (char c : flag) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.find(roff), std::string::npos) << "--" << flag << " is in --help but not in the man page";
    }
    EXPECT_GT(flags, 20);
}
