// The level selection on its real scene: which tabs are open for the stored progress, the
// information popup, and the ways out (into a level through "Loading", back to the shop).
#include "menus/LevelSelectionScript.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "MenuSceneFixture.h"
#include "audio/SoundManager.h"

namespace {

class LevelSelectionScriptTest : public menutest::MenuSceneFixture {
protected:
    // The progress is stored before the scene opens because the tabs are set up from it on
    // arrival. Calling this again in one test reopens the scene with the new value.
    void openWithProgress(int unlocked) {
        prefs().setInt("TotalLevelUnlocked", unlocked);
        open("LevelSelection");
    }
    // Counts the open tabs and checks on the way that they form an unbroken run from level1. With
    // tabs 1, 2 and 4 open, n would be 2 at k = 4 where 3 is expected, so the gap fails even
    // though a bare count of 3 would look fine.
    int openTabs() {
        int n = 0;
        for (int k = 1; k <= 10; ++k) {
            const bool open = isActive("level" + std::to_string(k));
            EXPECT_NE(open, isActive("LockedLevel" + std::to_string(k))) << "tab " << k << " is exactly one of open/locked";
            if (open) {
                EXPECT_EQ(n, k - 1) << "open tabs are the first ones";
                ++n;
            }
        }
        return n;
    }
    std::string line(int k) { return text("InfoText" + std::to_string(k)); }
};

// The index counts from zero, so tab k is open when k - 1 is at most the stored number: 3 opens
// tabs 1 to 4. Adding 1 to the stored number instead would overflow at INT_MAX.
TEST_F(LevelSelectionScriptTest, TabsOpenWhileTheirIndexIsAtMostTheStoredProgress) {
    struct Case {
        int stored;
        int open;
    };
    const Case cases[] = {
        // stored "TotalLevelUnlocked", tabs open
        {0, 1},         // a new player: level 1 only
        {3, 4},
        {8, 9},         // the most that play opens (completing level 8)
        {9, 10},
        {100, 10},      // out of range is shown, not corrected
        {INT_MAX, 10},  // must not wrap round to "all locked"
        {-1, 0},        // below range: nothing open
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        openWithProgress(c.stored);
        EXPECT_EQ(openTabs(), c.open);
        // Opening the screen must leave the stored progress as it was, even when it lies outside
        // the range of the tabs.
        EXPECT_EQ(prefs().getInt("TotalLevelUnlocked"), c.stored);
    }
}

TEST_F(LevelSelectionScriptTest, OnlyOpenTabsCanBePressed) {
    openWithProgress(0);
    // level2 has index 1, above the stored 0, so its press must find nothing to act on.
    EXPECT_FALSE(press("level2"));
    EXPECT_TRUE(press("level1"));
}

TEST_F(LevelSelectionScriptTest, LevelTabShowsItsLinesAndPlayLeadsThroughLoading) {
    openWithProgress(0);
    EXPECT_EQ(text("CoinText"), "100000");
    // The count is taken before the press, so only the sound made by opening the popup is
    // measured.
    const int popups = plays("ingamePopUpSound");
    ASSERT_TRUE(press("level1"));
    EXPECT_EQ(LevelSelectionScript::levelIndexNo, 1);
    EXPECT_EQ(GameEnums::currentLevel, 1);
    EXPECT_TRUE(isActive("PopupBackdrop"));
    EXPECT_TRUE(isActive("nextBtn"));
    EXPECT_FALSE(isActive("InfoText1"));  // filled when the popup has grown
    w.simulate(1.0);
    EXPECT_FLOAT_EQ(w->find("LevelInfoPopup")->transform().localScale().x, 1);
    EXPECT_EQ(line(1), "Level 1 - First Voyage");
    EXPECT_EQ(line(3), "Bring the ship to rest in the marked berth.");
    EXPECT_EQ(plays("ingamePopUpSound"), popups + 1);

    ASSERT_TRUE(press("nextBtn"));
    // The mute, the overlay and the game state are all checked before time moves on: they belong
    // to the press itself, while the scene change follows within the next 0.2 s.
    EXPECT_TRUE(source("BgSound")->mute);
    EXPECT_TRUE(isActive("LoadingOverlay"));
    EXPECT_EQ(GameManager::buttonClick, GameManager::ingame);
    w.simulate(0.2);
    EXPECT_EQ(w->sceneName(), "Loading");
    // The choice has to survive the scene change, because the loading screen builds the name of
    // the level it requests from this number.
    EXPECT_EQ(LevelSelectionScript::levelIndexNo, 1);
}

TEST_F(LevelSelectionScriptTest, OpenTabsOfShippedLevelsPlayAndOnlyTheUnshippedOneSaysComingSoon) {
    // Progress 9 opens all ten tabs, so level10 can be pressed although it has no scene to play.
    openWithProgress(9);
    struct Case {
        const char* tab;
        int level;
        const char* firstLine;  // nullptr: "Coming Soon" in every line, no play button
    };
    const Case cases[] = {
        {"level7", 7, "Level 7 - Turning Tide"},   // shipped: plays like tabs 1 to 6
        {"level8", 8, "Level 8 - Long Haul"},
        {"level9", 9, "Level 9 - Final Voyage"},
        {"level10", 10, nullptr},                   // no Level10 scene ships
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(press(c.tab));
        EXPECT_EQ(LevelSelectionScript::levelIndexNo, c.level);
        // Checked before the popup has grown: whether play is offered is settled by the press, not
        // when the lines are filled in.
        EXPECT_EQ(isActive("nextBtn"), c.firstLine != nullptr);
        w.simulate(1.5);
        if (c.firstLine) {
            EXPECT_EQ(line(1), c.firstLine);
        } else {
            for (int k = 1; k <= 3; ++k) EXPECT_EQ(line(k), "Coming Soon");
        }
        // Each case closes its popup and lets it shrink, so the next tab starts from a closed one.
        ASSERT_TRUE(press("infoTextCloseBtn"));
        w.simulate(1.0);
    }
    // Play from an opened later tab leads into that level.
    ASSERT_TRUE(press("level8"));
    w.simulate(1.5);
    ASSERT_TRUE(press("nextBtn"));
    w.simulate(0.2);
    EXPECT_EQ(w->sceneName(), "Loading");
    // The loop ended with level 10 chosen, so 8 here shows that the later press replaced it.
    EXPECT_EQ(LevelSelectionScript::levelIndexNo, 8);
}

TEST_F(LevelSelectionScriptTest, ClosingThePopupHidesEveryLineSoNoneShowsThroughLater) {
    // Progress 3 opens tabs 1 to 4, which makes both level2 and level4 pressable below.
    openWithProgress(3);
    ASSERT_TRUE(press("level2"));
    w.simulate(1.0);
    ASSERT_TRUE(isActive("InfoText2"));
    ASSERT_TRUE(press("infoTextCloseBtn"));
    EXPECT_FALSE(isActive("PopupBackdrop"));
    // The lines must go at the press, before the popup has shrunk; one left on would show level
    // 2's text while the popup grows for level 4.
    for (int k = 1; k <= 3; ++k) EXPECT_FALSE(isActive("InfoText" + std::to_string(k)));
    w.simulate(1.0);
    EXPECT_FLOAT_EQ(w->findAny("LevelInfoPopup")->transform().localScale().x, 0);

    ASSERT_TRUE(press("level4"));
    w.simulate(0.6);  // still growing
    EXPECT_FALSE(isActive("InfoText1"));
    // The two steps of 0.6 s bracket the moment the lines appear: hidden at 0.6 s, filled by 1.2
    // s.
    w.simulate(0.6);
    EXPECT_EQ(line(1), "Level 4 - Storm Warning");
}

TEST_F(LevelSelectionScriptTest, ALevelNumberWithoutEntryShowsEmptyLines) {
    openWithProgress(0);
    LevelSelectionScript* screen = w->findObjectOfType<LevelSelectionScript>();
    ASSERT_NE(screen, nullptr);
    // 0 and 11 lie just outside the tabs' 1 to 10, while -5 and INT_MAX lie far outside. No tab
    // gives such a number, so it is set directly and the method is called by name, without the
    // popup.
    for (int n : {0, 11, -5, INT_MAX}) {
        SCOPED_TRACE(n);
        LevelSelectionScript::levelIndexNo = n;
        ASSERT_TRUE(screen->call("showInfoText"));
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(line(k), "");
    }
}

TEST_F(LevelSelectionScriptTest, BackReturnsToTheShipShop) {
    openWithProgress(0);
    const int clicks = plays("ButtonSound");
    ASSERT_TRUE(press("BackBtn"));
    EXPECT_EQ(plays("ButtonSound"), clicks + 1);
    // The two ways out differ in this state: play sets ingame, back sets menu.
    EXPECT_EQ(GameManager::buttonClick, GameManager::menu);
    w.simulate(0.2);
    EXPECT_EQ(w->sceneName(), "ShipSelection");
}

TEST_F(LevelSelectionScriptTest, MutedMenuMusicIsRestartedOnArrivalPlayingMusicIsLeftAlone) {
    SoundManager::instance.get()->muteSound(SoundManager::BG);
    // Counted after the mute and before the reopening, so the one extra play comes from the
    // arrival alone.
    const int before = plays("BgSound");
    open("LevelSelection");
    EXPECT_FALSE(source("BgSound")->mute);
    EXPECT_EQ(plays("BgSound"), before + 1);

    open("LevelSelection");  // arriving with it playing
    // The music was left unmuted by the first arrival, so the second must not start the track
    // again from its beginning.
    EXPECT_EQ(plays("BgSound"), before + 1);
}

TEST_F(LevelSelectionScriptTest, FadeInGoesFromBlackToClearAndStaysOn) {
    openWithProgress(0);
    // The bound sits below full black to leave room for a fade that has already begun.
    EXPECT_GT(image("BlackFade")->color.a, 0.9f);
    w.simulate(3.1);
    EXPECT_TRUE(isActive("BlackFade"));
    EXPECT_FLOAT_EQ(image("BlackFade")->color.a, 0);
    EXPECT_FALSE(image("BlackFade")->raycastTarget);  // it must not swallow presses
}

}  // namespace
