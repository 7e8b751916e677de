// The game's own font covers every character its texts use: the scene and template texts
// and the desktop's own labels, each baked into the atlases and drawn by the shipped face.
#include "desktop/FontAtlas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "desktop/DesktopSettings.h"
#include "platform/Value.h"

namespace fs = std::filesystem;

namespace {

void collect(const tw::Value& v, std::set<uint32_t>& out) {
    if (v.isString()) {
        const std::string& s = v.asString();
        for (size_t i = 0; i < s.size();) out.insert(FontAtlas::decodeUtf8(s, i));
    } else if (v.isArray()) {
        for (const tw::Value& e : v.asArray()) collect(e, out);
    } else if (v.isObject()) {
        for (const auto& [k, e] : v.asObject()) collect(e, out);
    }
}

}  // namespace

TEST(FontAtlas, TheShippedFaceDrawsEveryCharacterOfTheGamesTexts) {
    const std::string path = FontAtlas::findFont(TW_ASSET_DIR);
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(TW_ASSET_DIR) / "fonts") << "the game's own copy, not the system's";
    FontAtlas font;
    std::string err;
    ASSERT_TRUE(font.load(path, err)) << err;

    std::set<uint32_t> used;
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(TW_ASSET_DIR)) {
        if (e.path().extension() != ".json") continue;
        std::string jsonErr;
        collect(tw::Value::loadJsonFile(e.path().string(), &jsonErr), used);
        EXPECT_TRUE(jsonErr.empty()) << e.path() << ": " << jsonErr;
        ++files;
    }
    ASSERT_GT(files, 10);
    // The desktop's own labels: the settings panel and the title card.
    for (int a = 0; a < DesktopSettings::kActions; ++a) collect(tw::Value(DesktopSettings::label(static_cast<DesktopSettings::Action>(a))), used);
    collect(tw::Value("1280 × 720  100 %  press a key  Captain of the open sea  ★ ✓ ← → … – € £ é ü ß"), used);

    for (uint32_t cp : used) {
        if (cp < 32) continue;  // line breaks and tabs are layout, not glyphs
        EXPECT_NE(cp, 0xFFFDu) << "a text is not valid UTF-8";
        EXPECT_TRUE(FontAtlas::bakes(cp)) << "U+" << std::hex << cp << " is used but not baked";
        EXPECT_TRUE(font.hasGlyph(cp)) << "U+" << std::hex << cp << " is used but the font has no glyph";
    }
}
