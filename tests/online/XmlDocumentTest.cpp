// XML documents as the promotion reader uses them: paths, first match, attributes, faults.
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/XmlDocument.h"

namespace {

const char* kPromo = R"(<?xml version="1.0"?>
<tirmex gameid="7" promo="SUMMER">
  <promo crossimagep="https://x.example/p.png" crossimagel="https://x.example/l.png" crosslinkto="https://x.example/go"/>
  <g3 ratetext="three"/>
  <g7 ratetext="first seven" unlockmode="0"/>
  <g7 ratetext="second seven" unlockmode="1"/>
  <other><g7 ratetext="nested, not a child of the root"/></other>
</tirmex>)";

TEST(XmlDocument, PathQueriesTakeTheFirstMatchInDocumentOrder) {
    tw::XmlDocument d = tw::XmlDocument::parse(kPromo);
    ASSERT_TRUE(d.ok()) << d.error();
    struct Case {
        const char* path;
        const char* attr;
        const char* expected;  // nullptr: no element or no attribute
    };
    // path, attribute, expected value
    const Case cases[] = {
        {"tirmex", "gameid", "7"},                                   // the root itself
        {"tirmex", "promo", "SUMMER"},                               // a second root attribute
        {"tirmex/promo", "crosslinkto", "https://x.example/go"},     // a child
        {"tirmex/g7", "ratetext", "first seven"},                    // duplicates: the first wins
        {"tirmex/g7", "missing", nullptr},                           // an element without that attribute
        {"tirmex/g9", "ratetext", nullptr},                          // no such element
        {"g7", "ratetext", nullptr},                                 // the first step names the root
        {"tirmex/other/g7", "ratetext", "nested, not a child of the root"},  // deeper path
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto e = d.selectFirst(c.path);
        std::optional<std::string> v = e ? e->attribute(c.attr) : std::nullopt;
        if (c.expected) {
            ASSERT_TRUE(v.has_value());
            EXPECT_EQ(*v, c.expected);
        } else {
            EXPECT_FALSE(v.has_value());
        }
    }
    auto all = d.selectAll("tirmex/g7");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].attribute("unlockmode"), "1");
}

TEST(XmlDocument, MalformedTextIsAFailedParseWithALogLine) {
    const char* texts[] = {
        "<tirmex gameid=\"7\"><g7></tirmex>",  // unclosed element
        "<html><body>502 Bad Gateway",         // an error page cut short
        "",                                    // nothing at all
        "just words",                          // no element
    };
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        tw::Log log;
        log.setEcho(false);
        tw::XmlDocument d = tw::XmlDocument::parse(t, &log);
        EXPECT_FALSE(d.ok());
        EXPECT_FALSE(d.error().empty());
        EXPECT_TRUE(log.contains("XML document could not be parsed"));
        EXPECT_FALSE(d.selectFirst("tirmex").has_value());
    }
}

TEST(XmlDocument, DeclaredEntitiesAreNotExpanded) {
    // An internal DTD may not inject text (or, with nesting, blow up memory).
    const char* text = R"(<?xml version="1.0"?>
<!DOCTYPE tirmex [ <!ENTITY a "AAAAAAAAAA"> <!ENTITY b "&a;&a;&a;&a;&a;"> ]>
<tirmex gameid="&b;" promo="&lt;ok&gt;"/>)";
    tw::XmlDocument d = tw::XmlDocument::parse(text);
    ASSERT_TRUE(d.ok()) << d.error();
    auto root = d.selectFirst("tirmex");
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->attribute("gameid"), "&b;");
    EXPECT_EQ(root->attribute("promo"), "<ok>") << "the predefined entities still work";
}

}  // namespace
