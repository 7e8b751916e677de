// The headless flags of the online extras: --network, --setting and --ads reach the world
// before the first scene starts, bad values stop the run, and without a network the splash
// scene moves on to the menu at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Ads.h"
#include "platform/Http.h"
#include "platform/Network.h"
#include "platform/Settings.h"
#include "platform/World.h"
#include "session/HeadlessRunner.h"

namespace fs = std::filesystem;

namespace {

// Parses a command line as main() does.
bool parse(std::vector<std::string> args, HeadlessOptions& out, std::string& error) {
    args.insert(args.begin(), "tidewright");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    bool help = false, headless = false;
    return parseHeadlessOptions(static_cast<int>(argv.size()), argv.data(), out, error, help, headless);
}

class HeadlessRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() / ("tw_flags_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }
    fs::path dataDir;
};

TEST_F(HeadlessRunnerTest, FlagsReachTheWorldBeforeTheFirstSceneStarts) {
    HeadlessOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--headless", "--quiet", "--data-dir", dataDir.string(), "--network", "carrier", "--setting",
                       "promotionDocument=http://127.0.0.1:1/p.xml", "--setting", "storePage=https://s.example/x=y",
                       "--ads", "skipped", "--max-seconds", "0.5"},
                      o, error))
        << error;
    HeadlessRunner runner(o);
    ASSERT_TRUE(runner.start()) << runner.error();
    tw::World& w = runner.world();
    EXPECT_EQ(w.network().reachability(), tw::Reachability::ReachableViaCarrier);
    EXPECT_EQ(w.settings().get(tw::Settings::kPromotionDocument), "http://127.0.0.1:1/p.xml");
    EXPECT_EQ(w.settings().get(tw::Settings::kStorePage), "https://s.example/x=y") << "split at the first '='";
    EXPECT_TRUE(w.settings().has(tw::Settings::kChannelPage)) << "the settings file is still read underneath";
    EXPECT_EQ(w.ads().fill("rewardedVideo"), tw::Ads::Fill::Skipped);
}

TEST_F(HeadlessRunnerTest, BadValuesStopTheRunBeforeItStarts) {
    struct Case {
        std::vector<std::string> args;
        bool parses;  // false: refused by the parser; true: refused by start()
    };
    // arguments, where they are refused
    const Case cases[] = {
        {{"--network", "wifi"}, false},          // not one of none, carrier, lan
        {{"--ads", "sometimes"}, false},         // not a fill of the provider
        {{"--setting", "promotionDocument"}, true},  // no '='
        {{"--setting", "=https://x.example"}, true},  // no key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        HeadlessOptions o;
        o.dataDir = dataDir.string();
        o.quiet = true;
        std::string error;
        const bool parsed = parse(c.args, o, error);
        EXPECT_EQ(parsed, c.parses) << error;
        if (parsed) {
            HeadlessRunner runner(o);
            EXPECT_FALSE(runner.start());
            EXPECT_NE(runner.error().find("--setting"), std::string::npos) << runner.error();
        }
    }
}

TEST_F(HeadlessRunnerTest, WithoutANetworkTheSplashSceneMovesToTheMenuAtOnce) {
    HeadlessOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--headless", "--quiet", "--data-dir", dataDir.string(), "--network", "none", "--max-seconds",
                       "0.1"},
                      o, error))
        << error;
    HeadlessRunner runner(o);
    ASSERT_TRUE(runner.start()) << runner.error();
    EXPECT_EQ(runner.run(), 0);
    EXPECT_EQ(runner.world().sceneName(), "Menu");
    EXPECT_TRUE(runner.world().linksOpened().empty());
    EXPECT_EQ(runner.world().http().pending(), 0u) << "nothing was fetched";
}

}  // namespace
