// The headless flags of the online extras: --network, --setting and --ads reach the world
// before the first scene starts, bad values stop the run, and without a network the splash
// scene moves on to the menu at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "platform/Ads.h"
#include "platform/AssetBundle.h"
#include "platform/Http.h"
#include "platform/Network.h"
#include "platform/Settings.h"
#include "platform/World.h"
#include "online/ReadXML.h"
#include "platform/GameObject.h"
#include "session/GameSession.h"
#include "support/TestImages.h"
#include "support/TestServer.h"

namespace fs = std::filesystem;

namespace {

// Parses a command line as main() does.
bool parse(std::vector<std::string> args, SessionOptions& out, std::string& error) {
    // The program name goes in before the pointers are gathered: argv points into the strings of
    // args, and an insertion afterwards would shift or reallocate them. Since args is a by-value
    // copy, the caller's list keeps its contents.
    args.insert(args.begin(), "tidewright");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    bool help = false, headless = false;
    // The parser reports help and headless through references, so both need a variable, but they
    // are dropped here. Only the return value, the options and the error text reach the caller.
    return parseSessionOptions(static_cast<int>(argv.size()), argv.data(), out, error, help, headless);
}

// Gives each test a data directory path of its own, built from the process id and the test's name,
// so that tests run side by side in separate processes do not read each other's files.
class GameSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() / ("tw_flags_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a directory of the same name may be left from a run that
        // ended before TearDown. It has to go, or the test would start on old data.
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }
    fs::path dataDir;
};

TEST_F(GameSessionTest, FlagsReachTheWorldBeforeTheFirstSceneStarts) {
    SessionOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--headless", "--quiet", "--data-dir", dataDir.string(), "--network", "carrier", "--setting",
                       "promotionDocument=http://127.0.0.1:1/p.xml", "--setting", "storePage=https://s.example/x=y",
                       "--ads", "skipped", "--max-seconds", "0.5"},
                      o, error))
        << error;
    GameSession runner(o);
    // Only start() is called, not run(), so the checks below see what the flags left in place
    // before the session's main run.
    ASSERT_TRUE(runner.start()) << runner.error();
    tw::World& w = runner.world();
    EXPECT_EQ(w.network().reachability(), tw::Reachability::ReachableViaCarrier);
    EXPECT_EQ(w.settings().get(tw::Settings::kPromotionDocument), "http://127.0.0.1:1/p.xml");
    EXPECT_EQ(w.settings().get(tw::Settings::kStorePage), "https://s.example/x=y") << "split at the first '='";
    // The channel page is not among the flags above, so its presence shows that --setting adds to
    // the other settings instead of replacing them.
    EXPECT_TRUE(w.settings().has(tw::Settings::kChannelPage)) << "the settings file is still read underneath";
    EXPECT_EQ(w.ads().fill("rewardedVideo"), tw::Ads::Fill::Skipped);
}

TEST_F(GameSessionTest, BadValuesStopTheRunBeforeItStarts) {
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
        SessionOptions o;
        // Set directly on the options, because each case's arguments hold just the one flag under
        // test.
        o.dataDir = dataDir.string();
        o.quiet = true;
        std::string error;
        const bool parsed = parse(c.args, o, error);
        EXPECT_EQ(parsed, c.parses) << error;
        if (parsed) {
            GameSession runner(o);
            EXPECT_FALSE(runner.start());
            EXPECT_NE(runner.error().find("--setting"), std::string::npos) << runner.error();
        }
    }
}

TEST_F(GameSessionTest, WithoutANetworkTheSplashSceneMovesToTheMenuAtOnce) {
    SessionOptions o;
    std::string error;
    // A tenth of a second is the whole run, so a splash scene that waited for its usual time or
    // for an answer would still be the current scene at the end.
    ASSERT_TRUE(parse({"--headless", "--quiet", "--data-dir", dataDir.string(), "--network", "none", "--max-seconds",
                       "0.1"},
                      o, error))
        << error;
    GameSession runner(o);
    ASSERT_TRUE(runner.start()) << runner.error();
    EXPECT_EQ(runner.run(), 0);
    EXPECT_EQ(runner.world().sceneName(), "Menu");
    EXPECT_TRUE(runner.world().linksOpened().empty());
    EXPECT_EQ(runner.world().http().pending(), 0u) << "nothing was fetched";
}

// Game time runs far ahead of the clock headless; a slow answer (a loaded machine, a busy
// server) must not change what the run shows. Each answer here takes a tenth of a second,
// while two seconds of splash take a few milliseconds to run.
TEST_F(GameSessionTest, AgainstASlowLocalServerEveryRunShowsThePromotionTheSameWay) {
    twtest::TestServer server;
    auto slow = [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); };
    // The address is known only once the server has started, so the promotion handler captures
    // this string by reference and reads it when a request comes in. It must be filled before the
    // first session starts.
    std::string base;
    server.routes().Get("/promo.xml", [&](const httplib::Request&, httplib::Response& res) {
        slow();
        res.set_content("<?xml version=\"1.0\"?>\n<tirmex gameid=\"12\" promo=\"SPRING\"><promo crossimagep=\"" + base + "/p.png\" crossimagel=\"" +
                            base + "/l.png\" crosslinkto=\"https://store.example/promoted\"/></tirmex>\n",
                        "application/xml");
    });
    server.routes().Get("/other.xml", [&](const httplib::Request&, httplib::Response& res) {
        slow();
        res.set_content("<othergames/>", "application/xml");
    });
    // The pattern takes a single word character, so this one handler serves both /p.png and /l.png
    // named in the promotion document.
    server.routes().Get(R"(/(\w)\.png)", [&](const httplib::Request&, httplib::Response& res) {
        slow();
        // Three bytes for each of the 40 by 20 pixels, 2400 in all, to match the RGB colour type
        // passed below.
        std::vector<uint8_t> px(40 * 20 * 3, 128);
        res.set_content(twtest::makePng(40, 20, PNG_COLOR_TYPE_RGB, px), "image/png");
    });
    server.start();
    ASSERT_GT(server.port(), 0);
    base = server.url("");
    std::string first;
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Both are static and outlive a session. Left alone, the second run would begin with the
        // first run's document and link, and could pass without having fetched anything.
        ReadXML::xmlDoc.reset();
        ReadXML::crossPromoLink.clear();
        SessionOptions o;
        std::string error;
        // Each run gets its own subdirectory, so nothing an earlier run stored can spare it the
        // slow download. TearDown removes them all with their parent.
        ASSERT_TRUE(parse({"--headless", "--quiet", "--data-dir", (dataDir / std::to_string(run)).string(), "--network", "lan",
                           "--setting", "promotionDocument=" + server.url("/promo.xml"), "--setting",
                           "otherGamesDocument=" + server.url("/other.xml"), "--max-seconds", "2"},
                          o, error))
            << error;
        GameSession runner(o);
        ASSERT_TRUE(runner.start()) << runner.error();
        EXPECT_EQ(runner.run(), 0);
        tw::World& w = runner.world();
        EXPECT_EQ(w.sceneName(), "Splash");
        EXPECT_EQ(ReadXML::crossPromoLink, "https://store.example/promoted");
        tw::GameObject* popup = w.findAny("CrossPopUp");
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->activeInHierarchy()) << "the promotion picture arrived and shows";
        // The whole scene is compared as text, not just the popup. Run 0 supplies the reference
        // and runs 1 to 9 must match it exactly.
        const std::string result = w.dumpScene().toJson();
        if (run == 0) first = result;
        else EXPECT_EQ(result, first) << "a run differs from the first";
    }
    // Cleared once more after the last run, so that later tests in this process do not inherit the
    // promotion.
    ReadXML::xmlDoc.reset();
    ReadXML::crossPromoLink.clear();
}

// The same for a scene's bundle: the long haul's harbour craft, served late from where the
// settings say bundles are, is placed the same way on every run.
TEST_F(GameSessionTest, AgainstASlowLocalServerEveryRunPlacesTheBundledCraftTheSameWay) {
    std::vector<std::string> sources;
    // Directory order is unspecified, but the bundle is written once, before the loop, and the
    // same bytes go to every run, so that order cannot make two runs differ.
    for (const auto& e : fs::directory_iterator(fs::path(TW_ASSET_DIR) / "bundles" / "harbour-craft"))
        sources.push_back(e.path().string());
    std::string error;
    const std::string bundle = tw::AssetBundle::writeFromFiles(sources, &error);
    ASSERT_FALSE(bundle.empty()) << error;
    twtest::TestServer server;
    server.routes().Get("/bundles/harbour-craft.bundle", [&](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        res.set_content(bundle, "application/octet-stream");
    });
    server.start();
    ASSERT_GT(server.port(), 0);
    std::string first;
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        SessionOptions o;
        // The setting names only the folder. The request the server expects is that address
        // followed by /harbour-craft.bundle.
        ASSERT_TRUE(parse({"--headless", "--quiet", "--data-dir", (dataDir / std::to_string(run)).string(), "--network", "lan",
                           "--setting", "assetBundles=" + server.url("/bundles"), "--scene", "Level8", "--level", "8",
                           "--max-seconds", "3"},
                          o, error))
            << error;
        GameSession runner(o);
        ASSERT_TRUE(runner.start()) << runner.error();
        EXPECT_EQ(runner.run(), 0);
        tw::World& w = runner.world();
        ASSERT_EQ(w.sceneName(), "Level8");
        // The built-in craft must still be found although it is switched off: it is hidden, not
        // destroyed, once the bundled one is in place.
        tw::GameObject* builtIn = w.findAny("HarbourCraftBuiltIn");
        ASSERT_NE(builtIn, nullptr);
        EXPECT_FALSE(builtIn->activeSelf()) << "the built-in craft still covers the berth";
        tw::GameObject* craft = w.findAny("HarbourCraft");
        ASSERT_NE(craft, nullptr) << "the bundled craft was not placed";
        EXPECT_EQ(craft->transform().position(), w.findAny("HarbourCraftBerth")->transform().position());
        const std::string result = w.dumpScene().toJson();
        if (run == 0) first = result;
        else EXPECT_EQ(result, first) << "a run differs from the first";
    }
    // Ten runs with ten separate directories make ten requests. Fewer would mean a run got its
    // craft without asking the server, more that one run fetched the bundle twice.
    EXPECT_EQ(server.requests("/bundles/harbour-craft.bundle"), 10) << "one download per fresh data directory";
}

}  // namespace
