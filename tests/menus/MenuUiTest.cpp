// The main menu on its real scene: first-run settings, the settings page's buttons and what
// they show, the music switch reaching the listener, the timed introduction, and leaving for
// the ship shop.
#include "menus/MenuUi.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "MenuSceneFixture.h"
#include "audio/SoundManager.h"
#include "platform/Ads.h"
#include "platform/AudioListener.h"
#include "platform/Settings.h"

namespace {

class MenuUiTest : public menutest::MenuSceneFixture {
protected:
    std::string sprite(const char* button) {
        tw::Image* img = image(button);
        EXPECT_NE(img, nullptr) << button;
        return img ? img->sprite : std::string();
    }
    tw::AudioListener* listener() { return w->mainCamera()->getComponent<tw::AudioListener>(); }
    /// The menu's own sprite of that name (music_ON, low_OFF ...).
    std::string own(std::string MenuUi::*field) {
        MenuUi* menu = w->findObjectOfType<MenuUi>();
        EXPECT_NE(menu, nullptr);
        return menu ? menu->*field : std::string();
    }
};

TEST_F(MenuUiTest, FirstRunWritesTheDefaultsOnceAndShowsThem) {
    ASSERT_FALSE(prefs().hasKey("FirstRun"));
    open("Menu");
    EXPECT_EQ(prefs().getInt("Quality"), 1);
    EXPECT_EQ(prefs().getInt("Control"), 0);
    EXPECT_EQ(prefs().getInt("Music", -1), 1);
    EXPECT_EQ(prefs().getInt("TotalLevelUnlocked", -1), 0);
    EXPECT_EQ(prefs().getInt("LevelSelected"), 1);
    EXPECT_EQ(prefs().getInt("FirstRun"), 1);
    // Each choice has two looks, or the buttons could not show it.
    using S = std::string MenuUi::*;
    const std::pair<S, S> looks[] = {{&MenuUi::music_ON, &MenuUi::music_OFF}, {&MenuUi::low_ON, &MenuUi::low_OFF},
                                     {&MenuUi::medium_ON, &MenuUi::medium_OFF}, {&MenuUi::high_ON, &MenuUi::high_OFF},
                                     {&MenuUi::arrow_ON, &MenuUi::arrow_OFF}, {&MenuUi::tilt_ON, &MenuUi::tilt_OFF},
                                     {&MenuUi::steer_ON, &MenuUi::steer_Off}};
    for (const auto& [on, off] : looks) {
        EXPECT_FALSE(own(on).empty());
        EXPECT_NE(own(on), own(off));
    }
    // Written before the buttons were refreshed: music on, medium, arrows.
    EXPECT_EQ(sprite("MusicBtn"), own(&MenuUi::music_ON));
    EXPECT_EQ(sprite("MediumBtn"), own(&MenuUi::medium_ON));
    EXPECT_EQ(sprite("ArrowBtn"), own(&MenuUi::arrow_ON));
    EXPECT_TRUE(listener()->enabled());
    EXPECT_EQ(text("MenuScore"), "100000");

    // A later visit keeps what the player chose.
    prefs().setInt("Quality", 2);
    prefs().setInt("Music", 0);
    open("Menu");
    EXPECT_EQ(prefs().getInt("Quality"), 2);
    EXPECT_EQ(prefs().getInt("Music", -1), 0);
}

TEST_F(MenuUiTest, FirstRunNeverLowersProgressAlreadyStored) {
    prefs().setInt("TotalLevelUnlocked", 4);  // a level was finished before the menu was ever seen
    open("Menu");
    EXPECT_EQ(prefs().getInt("FirstRun"), 1);
    EXPECT_EQ(prefs().getInt("TotalLevelUnlocked"), 4);
}

TEST_F(MenuUiTest, StoredSettingsAreShownByTheButtonSpritesAndNotCorrected) {
    using S = std::string MenuUi::*;
    struct Case {
        int quality, control;
        S low, medium, high, arrow, tilt, steer;
    };
    const Case cases[] = {
        // quality, control, then the sprite each button shows
        {0, 1, &MenuUi::low_ON, &MenuUi::medium_OFF, &MenuUi::high_OFF, &MenuUi::arrow_OFF, &MenuUi::tilt_ON, &MenuUi::steer_Off},
        {2, 2, &MenuUi::low_OFF, &MenuUi::medium_OFF, &MenuUi::high_ON, &MenuUi::arrow_OFF, &MenuUi::tilt_OFF, &MenuUi::steer_ON},
        // out of range: shown as the first-run choices, the stored values stay
        {7, -3, &MenuUi::low_OFF, &MenuUi::medium_ON, &MenuUi::high_OFF, &MenuUi::arrow_ON, &MenuUi::tilt_OFF, &MenuUi::steer_Off},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("quality " + std::to_string(c.quality) + ", control " + std::to_string(c.control));
        prefs().setInt("FirstRun", 1);
        prefs().setInt("Quality", c.quality);
        prefs().setInt("Control", c.control);
        open("Menu");
        EXPECT_EQ(sprite("LowBtn"), own(c.low));
        EXPECT_EQ(sprite("MediumBtn"), own(c.medium));
        EXPECT_EQ(sprite("HighBtn"), own(c.high));
        EXPECT_EQ(sprite("ArrowBtn"), own(c.arrow));
        EXPECT_EQ(sprite("TiltBtn"), own(c.tilt));
        EXPECT_EQ(sprite("SteerBtn"), own(c.steer));
        EXPECT_EQ(prefs().getInt("Quality"), c.quality);
        EXPECT_EQ(prefs().getInt("Control"), c.control);
        EXPECT_TRUE(w->log().contains("control setting " + std::to_string(c.control)));
    }
}

TEST_F(MenuUiTest, SettingsButtonsStoreAtOnceAndEveryButtonClicks) {
    struct Case {
        const char* button;
        const char* key;  // the setting it stores, or nullptr
        int value;
        const char* highlighted;  // a button that then shows its "on" sprite
        std::string MenuUi::*onSprite;
    };
    const Case cases[] = {
        // button, key, stored value, button then highlighted, its sprite
        {"HighBtn", "Quality", 2, "HighBtn", &MenuUi::high_ON},
        {"LowBtn", "Quality", 0, "LowBtn", &MenuUi::low_ON},
        {"MediumBtn", "Quality", 1, "MediumBtn", &MenuUi::medium_ON},
        {"TiltBtn", "Control", 1, "TiltBtn", &MenuUi::tilt_ON},
        {"SteerBtn", "Control", 2, "SteerBtn", &MenuUi::steer_ON},
        {"ArrowBtn", "Control", 0, "ArrowBtn", &MenuUi::arrow_ON},
        // the page buttons only open and close the pages (checked below), and click
        {"SettingsBackBtn", nullptr, 0, nullptr, nullptr},
        {"CreditsBtn", nullptr, 0, nullptr, nullptr},
        {"CreditsBackBtn", nullptr, 0, nullptr, nullptr},
        {"RATE", nullptr, 0, nullptr, nullptr},
    };
    open("Menu");
    ASSERT_TRUE(press("SettingsBtn"));
    EXPECT_TRUE(isActive("SettingsPage"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const int clicks = plays("ButtonSound");
        ASSERT_TRUE(press(c.button));
        EXPECT_EQ(plays("ButtonSound"), clicks + 1);
        if (c.key) {
            EXPECT_EQ(prefs().getInt(c.key), c.value);
            EXPECT_EQ(sprite(c.highlighted), own(c.onSprite));
        }
    }
    EXPECT_FALSE(isActive("SettingsPage"));
    EXPECT_FALSE(isActive("CreditsPage"));
    // The settings page lists the desktop keys.
    EXPECT_EQ(text("Keys1"), "W / S or Up / Down: throttle");
}

TEST_F(MenuUiTest, PagesPopInFromZeroToTheirOwnScale) {
    struct Case {
        std::vector<const char*> presses;  // 0.7 s apart
        const char* page;
    };
    const Case cases[] = {
        {{"SettingsBtn"}, "SettingsPage"},
        {{"CreditsBtn"}, "CreditsPage"},
        {{"SettingsBtn", "MoreSettingsBtn"}, "DesktopSettingsPage"},
        // Shown a second time, it springs in again.
        {{"SettingsBtn", "MoreSettingsBtn", "DesktopSettingsBackBtn", "SettingsBtn", "MoreSettingsBtn"}, "DesktopSettingsPage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        open("Menu");
        for (size_t i = 0; i < c.presses.size(); ++i) {
            if (i > 0) w.simulate(0.7);
            ASSERT_TRUE(press(c.presses[i])) << c.presses[i];
        }
        w.stepFrame();
        tw::GameObject* page = w->find(c.page);
        ASSERT_NE(page, nullptr);
        EXPECT_LT(page->transform().localScale().x, 0.2f);
        w.simulate(0.7);
        EXPECT_NEAR(page->transform().localScale().x, 1, 1e-3);
        EXPECT_NEAR(page->transform().localScale().y, 1, 1e-3);
    }
}

TEST_F(MenuUiTest, MusicSwitchTogglesTheSettingAndTheListener) {
    open("Menu");
    ASSERT_TRUE(press("SettingsBtn"));
    ASSERT_TRUE(press("MusicBtn"));
    EXPECT_EQ(prefs().getInt("Music", -1), 0);
    EXPECT_EQ(sprite("MusicBtn"), own(&MenuUi::music_OFF));
    EXPECT_FALSE(listener()->enabled());
    ASSERT_TRUE(press("MusicBtn"));
    EXPECT_EQ(prefs().getInt("Music"), 1);
    EXPECT_EQ(sprite("MusicBtn"), own(&MenuUi::music_ON));
    EXPECT_TRUE(listener()->enabled());

    // Any value but 1 becomes 1 on the first toggle.
    prefs().setInt("Music", 7);
    ASSERT_TRUE(press("MusicBtn"));
    EXPECT_EQ(prefs().getInt("Music"), 1);
}

TEST_F(MenuUiTest, IntroductionPopsThreeTimesThenShowsTitleAndContinue) {
    open("Menu");
    EXPECT_TRUE(isActive("BlackFade"));
    EXPECT_FALSE(isActive("Title"));
    EXPECT_FALSE(press("TapToContinue"));  // not there yet
    w.simulate(1.6);
    EXPECT_EQ(plays("PopUpSound"), 1);
    w.simulate(1.5);  // 3.1 s
    EXPECT_EQ(plays("PopUpSound"), 2);
    EXPECT_FALSE(isActive("BlackFade"));  // faded out by 3 s and switched off
    EXPECT_TRUE(isActive("Title"));
    EXPECT_FALSE(isActive("TapToContinue"));
    w.simulate(1.0);  // 4.1 s
    EXPECT_EQ(plays("PopUpSound"), 3);
    EXPECT_FALSE(isActive("TapToContinue"));
    w.simulate(0.2);
    EXPECT_TRUE(isActive("TapToContinue"));
    // The menu buttons have slid in to their places.
    EXPECT_NEAR(w->find("SettingsBtn")->transform().localPosition().x, -571.5f, 1e-3);
    EXPECT_NEAR(w->find("CreditsBtn")->transform().localPosition().x, -571.42f, 1e-3);
    EXPECT_NEAR(w->find("CoinsBtn")->transform().localPosition().x, -571.5f, 1e-3);
}

TEST_F(MenuUiTest, TapToContinueLeavesOnceForTheShipShop) {
    open("Menu");
    w.simulate(4.3);
    const int pops = plays("PopUpSound");
    ASSERT_TRUE(press("TapToContinue"));
    EXPECT_EQ(GameManager::buttonClick, GameManager::upgrade);
    EXPECT_EQ(plays("PopUpSound"), pops + 1);
    EXPECT_TRUE(isActive("LoadingOverlay"));
    EXPECT_TRUE(isActive("LoadingText"));
    EXPECT_FALSE(press("TapToContinue"));  // hidden: no second scene change
    w.simulate(0.05);
    EXPECT_EQ(w->sceneName(), "Menu");  // the game manager's short wait
    w.simulate(0.1);
    EXPECT_EQ(w->sceneName(), "ShipSelection");
}

TEST_F(MenuUiTest, RateOpensTheStorePageFromTheSettings) {
    open("Menu");
    ASSERT_TRUE(press("RATE"));
    ASSERT_EQ(w->linksOpened().size(), 1u);
    EXPECT_EQ(w->linksOpened()[0], w->settings().get(tw::Settings::kStorePage));
}

TEST_F(MenuUiTest, PlaySoundClicksOnlyForBTN) {
    open("Menu");
    MenuUi* menu = w->findObjectOfType<MenuUi>();
    ASSERT_NE(menu, nullptr);
    const int clicks = plays("ButtonSound");
    menu->PlaySound("btn");
    menu->PlaySound("");
    EXPECT_EQ(plays("ButtonSound"), clicks);
    menu->PlaySound("BTN");
    EXPECT_EQ(plays("ButtonSound"), clicks + 1);
}

TEST_F(MenuUiTest, StartPreparesAdsAndRemovesALeftoverBanner) {
    w->ads().requestBanner();
    ASSERT_TRUE(w->ads().bannerShowing());
    open("Menu");
    EXPECT_EQ(w->ads().count(tw::Ads::Kind::RequestInterstitial), 1);
    EXPECT_EQ(w->ads().count(tw::Ads::Kind::RequestRewardedVideo), 1);
    EXPECT_FALSE(w->ads().bannerShowing());
    // The menu music restarted when the menu was created and again at its start.
    EXPECT_EQ(plays("BgSound"), 2);
}

TEST_F(MenuUiTest, MenuWorksWithoutSoundManagerOrGameManager) {
    SoundManager::instance.get()->gameObject()->world().destroy(SoundManager::instance.get()->gameObject());
    GameManager::instance.get()->gameObject()->world().destroy(GameManager::instance.get()->gameObject());
    w.stepFrame();
    open("Menu");
    w.simulate(4.3);
    EXPECT_EQ(prefs().getInt("FirstRun"), 1);
    EXPECT_EQ(text("MenuScore"), "0");  // the scene's text stays
    ASSERT_TRUE(press("TapToContinue"));
    w.simulate(0.5);
    EXPECT_EQ(w->sceneName(), "Menu");
    EXPECT_TRUE(w->log().contains("no game manager"));
}

}  // namespace
