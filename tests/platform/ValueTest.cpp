// JSON text into the value tree: nesting is bounded with a clear error wherever JSON is read,
// so a hostile settings file, scene or bundle index cannot use up the stack.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/Settings.h"
#include "platform/Value.h"
#include "platform/World.h"
#include "support/GameProcess.h"
#include "support/TestWorld.h"

namespace {

// Wraps a single 1 in depth containers, so depth counts the containers alone: nested(2) gives
// [[1]]. For objects the opener must carry the key as well, since each level is the value of the
// one around it.
std::string nested(int depth, const char* open = "[", const char* close = "]") {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += "1";
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

TEST(Value, NestingIsAcceptedUpToTheLimitAndRefusedBeyondIt) {
    struct Case {
        std::string text;
        bool ok;
    };
    // text, parses
    const Case cases[] = {
        {nested(tw::Value::kMaxJsonDepth), true},                   // the deepest allowed
        {nested(tw::Value::kMaxJsonDepth + 1), false},              // one level more
        {nested(200000), false},                                    // overflowed the stack before
        {nested(200000, "{\"a\":", "}"), false},                    // objects too
        {std::string(200000, '['), false},                          // never closed
    };
    for (const auto& c : cases) {
        // A fresh string for each case, because an empty one is read as success below.
        std::string err;
        tw::Value v = tw::Value::parseJson(c.text, &err);
        // Prints the size in place of the text, which for the nested objects is 200000 * 6 + 1 =
        // 1200001 bytes.
        EXPECT_EQ(err.empty(), c.ok) << c.text.size() << " bytes: " << err;
        if (c.ok) {
            EXPECT_TRUE(v.isArray());
        } else {
            EXPECT_TRUE(v.isNull());
        }
    }
    std::string err;
    tw::Value::parseJson(nested(100000), &err);
    // The 256 is spelled out here while the cases above use kMaxJsonDepth, so a new limit in the
    // message needs a change here too.
    EXPECT_NE(err.find("nested deeper than 256 levels"), std::string::npos) << err;
}

TEST(Value, DeeplyNestedFilesAreRefusedWhereverJsonIsRead) {
    twtest::TempDir dir;
    const std::string deep = "{\"objects\": " + nested(100000) + "}";
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "templates");
    // Each temporary stream closes at the end of its statement, so the text is on disk before
    // anything loads it.
    std::ofstream(dir / "scenes/Deep.json") << deep;
    std::ofstream(dir / "templates/Deep.json") << deep;
    std::ofstream(dir / "settings.json") << deep;

    tw::Settings settings;
    tw::Log log;
    log.setEcho(false);
    EXPECT_FALSE(settings.loadFile(dir / "settings.json", log));

    tw::WorldOptions o = twtest::testOptions();
    o.assetDir = dir.path();
    twtest::TestWorld w(o);
    // A file that is not found also gives false or null, so these names must match the files
    // written above.
    EXPECT_FALSE(w->loadSceneNow("Deep"));
    EXPECT_EQ(w->prototype("Deep"), nullptr);
}

TEST(AssetLookup, OverlongNamesAreNotFoundInsteadOfThrowing) {
    twtest::TempDir dir;
    tw::WorldOptions o = twtest::testOptions();
    o.assetDir = dir.path();
    twtest::TestWorld w(o);
    // Longer than the 255 bytes common file systems allow in one name, so a lookup can fail with
    // an error instead of a plain "not there".
    const std::string longName(300, 'x');
    EXPECT_FALSE(w->sceneExists(longName));
    EXPECT_FALSE(w->loadSceneNow(longName));
    EXPECT_FALSE(w->templateExists(longName));
    EXPECT_EQ(w->prototype(longName), nullptr);
    tw::Settings settings;
    tw::Log log;
    log.setEcho(false);
    EXPECT_FALSE(settings.loadFile(dir / (longName + ".json"), log));
}

}  // namespace
