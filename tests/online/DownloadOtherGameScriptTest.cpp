// The other-games panel: pictures from the promotion reader on the buttons still shown,
// games already followed hidden for good, and what a tap does with each kind of link.
#include <gtest/gtest.h>

#include "online/DownloadOtherGameScript.h"
#include "online/ReadXML.h"
#include "platform/Image.h"
#include "platform/Prefs.h"
#include "platform/Sprite.h"
#include "support/ClassWideState.h"
#include "support/TestWorld.h"

namespace {

// Opens a panel of three game buttons in a small world and checks which stay visible, which
// picture each wears and what a tap changes. Pictures and links reach the panel through class-wide
// fields of ReadXML, and followed games through integer flags in the prefs, so a test sets these
// before it opens the panel. The panel is spawned inactive, given placeholder sprites, then
// activated and stepped one frame. The textures are plain opaque white, and their names tell the
// pictures apart.
std::shared_ptr<const tw::Texture> texture(int w, int h, std::string name) {
    auto t = std::make_shared<tw::Texture>();
    t->width = w;
    t->height = h;
    t->pixels.assign(size_t(w) * size_t(h) * 4, 255);
    t->name = std::move(name);
    return t;
}

class DownloadOtherGameScriptTest : public ::testing::Test {
protected:
    // The ReadXML fields outlive a test's world, so they are reset on both sides: before, against
    // what other tests left, and after, so that nothing leaks onward.
    void SetUp() override { twtest::resetClassWideState(); }
    void TearDown() override { twtest::resetClassWideState(); }

    // The panel starts inactive, as in the shop, so placeholders can be set before it opens.
    DownloadOtherGameScript* spawnPanel() {
        w.spawn(R"({"name": "OtherGames", "active": false, "children": [
            {"name": "Game1", "components": [{"type": "Image", "sprite": "game1_placeholder"}]},
            {"name": "Game2", "components": [{"type": "Image", "sprite": "game2_placeholder"}]},
            {"name": "Game3", "components": [{"type": "Image", "sprite": "game3_placeholder"}]}],
            "components": [{"type": "DownloadOtherGameScript",
                            "showDownloadOtherGamesImage": ["@Game1", "@Game2", "@Game3"]}]})");
        // The rectangle covers only part of the 64 by 64 texture and the pivot is off centre, so a
        // replacement that ignored the placeholder's cut would show in the checks.
        for (int i = 1; i <= 3; ++i)
            image(i)->setSprite(tw::Sprite::create(texture(64, 64, "placeholder"), {4, 4, 32, 16}, {0.5f, 0}));
        return w->findAny("OtherGames")->getComponent<DownloadOtherGameScript>();
    }
    void open() {
        w->findAny("OtherGames")->setActive(true);
        w.stepFrame();
    }
    // Games count from 1 here, as in the object names and the status keys, while picture slots and
    // button numbers count from 0.
    tw::Image* image(int n) { return w->findAny("Game" + std::to_string(n))->getComponent<tw::Image>(); }
    bool shown(int n) { return w->findAny("Game" + std::to_string(n))->activeSelf(); }

    twtest::TestWorld w;
};

TEST_F(DownloadOtherGameScriptTest, FollowedGamesStayHiddenAndFetchedPicturesReplaceThePlaceholders) {
    // Index 0 belongs to Game1 and index 1 to Game2.
    ReadXML::imgDownloadOtherGame[0] = texture(48, 48, "https://promo.example/og1.png");
    ReadXML::imgDownloadOtherGame[1] = texture(48, 48, "https://promo.example/og2.png");
    // Slot 3 has no picture (its fetch failed).
    w->prefs().setInt("downloadOtherGameStatus2", 1);
    spawnPanel();
    open();

    EXPECT_TRUE(shown(1));
    EXPECT_FALSE(shown(2)) << "followed in an earlier run";
    EXPECT_TRUE(shown(3));
    // Stops here on a null sprite, since the checks below read its rectangle and pivot.
    ASSERT_NE(image(1)->spriteData, nullptr);
    EXPECT_EQ(image(1)->sprite, "https://promo.example/og1.png");
    EXPECT_EQ(image(1)->spriteData->rect, (tw::Rect{4, 4, 32, 16})) << "cut to the placeholder's rectangle";
    EXPECT_EQ(image(1)->spriteData->pivot, (tw::Vec2{0.5f, 0}));
    EXPECT_EQ(image(2)->sprite, "https://promo.example/og2.png") << "the first opening dresses it before it hides";
    EXPECT_EQ(image(3)->sprite, "placeholder") << "no picture: the placeholder stays";

    // Later openings dress only the buttons still shown.
    w->findAny("OtherGames")->setActive(false);
    // A new picture for the hidden second game: if the next opening dressed that button too, its
    // sprite name would change to og2-new.
    ReadXML::imgDownloadOtherGame[1] = texture(48, 48, "https://promo.example/og2-new.png");
    open();
    EXPECT_EQ(image(2)->sprite, "https://promo.example/og2.png");
}

TEST_F(DownloadOtherGameScriptTest, TapOpensAWebLinkHidesTheGameForGoodAndClosesThePanel) {
    struct Case {
        const char* what;
        int btnNo;
        std::string link;  // the link of the game the button names
        bool followed;     // link opened, game hidden, flag stored, panel closed
    };
    // what, button, link, followed
    const Case cases[] = {
        {"first game with a web link", 0, "https://store.example/one", true},
        {"third game with a web link", 2, "http://store.example/three", true},
        {"empty link", 1, "", false},                             // nothing assigns the links by default
        {"link that is not a web link", 1, "javascript:alert(1)", false},  // refused: nothing opened, nothing stored
        {"button number past the last", 3, "https://store.example/x", false},
        {"negative button number", -1, "https://store.example/x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        twtest::TestWorld fresh;
        // Each row gets a new world with empty prefs, so a flag stored by an earlier row cannot
        // hide a button. The previous world is destroyed at the end of the pass.
        std::swap(w, fresh);
        // A button number out of range has no button of its own, so the first one stands in and
        // must still be shown afterwards.
        const int slot = c.btnNo >= 0 && c.btnNo <= 2 ? c.btnNo : 0;
        std::string* links[3] = {&ReadXML::downloadOtherGameImage1_Link, &ReadXML::downloadOtherGameImage2_Link,
                                 &ReadXML::downloadOtherGameImage3_Link};
        // All three links get the same text, so a row with a bad button number is refused for its
        // number and not for want of a link.
        for (auto* l : links) *l = c.link;
        DownloadOtherGameScript* panel = spawnPanel();
        open();
        panel->onBtnClick(c.btnNo);
        w.stepFrame();
        EXPECT_EQ(w->linksOpened().size(), c.followed ? 1u : 0u);
        EXPECT_EQ(shown(slot + 1), !c.followed);
        // The button number is shifted by one for the key: a tap on button 2 stores the flag of
        // game 3.
        EXPECT_EQ(w->prefs().getInt(DownloadOtherGameScript::statusKey(slot + 1)), c.followed ? 1 : 0);
        EXPECT_EQ(w->findAny("OtherGames")->activeSelf(), !c.followed);
        // No other flag is touched.
        int flags = 0;
        // Adding up the three flags catches one stored for the wrong game: the sum is 1 after a
        // followed link and 0 otherwise.
        for (int n = 1; n <= 3; ++n) flags += w->prefs().getInt(DownloadOtherGameScript::statusKey(n));
        EXPECT_EQ(flags, c.followed ? 1 : 0);
    }
}

TEST_F(DownloadOtherGameScriptTest, AfterAllThreeWereFollowedThePanelShowsNoGame) {
    // The flags are stored before the panel exists, as if an earlier run had followed every game.
    for (int n = 1; n <= 3; ++n) w->prefs().setInt(DownloadOtherGameScript::statusKey(n), 1);
    spawnPanel();
    open();
    EXPECT_FALSE(shown(1));
    EXPECT_FALSE(shown(2));
    EXPECT_FALSE(shown(3));
}

}  // namespace
