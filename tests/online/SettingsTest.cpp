// Build settings: the shipped file, overrides, numbers.
#include <gtest/gtest.h>

#include "platform/LinkOpener.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/World.h"

namespace {

// Never loads a settings text itself, so the values read below have to come from building the
// World. Each key must hold an https address that isWebLink also accepts, since the prefix alone
// would let through a link with no host.
TEST(Settings, ShippedFileHoldsHttpsAddressesForEveryOnlineKey) {
    tw::WorldOptions o;
    o.memoryPrefs = true;
    o.echoLog = false;
    tw::World w(o);
    for (auto key : {tw::Settings::kPromotionDocument, tw::Settings::kOtherGamesDocument, tw::Settings::kStorePage,
                     tw::Settings::kChannelPage, tw::Settings::kLikePage}) {
        std::string v = w.settings().get(key);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test; an empty value gives npos and fails.
        EXPECT_EQ(v.rfind("https://", 0), 0u) << key << " = " << v;
        EXPECT_TRUE(tw::isWebLink(v)) << key;
    }
    // The fallback of 0 fails the comparison, so a timeout that is missing or not a number cannot
    // pass unnoticed.
    EXPECT_GT(w.settings().getNumber(tw::Settings::kTimeout, 0), 0);
    EXPECT_FALSE(w.log().contains("settings"));
}

TEST(Settings, CommandLineOverridesAndNumbers) {
    tw::Settings s;
    tw::Log log;
    log.setEcho(false);
    ASSERT_TRUE(s.loadJson(R"({"promotionDocument": "https://a.example/p.xml", "httpTimeoutSeconds": 20})", &log));
    EXPECT_TRUE(s.setFromArgument("promotionDocument=http://127.0.0.1:8080/p.xml?a=b"));
    EXPECT_EQ(s.get("promotionDocument"), "http://127.0.0.1:8080/p.xml?a=b") << "only the first '=' splits";
    // An argument without '=' and one with an empty key are both reported as false.
    EXPECT_FALSE(s.setFromArgument("novalue"));
    EXPECT_FALSE(s.setFromArgument("=x"));
    EXPECT_DOUBLE_EQ(s.getNumber("httpTimeoutSeconds", 1), 20);
    // Text replaces the loaded 20, so the next read must give the caller's default of 7 and not
    // the earlier number.
    s.set("httpTimeoutSeconds", "soon");
    EXPECT_DOUBLE_EQ(s.getNumber("httpTimeoutSeconds", 7), 7) << "not a number reads the default";
    EXPECT_EQ(s.get("absent", "dflt"), "dflt");
    // An array is valid JSON but not an object. The address checked afterwards is the one from the
    // command line, so a failed load neither clears the values nor brings back the first
    // document's.
    EXPECT_FALSE(s.loadJson("[1,2]", &log));
    EXPECT_TRUE(log.contains("settings are not a JSON object"));
    EXPECT_EQ(s.get("promotionDocument"), "http://127.0.0.1:8080/p.xml?a=b") << "a bad text changes nothing";
}

TEST(LinkOpener, OnlyPlainWebLinksPass) {
    struct Case {
        const char* url;
        bool ok;
    };
    // link, accepted
    const Case cases[] = {
        {"https://store.tidewright.example/app?id=7", true},     // the usual store link
        {"HTTP://Example.com/", true},                            // schemes are case-blind
        {"https://[2001:db8::1]:8443/x", true},                   // an IPv6 host with a port
        {"https://user@example.com/", true},                      // user info before a host
        {"javascript:alert(1)", false},                           // no other schemes
        {"file:///etc/passwd", false},                            // local files
        {"intent://scan/#Intent;scheme=zxing;end", false},        // app intents
        {"https://", false},                                      // no host
        {"https:///path", false},                                 // empty host
        {"https://user@/x", false},                               // user info and no host
        {"https://example.com:80a/", false},                      // a port that is not a number
        {"https://example.com/a b", false},                       // a space splits arguments elsewhere
        {"https://example.com/\n--new-window", false},            // control characters
        {"https://example.com/\"quoted\"", false},                // never valid in a link
        {" https://example.com/", false},                         // leading space
    };
    // EXPECT lets the loop run on after a mismatch, so one run names every link that is judged
    // wrongly.
    for (const auto& c : cases) EXPECT_EQ(tw::isWebLink(c.url), c.ok) << c.url;
}

TEST(LinkOpener, WorldRecordsWebLinksAndRefusesTheRest) {
    tw::WorldOptions o;
    o.memoryPrefs = true;
    o.echoLog = false;
    tw::World w(o);
    std::vector<std::string> opened;
    // Stands in for the real opener, so no browser starts; openLink passes its true on as success.
    w.linkOpener = [&](const std::string& u) {
        opened.push_back(u);
        return true;
    };
    EXPECT_TRUE(w.openLink("https://store.tidewright.example/app"));
    EXPECT_FALSE(w.openLink("file:///etc/passwd"));
    EXPECT_FALSE(w.openLink("https://x.example/\nforged log line"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.tidewright.example/app"});
    EXPECT_EQ(w.linksOpened(), opened);
    EXPECT_TRUE(w.log().contains("refused to open a link"));
    // Searches for the line break together with the word, because the word itself may stay in the
    // log; only the break would start a separate line.
    EXPECT_FALSE(w.log().contains("\nforged")) << "the refused link is logged without its control characters";
    // An opener the system refuses (no browser to hand it to) fails the call.
    w.linkOpener = [](const std::string&) { return false; };
    // This link was accepted above, so the false now comes from the opener's answer and not from
    // the link check.
    EXPECT_FALSE(w.openLink("https://store.tidewright.example/app"));
    std::string err;
    // Called directly, without World's replaceable opener, so the function itself must refuse the
    // scheme and put a reason in err.
    EXPECT_FALSE(tw::openWithSystemOpener("ftp://example.com/", &err));
    EXPECT_FALSE(err.empty());
}

}  // namespace
