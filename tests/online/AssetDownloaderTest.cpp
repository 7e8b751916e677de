// The vessel from an asset bundle: placed under the cover in a scene of its name, taken from
// the cache on the next start (the server counts the requests), replaced by name, and a
// corrupt or incomplete bundle that leaves the cover up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TestServer.h"
#include "online/AssetDownloader.h"
#include "platform/AssetBundle.h"
#include "platform/BundleCache.h"
#include "platform/Http.h"
#include "platform/Settings.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

constexpr double kMaxWait = 15;  // a safety limit against hangs, never a speed check

class AssetDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        good = tw::AssetBundle::write({{"Harbour", R"({"tag": "AIShip", "scale": [2, 2, 2]})"},
                                       {"Tug", R"({"tag": "AIShip"})"}},
                                      &err);
        ASSERT_FALSE(good.empty()) << err;
        served = good;
        server.routes().Get("/vessels.bundle", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(served, "application/octet-stream");
        });
        server.start();
        ASSERT_GT(server.port(), 0);

        root = fs::temp_directory_path() / ("tw_assetdl_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "assets" / "scenes");
        // A scene named after the vessel its bundle holds.
        std::ofstream(root / "assets" / "scenes" / "Harbour.json") << R"({"objects": [
            {"name": "SpawnPoint", "position": [5, 0, 9], "rotation": [0, 90, 0]},
            {"name": "LoadingCover", "active": false},
            {"name": "Downloader", "components": [{"type": "AssetDownloader", "url": ")"
                                                                    << server.url("/vessels.bundle") << R"(",
                "spawnPos": "@SpawnPoint", "loadingBg": "@LoadingCover"}]}]})";
    }
    void TearDown() override {
        world.reset();
        fs::remove_all(root);
    }

    // A new start of the game on the same data directory.
    tw::World& startGame() {
        world.reset();
        tw::WorldOptions o = twtest::testOptions();
        o.assetDir = (root / "assets").string();
        o.dataDir = (root / "data").string();
        world = std::make_unique<twtest::TestWorld>(o);
        return world->world();
    }
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            world->stepFrame();
            (*world)->http().waitIdle(kMaxWait);
        }
    }
    tw::GameObject* placed(const char* name) {
        tw::GameObject* g = (*world)->findAny(name);
        return g && g->getComponent<AssetDownloader>() == nullptr ? g : nullptr;
    }
    AssetDownloader* downloader() { return (*world)->findAny("Downloader")->getComponent<AssetDownloader>(); }
    bool coverShown() { return (*world)->findAny("LoadingCover")->activeSelf(); }

    twtest::TestServer server;
    fs::path root;
    std::string good, served;
    std::unique_ptr<twtest::TestWorld> world;
};

TEST_F(AssetDownloaderTest, VesselNamedAfterTheSceneIsPlacedAndTheNextStartUsesTheCache) {
    tw::World& w = startGame();
    ASSERT_TRUE(w.loadSceneNow("Harbour"));
    runFrames(1);
    EXPECT_TRUE(coverShown()) << "the cover shows while the bundle loads";
    runFrames(6);
    tw::GameObject* vessel = placed("Harbour");
    ASSERT_NE(vessel, nullptr);
    EXPECT_EQ(downloader()->waterCraftGO.get(), vessel);
    EXPECT_FALSE(coverShown());
    EXPECT_FLOAT_EQ(vessel->transform().position().x, 5);
    EXPECT_FLOAT_EQ(vessel->transform().position().z, 9);
    EXPECT_NEAR(vessel->transform().eulerAngles().y, 0, 1e-3) << "placed without the spawn point's rotation";
    EXPECT_FLOAT_EQ(vessel->transform().localScale().x, 2) << "the template's own data";
    EXPECT_TRUE(w.log().contains("fetching the vessel bundle "));
    EXPECT_EQ(server.requests("/vessels.bundle"), 1);

    // The same scene again, in this run and in the next one: no new download.
    ASSERT_TRUE(w.loadSceneNow("Harbour"));
    runFrames(7);
    EXPECT_NE(placed("Harbour"), nullptr);
    tw::World& again = startGame();
    ASSERT_TRUE(again.loadSceneNow("Harbour"));
    runFrames(7);
    EXPECT_NE(placed("Harbour"), nullptr);
    EXPECT_FALSE(coverShown());
    EXPECT_EQ(server.requests("/vessels.bundle"), 1);
}

TEST_F(AssetDownloaderTest, LoadWithAnotherNameReplacesThePlacedVesselUnderTheCover) {
    tw::World& w = startGame();
    ASSERT_TRUE(w.loadSceneNow("Harbour"));
    runFrames(7);
    ASSERT_NE(placed("Harbour"), nullptr);

    downloader()->Load("Tug");
    EXPECT_TRUE(coverShown());
    runFrames(1);
    EXPECT_EQ(placed("Harbour"), nullptr) << "the first copy goes before the new one comes";
    runFrames(6);
    tw::GameObject* tug = placed("Tug");
    ASSERT_NE(tug, nullptr);
    EXPECT_EQ(downloader()->waterCraftGO.get(), tug);
    EXPECT_FALSE(coverShown());
}

TEST_F(AssetDownloaderTest, BundleThatCannotServeTheVesselLeavesTheCoverUpWithALogLine) {
    struct Case {
        const char* what;
        std::string bytes;
        bool cached;  // the bundle stays in the cache afterwards
        const char* logFragment;
    };
    std::string flipped = good;
    flipped[flipped.size() - 4] ^= 0x01;
    const std::string withoutHarbour = tw::AssetBundle::write({{"Tug", R"({"tag": "AIShip"})"}});
    // what, bundle served, cached afterwards, log line
    const Case cases[] = {
        {"truncated download", good.substr(0, good.size() - 7), false, "bundle is corrupt and was not cached"},
        {"payload that fails its digest", flipped, false, "does not match its digest"},
        {"an error page instead of a bundle", "<html>oops</html>", false, "not a bundle"},
        // A good bundle without this scene's vessel: it stays cached, nothing is placed.
        {"no vessel of the scene's name", withoutHarbour, true, "no template named Harbour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root / "data");
        served = c.bytes;
        tw::World& w = startGame();
        ASSERT_TRUE(w.loadSceneNow("Harbour"));
        runFrames(8);
        EXPECT_TRUE(coverShown());
        EXPECT_EQ(placed("Harbour"), nullptr);
        EXPECT_EQ(downloader()->waterCraftGO.get(), nullptr);
        EXPECT_TRUE(w.log().contains(c.logFragment)) << c.logFragment;
        EXPECT_TRUE(w.log().contains("not placed") || w.log().contains("nothing placed"));
        EXPECT_EQ(w.bundles().isCached(server.url("/vessels.bundle"), 0), c.cached);
    }

    // Once the server has a good bundle again, the next start downloads and places it.
    fs::remove_all(root / "data");
    served = good;
    tw::World& w = startGame();
    ASSERT_TRUE(w.loadSceneNow("Harbour"));
    runFrames(7);
    EXPECT_NE(placed("Harbour"), nullptr);
    EXPECT_FALSE(coverShown());
}

// A scene may name its bundle instead of giving a whole address: the name is looked up where
// the settings say bundles are served; with no such setting nothing is fetched.
TEST_F(AssetDownloaderTest, ABundleNamedByTheSceneComesFromTheSettingsBase) {
    struct Case {
        const char* url;   // the scene's
        const char* base;  // the settings' "assetBundles"; null: not set
        const char* address;
    };
    const Case cases[] = {
        {"https://cdn.example/a.bundle", "http://h.example/b/", "https://cdn.example/a.bundle"},
        {"a.bundle", "http://h.example/b/", "http://h.example/b/a.bundle"},
        {"a.bundle", "http://h.example/b", "http://h.example/b/a.bundle"},
        {"a.bundle", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " under " + (c.base ? c.base : "(none)"));
        tw::World& w = startGame();
        w.settings().set("assetBundles", c.base ? c.base : "");
        ASSERT_TRUE(w.loadSceneNow("Harbour"));
        downloader()->url = c.url;
        EXPECT_EQ(downloader()->address(), c.address);
    }
    // Served from the configured place, the named bundle is placed as a whole address would be.
    tw::World& w = startGame();
    w.settings().set("assetBundles", server.url("/"));
    ASSERT_TRUE(w.loadSceneNow("Harbour"));
    downloader()->url = "vessels.bundle";  // before its first frame, when it starts loading
    runFrames(8);
    EXPECT_NE(placed("Harbour"), nullptr);
    EXPECT_EQ(server.requests("/vessels.bundle"), 1);
}

}  // namespace
