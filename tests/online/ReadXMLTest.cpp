// The promotion reader against a real server on 127.0.0.1: what each kind of promotion
// document fills in, the popup and its pictures, the 10-second skip, and the faults a
// network brings (error answers, stalls, oversized and malformed bodies, wrong pictures,
// links that are not web links).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TestImages.h"
#include "support/TestServer.h"
#include "online/ReadXML.h"
#include "platform/Button.h"
#include "platform/Http.h"
#include "platform/Image.h"
#include "platform/Network.h"
#include "platform/Settings.h"
#include "platform/Sprite.h"
#include "shell/SplashScript.h"
#include "support/ClassWideState.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

constexpr double kMaxWait = 15;  // a safety limit against hangs, never a speed check

std::string png(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 3, 128);
    return twtest::makePng(w, h, PNG_COLOR_TYPE_RGB, px);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

std::shared_ptr<const tw::Texture> texture(int w, int h, std::string name) {
    auto t = std::make_shared<tw::Texture>();
    t->width = w;
    t->height = h;
    t->pixels.assign(size_t(w) * size_t(h) * 4, 255);
    t->name = std::move(name);
    return t;
}

// The promotion document for game 7 in its usual form; `gameid` and the g7 element vary.
std::string promoDocument(const std::string& gameid, const std::string& base, const std::string& gElements) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tirmex gameid=\"" + gameid + "\" promo=\"SPRING\">\n"
           "  <promo crossimagep=\"" + base + "/promo_p.png\" crossimagel=\"" + base +
           "/promo_l.png\" crosslinkto=\"https://store.example/promoted\"/>\n" + gElements + "</tirmex>\n";
}

std::string g7(const std::string& base, const std::string& tag = "first") {
    return "  <g7 imagep=\"" + base + "/g7_p.png\" imagel=\"" + base + "/g7_l.png\" linkto=\"https://store.example/g7-" +
           tag + "\" ratetext=\"Rate " + tag + "\" unlockmode=\"0\" downloadnow=\"" + base +
           "/dn.png\" downloadnow_goto=\"https://store.example/dn-" + tag + "\"/>\n";
}

class ReadXMLTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = server.routes();
        r.Get("/promo.xml", [this](const httplib::Request&, httplib::Response& res) {
            res.status = promoStatus;
            res.set_content(promoBody, "application/xml");
        });
        r.Get("/other.xml", [this](const httplib::Request&, httplib::Response& res) {
            res.status = otherStatus;
            res.set_content("<othergames/>", "application/xml");
        });
        r.Get("/stall.xml", [this](const httplib::Request&, httplib::Response& res) {
            server.waitAtGate();
            // The client gave up long ago; the fixture's strings may already be gone.
            res.set_content("<tirmex/>", "application/xml");
        });
        r.Get("/late.png", [this](const httplib::Request&, httplib::Response& res) {
            server.waitAtGate();
            res.set_content(png(30, 30), "image/png");
        });
        r.Get("/not-an-image.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>sorry</html>", "image/png");
        });
        r.Get("/missing.png", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no", "text/plain");
        });
        // Every other picture: its size tells the test which one arrived.
        r.Get(R"(/(\w+)\.png)", [](const httplib::Request& req, httplib::Response& res) {
            const std::string n = req.matches[1];
            const int w = n == "promo_l" ? 40 : n == "promo_p" ? 20 : n == "dn" ? 32 : 24;
            const int h = n == "promo_l" ? 20 : n == "promo_p" ? 40 : n == "dn" ? 32 : 12;
            res.set_content(png(w, h), "image/png");
        });
        server.start();
        ASSERT_GT(server.port(), 0);
        base = server.url("");

        // A build of its own: a menu scene to move on to, and settings pointing at the server.
        assets = fs::temp_directory_path() / ("tw_readxml_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(assets);
        fs::create_directories(assets / "scenes");
        std::ofstream(assets / "scenes" / "Menu.json") << R"({"objects": [{"name": "MenuMarker"}]})";
        writeSettings(server.url("/promo.xml"), 5);

        resetPromotionData();
    }
    void TearDown() override {
        world.reset();
        resetPromotionData();
        fs::remove_all(assets);
    }

    void writeSettings(const std::string& promoUrl, double timeoutSeconds) {
        std::ofstream(assets / "settings.json")
            << "{\"promotionDocument\": \"" << promoUrl << "\", \"otherGamesDocument\": \"" << server.url("/other.xml")
            << "\", \"httpConnectTimeoutSeconds\": 5, \"httpTimeoutSeconds\": " << timeoutSeconds << "}";
    }

    // Class-wide values outlive a test; each test starts from a known "old" state.
    static void resetPromotionData(const std::string& old = "") {
        twtest::resetClassWideState();
        ReadXML::crossPromoLink = ReadXML::rateme_text = ReadXML::rateme_id = ReadXML::promocode = old;
        ReadXML::downloadNow_gotolink = old;
    }

    tw::World& makeWorld(tw::Reachability net = tw::Reachability::ReachableViaLocalArea) {
        tw::WorldOptions o = twtest::testOptions();
        o.assetDir = assets.string();
        world = std::make_unique<twtest::TestWorld>(o);
        (*world)->network().setOverride(net);
        return world->world();
    }

    // The splash scene's promotion objects. With `survive` they outlive the move to the menu,
    // so a test can watch what the reader does after its timer fired.
    ReadXML* spawnSplash(bool isPortrait = false, bool withDownloadNowImage = false, bool survive = false,
                         const std::string& otherGameImages = "") {
        const std::string s = survive ? "true" : "false";
        std::string json = R"([
            {"name": "LoadingPopUp", "survive": )" + s + R"(},
            {"name": "CrossPopUp", "active": false, "survive": )" + s + R"(, "children": [
                {"name": "CrossImage", "components": [{"type": "Image", "sprite": "placeholder"}]}]},
            {"name": "DownloadNowImage", "components": [{"type": "Image", "sprite": "dn_placeholder"}]},
            {"name": "Splash", "survive": )" + s + R"(, "components": [
                {"type": "SplashScript"},
                {"type": "ReadXML", "isPortrait": )" + (isPortrait ? "true" : "false") + R"(, "game_id": 7,
                 "crossImageSprite": "@CrossImage", "CrossPopUp": "@CrossPopUp", "LoadingPopUp": "@LoadingPopUp")" +
                           (withDownloadNowImage ? R"(, "donwloadNowImageSprite": "@DownloadNowImage")" : "") +
                           otherGameImages + "}]}]";
        world->spawn(json);
        return (*world)->findAny("Splash")->getComponent<ReadXML>();
    }

    // Frames in which every fetch started so far has ended before the next one begins, so the
    // reader's steps follow the same order on every run.
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            world->stepFrame();
            (*world)->http().waitIdle(kMaxWait);
        }
    }

    tw::GameObject* any(const char* name) { return (*world)->findAny(name); }
    tw::Image* image(const char* name) { return any(name)->getComponent<tw::Image>(); }

    twtest::TestServer server;
    std::string base;
    fs::path assets;
    std::unique_ptr<twtest::TestWorld> world;
    std::string promoBody;
    int promoStatus = 200;
    int otherStatus = 200;
};

TEST_F(ReadXMLTest, DocumentVariantsFillTheValuesTheirGameIdSelects) {
    struct Case {
        const char* what;
        std::string document;
        bool isPortrait;
        // expected values; "old" marks a value the reading never reached
        std::string promogameID, crossPromoImage, crossPromoLink, promocode, ratetext, unlockmode, downloadnow,
            downloadnowGoto;
        const char* logFragment;  // nullptr: no warning expected
    };
    const std::string B = base;
    // what, document, portrait, gameid read, image, link, promo, ratetext, unlockmode, downloadnow, goto, log
    const Case cases[] = {
        // Our own id: the promo element gives picture and link, g7 the rest.
        {"gameid equal, landscape", promoDocument("7", B, g7(B)), false, "7", B + "/promo_l.png",
         "https://store.example/promoted", "SPRING", "Rate first", "0", B + "/dn.png", "https://store.example/dn-first",
         nullptr},
        {"gameid equal, portrait", promoDocument("7", B, g7(B)), true, "7", B + "/promo_p.png",
         "https://store.example/promoted", "SPRING", "Rate first", "0", B + "/dn.png", "https://store.example/dn-first",
         nullptr},
        // Another game's id: everything from g7, the promo element is not read.
        {"gameid differs, landscape", promoDocument("3", B, g7(B)), false, "3", B + "/g7_l.png",
         "https://store.example/g7-first", "SPRING", "Rate first", "0", B + "/dn.png", "https://store.example/dn-first",
         nullptr},
        {"gameid differs, portrait", promoDocument("3", B, g7(B)), true, "3", B + "/g7_p.png",
         "https://store.example/g7-first", "SPRING", "Rate first", "0", B + "/dn.png", "https://store.example/dn-first",
         nullptr},
        // Compared as text: "07" is not 7, so the g7 element supplies the picture.
        {"gameid with a leading zero", promoDocument("07", B, g7(B)), false, "07", B + "/g7_l.png",
         "https://store.example/g7-first", "SPRING", "Rate first", "0", B + "/dn.png", "https://store.example/dn-first",
         nullptr},
        // Two g7 elements: the first in document order wins.
        {"duplicate g7 elements", promoDocument("3", B, g7(B, "first") + g7(B, "second")), false, "3", B + "/g7_l.png",
         "https://store.example/g7-first", "SPRING", "Rate first", "0", B + "/dn.png", "https://store.example/dn-first",
         nullptr},
        // No g7 while the id differs: only the id is read.
        {"missing g7, gameid differs", promoDocument("3", B, "  <g8 ratetext=\"not ours\"/>\n"), false, "3", "", "old",
         "old", "old", "old", "", "old", "no element tirmex/g7"},
        // No g7 while the id is ours: the promo values and the promo code come in, the rest not.
        {"missing g7, gameid equal", promoDocument("7", B, ""), false, "7", B + "/promo_l.png",
         "https://store.example/promoted", "SPRING", "old", "old", "", "old", "no element tirmex/g7"},
        // A missing attribute stops the reading at that attribute.
        {"g7 without unlockmode", promoDocument("3", B, "  <g7 imagel=\"" + B + "/g7_l.png\" linkto=\"https://l\" ratetext=\"R\" downloadnow=\"x\"/>\n"),
         false, "3", B + "/g7_l.png", "https://l", "SPRING", "R", "old", "", "old", "has no attribute unlockmode"},
        // Another root: not even the id.
        {"root is not tirmex", "<promo gameid=\"7\"/>", false, "", "", "old", "old", "old", "old", "", "old",
         "no element tirmex"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetPromotionData("old");
        promoBody = c.document;
        makeWorld();
        ReadXML* r = spawnSplash(c.isPortrait);
        runFrames(6);
        ASSERT_NE(ReadXML::xmlDoc, nullptr);
        EXPECT_EQ(r->promogameID, c.promogameID);
        EXPECT_EQ(r->crossPromoImage, c.crossPromoImage);
        EXPECT_EQ(ReadXML::crossPromoLink, c.crossPromoLink);
        EXPECT_EQ(ReadXML::promocode, c.promocode);
        EXPECT_EQ(ReadXML::rateme_text, c.ratetext);
        EXPECT_EQ(ReadXML::rateme_id, c.unlockmode);
        EXPECT_EQ(r->downloadnow_link, c.downloadnow);
        EXPECT_EQ(ReadXML::downloadNow_gotolink, c.downloadnowGoto);
        EXPECT_TRUE((*world)->log().contains("Loading Successful from server"));
        if (c.logFragment) {
            EXPECT_TRUE((*world)->log().contains(c.logFragment)) << c.logFragment;
        }
        // The popup shows exactly when a picture address was read.
        EXPECT_EQ(any("CrossPopUp")->activeSelf(), !c.crossPromoImage.empty());
    }
}

TEST_F(ReadXMLTest, PromotionPictureShowsThePopupAtItsOwnSizeAndIsPutInPlaceOnce) {
    promoBody = promoDocument("7", base, g7(base));
    makeWorld();
    ReadXML* r = spawnSplash(false, true);
    // Placeholders with their own rectangles and pivots, as a scene's sprites have.
    image("CrossImage")->setSprite(tw::Sprite::create(texture(64, 64, "placeholder"), {0, 0, 64, 48}, {0.2f, 0.8f}));
    image("DownloadNowImage")->setSprite(tw::Sprite::create(texture(64, 64, "dn_placeholder"), {8, 4, 16, 20}, {0, 1}));
    EXPECT_TRUE(any("LoadingPopUp")->activeSelf());

    runFrames(8);
    EXPECT_FALSE(any("LoadingPopUp")->activeSelf());
    EXPECT_TRUE(any("CrossPopUp")->activeSelf());
    ASSERT_NE(r->img, nullptr);
    const auto& cross = image("CrossImage")->spriteData;
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->rect, (tw::Rect{0, 0, 40, 20})) << "the promotion picture keeps its own size";
    EXPECT_EQ(cross->pivot, (tw::Vec2{0.2f, 0.8f}));
    EXPECT_EQ(image("CrossImage")->sprite, base + "/promo_l.png") << "the dump names the picture shown";

    // The download-now picture is cut to its placeholder's rectangle and kept for the shop.
    ASSERT_NE(ReadXML::imgdownloadnow, nullptr);
    const auto& dn = image("DownloadNowImage")->spriteData;
    ASSERT_NE(dn, nullptr);
    EXPECT_EQ(dn->rect, (tw::Rect{8, 4, 16, 20}));
    EXPECT_EQ(dn->texture, ReadXML::imgdownloadnow);
    EXPECT_TRUE(r->onlyonce && r->onlyonceagain);

    // A later picture changes nothing on the popup.
    r->img = texture(10, 10, "later");
    runFrames(2);
    EXPECT_EQ(image("CrossImage")->sprite, base + "/promo_l.png");

    // The promotion button opens the promoted game, then the menu follows.
    SplashScript::instance->StartGame(true);
    runFrames(1);
    ASSERT_EQ((*world)->linksOpened().size(), 1u);
    EXPECT_EQ((*world)->linksOpened()[0], "https://store.example/promoted");
    EXPECT_EQ((*world)->sceneName(), "Menu");
}

TEST_F(ReadXMLTest, WithoutADownloadNowImageThePictureIsStillKeptForTheShop) {
    promoBody = promoDocument("7", base, g7(base));
    makeWorld();
    ReadXML* r = spawnSplash(false, false);
    runFrames(8);
    EXPECT_NE(ReadXML::imgdownloadnow, nullptr);
    EXPECT_TRUE(r->onlyonceagain) << "the step is marked done even with no image element";
    EXPECT_EQ(image("DownloadNowImage")->spriteData, nullptr);
}

TEST_F(ReadXMLTest, PictureThatDoesNotFitItsPlaceholderCornerLeavesThePlaceholderWithALogLine) {
    promoBody = promoDocument("7", base, g7(base));
    makeWorld();
    ReadXML* r = spawnSplash();
    // Own size from corner (30, 0): 30 + 40 runs past the 40-pixel picture.
    image("CrossImage")->setSprite(tw::Sprite::create(texture(64, 64, "placeholder"), {30, 0, 20, 20}, {0.5f, 0.5f}));
    runFrames(8);
    EXPECT_TRUE(r->onlyonce) << "tried once, not again every frame";
    EXPECT_EQ(image("CrossImage")->sprite, "placeholder");
    EXPECT_TRUE((*world)->log().contains("downloaded picture not shown"));
}

TEST_F(ReadXMLTest, NoNetworkMovesToTheMenuAtOnceWithoutARequest) {
    promoBody = promoDocument("7", base, g7(base));
    resetPromotionData("old");
    makeWorld(tw::Reachability::NotReachable);
    spawnSplash();
    runFrames(2);
    EXPECT_EQ((*world)->sceneName(), "Menu");
    EXPECT_EQ(server.requests("/promo.xml"), 0);
    EXPECT_EQ(server.requests("/other.xml"), 0);
    EXPECT_EQ(ReadXML::xmlDoc, nullptr);
    EXPECT_EQ(ReadXML::crossPromoLink, "old");
}

TEST_F(ReadXMLTest, TimerMovesOnAtTenSecondsAndALatePictureIsNotShown) {
    // The promotion picture stalls until the test lets it through, after the timer.
    promoBody = replaced(promoDocument("7", base, ""), base + "/promo_l.png", base + "/late.png");
    makeWorld();
    ReadXML* r = spawnSplash(false, false, true);
    tw::World& w = world->world();
    while (server.requests("/late.png") == 0 && w.time().time < 5) {
        w.frame(1.0f / 60);
        w.http().waitIdle(0.2);  // the picture never ends here: only the document is waited for
    }
    ASSERT_EQ(server.requests("/late.png"), 1);
    while (w.time().time < 9.9) w.frame(1.0f / 60);
    EXPECT_NE(w.sceneName(), "Menu");
    while (w.time().time < 10.2) w.frame(1.0f / 60);
    EXPECT_EQ(w.sceneName(), "Menu");
    EXPECT_TRUE(r->isSkip);
    while (w.time().time < 12) w.frame(1.0f / 60);

    server.openGate();
    ASSERT_TRUE(w.http().waitIdle(kMaxWait));
    runFrames(3);
    EXPECT_NE(r->img, nullptr) << "the picture did arrive";
    EXPECT_FALSE(any("LoadingPopUp")->activeSelf());
    EXPECT_FALSE(any("CrossPopUp")->activeSelf()) << "but after the skip the popup stays hidden";
}

TEST_F(ReadXMLTest, FaultsLeaveTheValuesThePopupAndTheGameRunningWithALogLine) {
    struct Case {
        const char* what;
        std::string promoPath;  // address of the promotion document
        int status;
        std::string body;
        bool earlierDocument;  // a document of an earlier visit in this run is there
        // expected
        std::string crossPromoLink;  // "old": untouched
        bool popupShown;
        const char* logFragment;
    };
    const std::string good = promoDocument("7", base, g7(base));
    const std::string badPicture = replaced(good, base + "/promo_l.png", base + "/not-an-image.png");
    const std::string missingPicture = replaced(good, base + "/promo_l.png", base + "/missing.png");
    const std::string earlier =
        replaced(promoDocument("3", base, g7(base, "earlier")), base + "/g7_l.png", base + "/missing.png");
    // what, document address, status, body, earlier document, expected link, popup shown, log
    const Case cases[] = {
        {"document 404", "/promo.xml", 404, "gone", false, "old", false, "HTTP 404"},
        {"document 500", "/promo.xml", 500, "broken", false, "old", false, "HTTP 500"},
        {"document stalls past the time-out", "/stall.xml", 200, good, false, "old", false, "timed out"},
        {"document larger than its cap", "/promo.xml", 200, good + std::string(300u << 10, ' '), false, "old", false,
         "larger than the cap"},
        {"malformed document", "/promo.xml", 200, "<tirmex gameid=\"7\"><g7></tirmex>", false, "old", false,
         "not well-formed"},
        // A failed fetch on a later visit reads the document of the earlier one.
        {"document 500 after an earlier one", "/promo.xml", 500, "broken", true, "https://store.example/g7-earlier",
         true, "HTTP 500"},
        // The picture's outcome is ignored: the popup shows with its placeholder.
        {"picture that is not an image", "/promo.xml", 200, badPicture, false, "https://store.example/promoted", true,
         "not a PNG or JPEG image"},
        {"picture 404", "/promo.xml", 200, missingPicture, false, "https://store.example/promoted", true, "HTTP 404"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetPromotionData("old");
        if (c.earlierDocument) ReadXML::xmlDoc = std::make_shared<tw::XmlDocument>(tw::XmlDocument::parse(earlier));
        promoStatus = c.status;
        promoBody = c.body;
        writeSettings(server.url(c.promoPath), 0.5);
        makeWorld();
        ReadXML* r = spawnSplash();
        runFrames(10);
        EXPECT_EQ(ReadXML::crossPromoLink, c.crossPromoLink);
        EXPECT_EQ(any("CrossPopUp")->activeSelf(), c.popupShown);
        EXPECT_EQ(any("LoadingPopUp")->activeSelf(), !c.popupShown) << "the indicator stays until the timer";
        EXPECT_EQ(r->img, nullptr);
        EXPECT_EQ(image("CrossImage")->sprite, "placeholder");
        EXPECT_TRUE((*world)->log().contains(c.logFragment)) << c.logFragment;
        EXPECT_NE((*world)->sceneName(), "Menu") << "the game waits for its timer";
        if (c.earlierDocument) {
            EXPECT_NE(ReadXML::xmlDoc, nullptr);
        }
    }
    server.openGate();
}

TEST_F(ReadXMLTest, PromotedLinkThatIsNotAWebLinkIsRefusedAndTheMenuStillFollows) {
    const std::string doc =
        replaced(promoDocument("7", base, g7(base)), "https://store.example/promoted", "file:///etc/passwd");
    promoBody = doc;
    makeWorld();
    spawnSplash();
    runFrames(8);
    EXPECT_EQ(ReadXML::crossPromoLink, "file:///etc/passwd");
    SplashScript::instance->StartGame(true);
    runFrames(1);
    EXPECT_TRUE((*world)->linksOpened().empty());
    EXPECT_TRUE((*world)->log().contains("refused to open a link that is not http or https"));
    EXPECT_EQ((*world)->sceneName(), "Menu");
}

TEST_F(ReadXMLTest, OtherGamesPicturesComeFromTheSceneAddressesEvenWhenTheirDocumentFails) {
    otherStatus = 404;
    promoBody = promoDocument("7", base, g7(base));
    makeWorld();
    const std::string images = ", \"downloadOtherGameImage1\": \"" + base + "/og1.png\", \"downloadOtherGameImage2\": \"\"" +
                               ", \"downloadOtherGameImage3\": \"" + base + "/og3.png\"";
    spawnSplash(false, false, false, images);
    runFrames(12);
    EXPECT_EQ(ReadXML::xmlDoc1, nullptr);
    EXPECT_TRUE((*world)->log().contains("fetch failed: " + base + "/other.xml"));
    EXPECT_NE(ReadXML::imgDownloadOtherGame[0], nullptr);
    EXPECT_EQ(ReadXML::imgDownloadOtherGame[1], nullptr) << "no address, no request";
    EXPECT_NE(ReadXML::imgDownloadOtherGame[2], nullptr);
    EXPECT_EQ(server.requests("/og1.png"), 1);
    EXPECT_EQ(server.requests("/og3.png"), 1);
    EXPECT_TRUE(ReadXML::downloadOtherGameImage1_Link.empty()) << "nothing assigns the links";
}

TEST_F(ReadXMLTest, SplashSceneShowsThePopupFromTheServerAndItsButtonsLeadToTheMenu) {
    struct Case {
        const char* button;
        const char* linkOpened;  // nullptr: none
    };
    // button pressed, link opened before the menu
    const Case cases[] = {
        {"CrossPromoButton", "https://store.example/promoted"},  // passes true: the promoted game opens
        {"CloseButton", nullptr},                                 // passes false: straight to the menu
    };
    promoBody = "<tirmex gameid=\"12\" promo=\"P\"><promo crossimagel=\"" + base +
                "/promo_l.png\" crosslinkto=\"https://store.example/promoted\"/><g12 ratetext=\"r\" unlockmode=\"1\" "
                "downloadnow=\"" + base + "/dn.png\" downloadnow_goto=\"https://store.example/dn\"/></tirmex>";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        resetPromotionData();
        // The game's own splash scene and build settings, pointed at the test server.
        world = std::make_unique<twtest::TestWorld>();
        tw::World& w = world->world();
        w.settings().set(std::string(tw::Settings::kPromotionDocument), server.url("/promo.xml"));
        w.settings().set(std::string(tw::Settings::kOtherGamesDocument), server.url("/other.xml"));
        w.network().setOverride(tw::Reachability::ReachableViaCarrier);
        ASSERT_TRUE(w.loadSceneNow("Splash"));
        EXPECT_EQ(w.moviePlaying(), "Title.mp4");
        ASSERT_NE(w.findAny("CrossPopUp"), nullptr);
        EXPECT_FALSE(w.findAny("CrossPopUp")->activeSelf());
        EXPECT_TRUE(w.findAny("LoadingPopUp")->activeInHierarchy());
        runFrames(8);
        EXPECT_TRUE(w.findAny("CrossPopUp")->activeInHierarchy());
        EXPECT_FALSE(w.findAny("LoadingPopUp")->activeInHierarchy());
        EXPECT_EQ(ReadXML::rateme_id, "1");
        EXPECT_EQ(w.findAny("CrossPromoButton")->getComponent<tw::Image>()->sprite, base + "/promo_l.png");

        tw::Button* b = w.findAny(c.button)->getComponent<tw::Button>();
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->click());
        runFrames(1);
        if (c.linkOpened) {
            ASSERT_EQ(w.linksOpened().size(), 1u);
            EXPECT_EQ(w.linksOpened()[0], c.linkOpened);
        } else {
            EXPECT_TRUE(w.linksOpened().empty());
        }
        EXPECT_EQ(w.sceneName(), "Menu");
    }
}

}  // namespace
