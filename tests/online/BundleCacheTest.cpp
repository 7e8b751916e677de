// Asset bundles: the format's checks, and the cache against a real server that counts
// requests, with a real data directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/TestServer.h"
#include "platform/AssetBundle.h"
#include "platform/BundleCache.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Sha256.h"
#include "platform/World.h"

namespace fs = std::filesystem;

namespace {

// Bundle bytes are checked here from the bottom up: the digest first, then writing and parsing in
// memory, then the disk cache driven by a running world against a local HTTP server. The cache
// tests share one fixture, whose route handler sends whatever the served string holds when a
// request arrives, so a test can damage the bytes before it loads. Loads finish only as frames
// run, so a test steps the world before it reads a handle's result. The data directory outlives
// each world, which lets a second world stand for a restart of the game.
constexpr double kMaxWait = 15;

// Ferry carries its own name and Tug has none, so a read-back can tell a stored name from one
// filled in from the entry.
const std::vector<std::pair<std::string, std::string>> kTemplates = {
    {"Ferry", R"({"name": "Ferry", "tag": "AIShip", "position": [1, 2, 3]})"},
    {"Tug", R"({"tag": "AIShip"})"},
};

// The checks here are non-fatal because a function that returns a value cannot use the ASSERT
// macros. A failed write is reported and the caller still gets the string.
std::string bundleBytes() {
    std::string err;
    std::string b = tw::AssetBundle::write(kTemplates, &err);
    EXPECT_TRUE(err.empty()) << err;
    return b;
}

TEST(Sha256, MatchesPublishedDigests) {
    EXPECT_EQ(tw::Sha256::hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(tw::Sha256::hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the padding spills into a second block.
    EXPECT_EQ(tw::Sha256::hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // 1,000,000 bytes are exactly 15,625 blocks of 64, so the padding has to go into a block of
    // its own.
    EXPECT_EQ(tw::Sha256::hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(AssetBundle, WrittenBundleReadsBackEveryTemplate) {
    std::string err;
    auto b = tw::AssetBundle::parse(bundleBytes(), &err);
    // Stops the test on a null bundle, which the lines below dereference.
    ASSERT_TRUE(b) << err;
    ASSERT_EQ(b->entries().size(), 2u);
    tw::Value ferry = b->templateData("Ferry", &err);
    EXPECT_EQ(ferry["tag"].asString(), "AIShip");
    EXPECT_EQ(ferry["position"].asArray().size(), 3u);
    EXPECT_EQ(b->templateData("Tug")["name"].asString(), "Tug") << "a nameless template takes its entry's name";
    // An unknown name gives a null value and a message in err, so callers must test for null.
    EXPECT_TRUE(b->templateData("Barge", &err).isNull());
    EXPECT_NE(err.find("no template named Barge"), std::string::npos);
}

TEST(AssetBundle, TruncatedOrAlteredBytesAreCorrupt) {
    const std::string good = bundleBytes();
    std::string flipped = good;
    // Flipping one bit keeps the length, so the size checks still pass and only the digest can
    // notice. If Tug's text comes last, the byte is the p of AIShip and becomes P, which is still
    // valid JSON.
    flipped[flipped.size() - 3] ^= 0x20;
    // Each row is meant to fail at a different check. The 20-byte cut keeps the 8-byte TWBNDL1
    // line and ends within the index, while the last row gives a correct length of 2 for "[]", so
    // only the type of the index is wrong.
    struct Case {
        const char* what;
        std::string bytes;
        const char* errorFragment;
    };
    // what, bytes, expected error fragment
    const Case cases[] = {
        {"cut inside the last payload", good.substr(0, good.size() - 5), "truncated"},
        {"cut inside the index", good.substr(0, 20), "truncated inside its index"},
        {"one payload byte changed", flipped, "does not match its digest"},
        {"a byte after the last payload", good + "x", "bytes after its last entry"},
        {"another file type", "<html>not found</html>", "not a bundle"},
        {"index length not a number", "TWBNDL1\nabc\n{}", "malformed"},
        {"index not an object of entries", "TWBNDL1\n2\n[]", "index malformed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh string for each row, so a message left by an earlier row cannot satisfy the
        // search below.
        std::string err;
        EXPECT_EQ(tw::AssetBundle::parse(c.bytes, &err), nullptr);
        EXPECT_NE(err.find(c.errorFragment), std::string::npos) << err;
    }
}

TEST(AssetBundle, WriterRefusesBadNamesAndTexts) {
    std::string err;
    // An array is valid JSON but not an object, so it is refused. The writer signals a refusal
    // with an empty string.
    EXPECT_TRUE(tw::AssetBundle::write({{"A", "[1]"}}, &err).empty());
    EXPECT_NE(err.find("not a JSON object"), std::string::npos);
    // Templates are looked up by name, so two entries called A could not be told apart.
    EXPECT_TRUE(tw::AssetBundle::write({{"A", "{}"}, {"A", "{}"}}, &err).empty());
    EXPECT_TRUE(tw::AssetBundle::write({{"bad\nname", "{}"}}, &err).empty());
}

class BundleCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running at the same time out of each
        // other's directories.
        dataDir = fs::temp_directory_path() /
                  ("tw_bundles_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by an earlier run would turn an expected download into a cache hit and upset
        // the request counts.
        fs::remove_all(dataDir);
        auto& r = server.routes();
        r.Get("/ships.bundle", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(served, "application/octet-stream");
        });
        server.start();
        ASSERT_GT(server.port(), 0);
        // Setting this after the server starts is fine, since no request is made before SetUp
        // ends.
        served = bundleBytes();
        // The address contains the port, so it can be built only once the server is running.
        url = server.url("/ships.bundle");
    }
    void TearDown() override {
        // The world goes first, so nothing is still using the directory when it is deleted.
        world.reset();
        fs::remove_all(dataDir);
    }

    tw::World& makeWorld() {
        tw::WorldOptions o;
        o.memoryPrefs = true;
        o.echoLog = false;
        o.dataDir = dataDir.string();
        // The new world is built before the assignment destroys the old one. References from an
        // earlier call dangle afterwards, so tests go on with the newly returned world.
        world = std::make_unique<tw::World>(o);
        return *world;
    }

    // Runs frames until the handle is done (the server answers at once; the limit guards hangs).
    template <class H>
    int framesUntilDone(const H& h) {
        int frames = 0;
        // Reaching the limit ends the loop without a failure; the caller's own checks on the
        // handle report it.
        while (!h.done() && frames < 100000) {
            world->frame(1.0f / 60);
            ++frames;
            // A short wait gives the request time to progress between frames, instead of spending
            // the frame limit in a busy loop.
            if (!h.done()) world->http().waitIdle(0.01);
        }
        return frames;
    }

    twtest::TestServer server;
    fs::path dataDir;
    std::string served;
    std::string url;
    std::unique_ptr<tw::World> world;
};

TEST_F(BundleCacheTest, SecondLoadOfTheSameAddressAndVersionComesFromTheCache) {
    tw::World& w = makeWorld();
    tw::BundleLoad first = w.bundles().load(url, 0);
    framesUntilDone(first);
    ASSERT_TRUE(first.ok()) << first.error();
    EXPECT_FALSE(first.fromCache());
    EXPECT_EQ(server.requests("/ships.bundle"), 1);
    EXPECT_TRUE(w.bundles().isCached(url, 0));

    // A new start of the game: a new world on the same data directory.
    tw::World& w2 = makeWorld();
    tw::BundleLoad second = w2.bundles().load(url, 0);
    EXPECT_FALSE(second.done()) << "even a cache hit ends in a later frame";
    framesUntilDone(second);
    ASSERT_TRUE(second.ok()) << second.error();
    EXPECT_TRUE(second.fromCache());
    EXPECT_EQ(server.requests("/ships.bundle"), 1) << "no new request";
    EXPECT_TRUE(second.bundle()->contains("Ferry"));

    // Another version of the same address is another entry.
    tw::BundleLoad v1 = w2.bundles().load(url, 1);
    // The server sends the same bytes for both versions, so the second request shows that the
    // version is part of the cache key.
    framesUntilDone(v1);
    EXPECT_TRUE(v1.ok());
    EXPECT_EQ(server.requests("/ships.bundle"), 2);
}

TEST_F(BundleCacheTest, TruncatedDownloadFailsWithALogLineAndIsNotCached) {
    // The server sends the shortened body as a complete response, so the transfer succeeds and the
    // loss shows only when the bundle is parsed.
    served = served.substr(0, served.size() - 10);
    tw::World& w = makeWorld();
    tw::BundleLoad b = w.bundles().load(url, 0);
    framesUntilDone(b);
    EXPECT_FALSE(b.ok());
    EXPECT_EQ(b.bundle(), nullptr);
    EXPECT_NE(b.error().find("truncated"), std::string::npos) << b.error();
    EXPECT_TRUE(w.log().contains("bundle is corrupt and was not cached"));
    EXPECT_FALSE(w.bundles().isCached(url, 0));
}

TEST_F(BundleCacheTest, TruncatedCacheFileIsDroppedAndFetchedAgain) {
    tw::World& w = makeWorld();
    tw::BundleLoad first = w.bundles().load(url, 0);
    framesUntilDone(first);
    ASSERT_TRUE(first.ok());
    // The path depends on the directory, address and version, so it names the same file after the
    // next world starts.
    const std::string path = w.bundles().pathFor(url, 0);
    // Halves the stored file behind the cache's back, as an interrupted write might.
    fs::resize_file(path, fs::file_size(path) / 2);

    tw::World& w2 = makeWorld();
    tw::BundleLoad again = w2.bundles().load(url, 0);
    framesUntilDone(again);
    EXPECT_TRUE(w2.log().contains("bundle dropped from the cache"));
    EXPECT_EQ(server.requests("/ships.bundle"), 2) << "the dropped entry is downloaded anew";
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_FALSE(again.fromCache());
    EXPECT_EQ(fs::file_size(path), served.size()) << "the cache holds the whole bundle again";
}

TEST_F(BundleCacheTest, CacheFileNamesAreDigestsWhateverTheAddress) {
    tw::World& w = makeWorld();
    // Used directly as a file name, the ".." parts could lead out of the bundles directory.
    const std::string nasty = "http://127.0.0.1/../../../etc/passwd";
    std::string path = w.bundles().pathFor(nasty, 3);
    EXPECT_EQ(fs::path(path).parent_path(), dataDir / "bundles");
    // The hashed text is the address, a '#' and the version, here ending in "passwd#3".
    EXPECT_EQ(fs::path(path).filename().string(), tw::Sha256::hex(nasty + "#3") + ".bundle");
    EXPECT_NE(tw::BundleCache::fileName(url, 0), tw::BundleCache::fileName(url, 1));
}

TEST_F(BundleCacheTest, TemplateLoadEndsInALaterFrameAndBuildsAnObject) {
    tw::World& w = makeWorld();
    tw::BundleLoad b = w.bundles().load(url, 0);
    framesUntilDone(b);
    ASSERT_TRUE(b.ok());
    tw::TemplateLoad t = w.bundles().loadTemplateAsync(b.bundle(), "Ferry");
    EXPECT_FALSE(t.done());
    w.frame(1.0f / 60);
    ASSERT_TRUE(t.done());
    ASSERT_TRUE(t.ok()) << t.error();
    // The position passed in wins over the template's own [1, 2, 3], as the checks for 10 and 20
    // below show.
    tw::GameObject* g = w.instantiateData(t.value(), {10, 0, 20}, tw::Quat{});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->name(), "Ferry");
    EXPECT_EQ(g->tag(), "AIShip");
    EXPECT_FLOAT_EQ(g->transform().position().x, 10);
    EXPECT_FLOAT_EQ(g->transform().position().z, 20);

    tw::TemplateLoad missing = w.bundles().loadTemplateAsync(b.bundle(), "Barge");
    // A missing template also takes a frame to finish: the handle ends as done but not ok.
    w.frame(1.0f / 60);
    EXPECT_TRUE(missing.done());
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(w.log().contains("no template named Barge"));
}

TEST_F(BundleCacheTest, BundleBuiltFromTemplateFilesLoads) {
    // SetUp only removes the directory, and no world is made here, so the test creates it before
    // writing the file.
    fs::create_directories(dataDir);
    const fs::path file = dataDir / "Liner.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // writeFromFiles reads it.
    std::ofstream(file) << R"({"tag": "AIShip", "components": []})";
    std::string err;
    std::string bytes = tw::AssetBundle::writeFromFiles({file.string()}, &err);
    ASSERT_FALSE(bytes.empty()) << err;
    auto b = tw::AssetBundle::parse(bytes, &err);
    ASSERT_TRUE(b) << err;
    // The file gives no name, so the entry's name comes from the file name without its extension:
    // Liner.json becomes Liner.
    EXPECT_EQ(b->templateData("Liner")["name"].asString(), "Liner");
}

}  // namespace
