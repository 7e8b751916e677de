// The short messages of the menu screens, on their real scenes: what "RATE" did, and what
// opens a locked level's tile, each shown for a few real seconds and then gone.
#include "menus/MenuToast.h"

#include <gtest/gtest.h>

#include <string>

#include "MenuSceneFixture.h"
#include "menus/MenuUi.h"
#include "platform/Settings.h"

namespace {

class MenuToastTest : public menutest::MenuSceneFixture {
protected:
    bool toastShown() { return isActive("ToastPanel"); }
    std::string toastText() { return text("ToastText"); }
};

TEST_F(MenuToastTest, RateSaysWhetherTheStorePageWentToTheBrowser) {
    struct Row {
        const char* storePage;  // nullptr: the build's own
        bool browser;           // the system takes links
        bool opened;
    };
    // The build's page first: the rows after it change the setting for the rest of the world.
    const Row rows[] = {{nullptr, true, true}, {nullptr, false, false}, {"", true, false}, {"file:///etc/passwd", true, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.storePage ? r.storePage : "the build's store page") + (r.browser ? "" : ", no browser"));
        if (r.storePage) w->settings().set(std::string(tw::Settings::kStorePage), r.storePage);
        w->linkOpener = [browser = r.browser](const std::string&) { return browser; };
        open("Menu");
        w.simulate(4.5);
        EXPECT_FALSE(toastShown()) << "nothing to say before the press";
        const size_t links = w->linksOpened().size();
        ASSERT_TRUE(press("RATE"));
        MenuUi* menu = w->findObjectOfType<MenuUi>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(w->linksOpened().size(), links + (r.storePage ? 0 : 1)) << "only the store's web page is handed on";
        EXPECT_TRUE(toastShown());
        EXPECT_EQ(toastText(), r.opened ? menu->rateOpened : menu->rateUnavailable);
        EXPECT_FALSE(toastText().empty());
        w.simulate(2.0);
        EXPECT_TRUE(toastShown()) << "long enough to read";
        w.simulate(1.0);
        EXPECT_FALSE(toastShown()) << "and then gone";
    }
}

TEST_F(MenuToastTest, ALockedTileSaysWhatOpensItWithTheRefusalSound) {
    struct Row {
        int unlocked;  // stored "TotalLevelUnlocked"
        const char* tile;
        const char* message;  // nullptr: the tile is open, its locked face is not there to press
    };
    const Row rows[] = {
        {0, "LockedLevel2", "Finish level 1 to unlock level 2"},
        {3, "LockedLevel5", "Finish level 4 to unlock level 5"},
        {3, "LockedLevel10", "Level 10 is coming soon"},
        {3, "LockedLevel4", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.tile) + " with " + std::to_string(r.unlocked) + " stored");
        prefs().setInt(GameEnums::TotalLevelUnlocked, r.unlocked);
        open("LevelSelection");
        w.simulate(3.5);
        const int refusals = plays("NECSound");
        EXPECT_EQ(press(r.tile), r.message != nullptr);
        w.stepFrame();
        EXPECT_EQ(toastShown(), r.message != nullptr);
        if (r.message) {
            EXPECT_EQ(toastText(), r.message);
        }
        EXPECT_EQ(plays("NECSound"), refusals + (r.message ? 1 : 0));
        EXPECT_EQ(w->sceneName(), "LevelSelection");
        EXPECT_FALSE(isActive("LevelInfoPopup") && w->findAny("LevelInfoPopup")->transform().localScale().x > 0.01f)
            << "a locked level opens no popup";
    }
}

TEST_F(MenuToastTest, ANewMessageReplacesTheOneOnShowAndStartsItsTimeAgain) {
    open("LevelSelection");
    w.simulate(3.5);
    ASSERT_TRUE(press("LockedLevel5"));
    w.simulate(2.0);
    ASSERT_TRUE(press("LockedLevel6"));
    w.simulate(1.0);
    EXPECT_TRUE(toastShown()) << "the second message has its own time";
    EXPECT_EQ(toastText(), "Finish level 5 to unlock level 6");
    const tw::Vec3 scale = w->findAny("ToastPanel")->transform().localScale();
    EXPECT_NEAR(scale.x, 1, 0.01f) << "grown in full, not restarted mid-way";
    w.simulate(2.0);
    EXPECT_FALSE(toastShown());

    // Real seconds: a stopped game clock does not keep it on screen.
    ASSERT_TRUE(press("LockedLevel7"));
    w->time().timeScale = 0;
    for (int n = 0; n < 3 * 60; ++n) w.stepFrame();
    EXPECT_FALSE(toastShown());
}

}  // namespace
