// The ship shop on its real scene: first visit, browsing, buying, unlocking by reward videos,
// the download-now reward, and the ways out. Ads come from the platform's simulated provider.
#include "menus/UpgradeScript.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "MenuSceneFixture.h"
#include "audio/SoundManager.h"
#include "menus/upgradeCameraScript.h"
#include "platform/Ads.h"

namespace {

// Plays the ship shop through its buttons on the real ShipSelection scene and checks the stored
// progress, the texts and what is shown. A test writes preferences, opens the scene, presses
// objects by name and lets simulated time pass for ads, easing and scene changes. Numbering
// differs between keys: the ship at index 1 has its lock in "TruckId1", where 0 means owned and 1
// locked, but its videos in "Train2_video_count" and its model in "Ship2". "TruckID" holds the
// index of the chosen ship. Preferences survive reopening the scene within a test, so loops that
// reuse the world must restore what an earlier case changed.
class UpgradeScriptTest : public menutest::MenuSceneFixture {
protected:
    // Fetched anew on each call, because every opening of the scene brings its own shop.
    UpgradeScript* shop() { return UpgradeScript::instance.get(); }
    int coins() { return prefs().getInt("TotalCoins"); }
    // Takes an index from 0. The preference is written first, since the shop picks the ship to
    // show on arrival. A failed ASSERT here ends only this helper and not the test that called it.
    void openAt(int ship) {
        prefs().setInt("TruckID", ship);
        open("ShipSelection");
        ASSERT_NE(shop(), nullptr);
    }
    /// Presses the video button and lets the simulated ad close and report.
    void watchVideo() {
        // The press must succeed, so this works only for a locked ship, whose group holds the
        // button. The simulated 0.7 s covers the ad's closing and its report.
        ASSERT_TRUE(press("RewardWatch"));
        w.simulate(0.7);
    }
};

TEST_F(UpgradeScriptTest, FirstVisitWritesTheVideoCountersOnceAndShowsTheLocks) {
    open("ShipSelection");
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(prefs().getInt("RateDone", -1), 0);
    // Videos needed by each ship in order. Ship 1 is free and needs none, and each value is stored
    // under a key numbered from 1.
    const int counts[] = {0, 3, 5, 7, 9};
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(prefs().getInt("Train" + std::to_string(n) + "_video_count", -1), counts[n - 1]);
    }
    EXPECT_EQ(text("TotalCoinsText"), "100000");

    struct Shown {
        const char* price;
        bool owned;
        const char* counter;  // the counter text when it shows, else nullptr
    };
    const Shown shown[] = {
        // ship 1 owned from the start; the others locked with their counters
        {"Free", true, nullptr},
        {"15000", false, "Watch 3 Videos to Unlock!"},
        {"30000", false, "Watch 5 Videos to Unlock!"},
        {"50000", false, "Watch 7 Videos to Unlock!"},
        {"80000", false, "Watch 9 Videos to Unlock!"},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("ship " + std::to_string(i));
        // The first ship is already on show on arrival, so only the later ones need a press of the
        // arrow.
        if (i > 0) {
            ASSERT_TRUE(press("rightArrow"));
        }
        EXPECT_EQ(shop()->shownShip(), i);
        EXPECT_EQ(text("PriceText"), shown[i].price);
        EXPECT_EQ(isActive("OwnedGroup"), shown[i].owned);
        EXPECT_EQ(isActive("LockedGroup"), !shown[i].owned);
        EXPECT_EQ(isActive("videoCountOBJ"), shown[i].counter != nullptr);
        if (shown[i].counter) {
            EXPECT_EQ(text("VideoCountText"), shown[i].counter);
        }
        // Exactly one information panel may be visible, the one whose number is the ship's index
        // plus one.
        for (int p = 1; p <= 5; ++p) {
            EXPECT_EQ(isActive("ShipInfo" + std::to_string(p)), p == i + 1);
        }
    }

    // A second visit keeps the counters where the player left them.
    prefs().setInt("Train2_video_count", 1);
    // Opening the scene again must not run the first-visit setup a second time, which would put
    // this counter back to 3.
    open("ShipSelection");
    EXPECT_EQ(prefs().getInt("Train2_video_count"), 1);
}

TEST_F(UpgradeScriptTest, ArrowsStopAtTheEndsAndFollowTheStoredShip) {
    struct Case {
        int stored;   // "TruckID" on arrival
        bool left, right;  // arrows shown
        const char* press;  // then pressed
        int after;    // ship shown afterwards
        bool leftAfter, rightAfter;
    };
    const Case cases[] = {
        // stored, arrows, press, shown after, arrows after
        {0, false, true, nullptr, 0, false, true},        // only the left arrow is hidden
        {4, true, false, nullptr, 4, true, false},
        {2, true, true, "rightArrow", 3, true, true},
        {3, true, true, "rightArrow", 4, true, false},
        {1, true, true, "leftArrow", 0, false, true},
        {7, true, true, nullptr, 7, true, true},          // out of range: shown as "any other index"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + (c.press ? std::string(" then ") + c.press : ""));
        // All cases share one world, so the stored ship is overwritten and the scene reopened for
        // each.
        openAt(c.stored);
        EXPECT_EQ(isActive("leftArrow"), c.left);
        EXPECT_EQ(isActive("rightArrow"), c.right);
        if (c.press) {
            // Counted just before the press, because the total carries on across cases.
            const int pops = plays("PopUpSound");
            ASSERT_TRUE(press(c.press));
            EXPECT_EQ(plays("PopUpSound"), pops + 1);
        }
        // Stored value 7 is kept as it is: the shop and the camera both report 7, both arrows
        // show, and since no ship has that index the loop below expects all five to be hidden.
        EXPECT_EQ(shop()->shownShip(), c.after);
        EXPECT_EQ(upgradeCameraScript::instance.get()->camIndex, c.after);
        EXPECT_EQ(isActive("leftArrow"), c.leftAfter);
        EXPECT_EQ(isActive("rightArrow"), c.rightAfter);
        // Only the ship browsed stands on show: a neighbour would peek in at the edge.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(isActive("Ship" + std::to_string(i + 1)), i == c.after) << "Ship" << i + 1;
    }
}

TEST_F(UpgradeScriptTest, CameraEasesToThePoseOfTheShipShown) {
    open("ShipSelection");
    // No ship is stored, so browsing starts at index 0 and two presses reach index 2, whose camera
    // pose is "ShipCamPos3".
    ASSERT_TRUE(press("rightArrow"));
    ASSERT_TRUE(press("rightArrow"));
    // The camera moves gradually, so it gets 3 s to arrive and is then compared within a small
    // distance instead of exactly.
    w.simulate(3.0);
    const tw::Vec3 cam = w->mainCamera()->transform().position();
    const tw::Vec3 pose = w->findAny("ShipCamPos3")->transform().position();
    EXPECT_LT((cam - pose).length(), 0.01f);
}

TEST_F(UpgradeScriptTest, PurchaseNeedsThePriceAndNotOneCoinLess) {
    struct Case {
        int coins;
        bool bought;
    };
    const Case cases[] = {
        // coins before buying ship 2 (price 15000), whether it is bought
        {15000, true},   // exactly the price: bought, 0 left
        {14999, false},  // one coin less: the store popup, nothing stored
        {0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("coins " + std::to_string(c.coins));
        // The first case buys the ship, so both the balance and the lock are set back here.
        // Without that, the later cases would find it owned already.
        prefs().setInt("TotalCoins", c.coins);
        prefs().setInt("TruckId1", 1);
        openAt(0);
        ASSERT_TRUE(press("rightArrow"));
        const int buys = plays("BuySound"), necs = plays("NECSound");
        // The press itself succeeds even when the coins do not suffice; the shop decides
        // afterwards whether to sell or to open the store popup.
        ASSERT_TRUE(press("buyBtn"));
        if (c.bought) {
            // With exactly 15000 coins the balance falls to 0, so the price check has to accept
            // equality.
            EXPECT_EQ(coins(), c.coins - 15000);
            EXPECT_EQ(prefs().getInt("TruckId1", -1), 0);
            // Buying also chooses the ship: the stored index moves from 0 to 1 without a press of
            // the play button.
            EXPECT_EQ(prefs().getInt("TruckID"), 1);
            EXPECT_EQ(plays("BuySound"), buys + 1);
            EXPECT_EQ(text("TotalCoinsText"), std::to_string(c.coins - 15000));
            EXPECT_EQ(text("PriceText"), "Select");
            EXPECT_TRUE(isActive("OwnedGroup"));
            EXPECT_FALSE(isActive("videoCountOBJ"));
            EXPECT_FALSE(isActive("StorePopUp"));
        } else {
            // A refused purchase leaves the balance, the lock and the chosen ship as they were.
            EXPECT_EQ(coins(), c.coins);
            EXPECT_EQ(prefs().getInt("TruckId1"), 1);
            EXPECT_EQ(prefs().getInt("TruckID"), 0);
            EXPECT_EQ(plays("NECSound"), necs + 1);
            EXPECT_TRUE(isActive("StorePopUp"));
            EXPECT_TRUE(isActive("LockedGroup"));
            EXPECT_EQ(text("PriceText"), "15000");
            ASSERT_TRUE(press("StorePopUpCloseBtn"));
            EXPECT_FALSE(isActive("StorePopUp"));
        }
    }
}

TEST_F(UpgradeScriptTest, TheLastNeededVideoUnlocksTheShip) {
    // Index 1 is the second ship, whose counter starts at 3. The three videos take it to 2, 1 and
    // 0, and only the last one removes the lock.
    openAt(1);
    ASSERT_EQ(text("VideoCountText"), "Watch 3 Videos to Unlock!");
    watchVideo();
    EXPECT_EQ(prefs().getInt("Train2_video_count"), 2);
    EXPECT_EQ(text("VideoCountText"), "Watch 2 Videos to Unlock!");
    EXPECT_TRUE(isActive("LockedGroup"));
    watchVideo();
    // One video is still needed here, so the counter has to stay visible.
    EXPECT_TRUE(isActive("videoCountOBJ"));
    watchVideo();
    // The counter stays stored at 0 instead of being deleted, which the default of -1 would
    // reveal.
    EXPECT_EQ(prefs().getInt("Train2_video_count", -1), 0);
    EXPECT_EQ(prefs().getInt("TruckId1", -1), 0);
    EXPECT_FALSE(isActive("videoCountOBJ"));
    EXPECT_TRUE(isActive("OwnedGroup"));
    EXPECT_EQ(text("PriceText"), "Select");
    // The unlocking video has its own message, different from the one shown while more videos are
    // needed.
    EXPECT_EQ(text("ShopToastText"), "Video watched - the ship is yours!");
    EXPECT_TRUE(w->log().contains("The ad was successfully shown."));
    EXPECT_EQ(coins(), 100000);  // videos cost nothing
}

// Only a finished video counts; whatever it came to, a short message tells the player.
TEST_F(UpgradeScriptTest, OnlyAFinishedVideoCounts) {
    struct Case {
        tw::Ads::Fill fill;   // what the provider gives for "rewardedVideo"
        int countAfter;       // "Train3_video_count" after one press (5 before)
        const char* log;
        const char* said;     // the shop's message
    };
    const Case cases[] = {
        // provider result, counter after, log line, message
        {tw::Ads::Fill::Finished, 4, "The ad was successfully shown.", "Video watched - one fewer to go!"},
        {tw::Ads::Fill::Skipped, 5, "The ad was skipped before reaching the end.", "Skipped - only a whole video counts"},
        {tw::Ads::Fill::Failed, 5, "The ad failed to be shown.", "No video to show right now"},
        // no video ready: the interstitial component's video, rewarded at once
        {tw::Ads::Fill::None, 4, nullptr, "Video watched - one fewer to go!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fill));
        // Set back to 5 for each case, because the counter lives on in the shared preferences.
        prefs().setInt("Train3_video_count", 5);
        // The result is set for this one placement, so the interstitial component can still supply
        // a video when the placement has none.
        w->ads().setFill("rewardedVideo", c.fill);
        openAt(2);
        // A freshly opened shop must not show the message left by the previous case.
        EXPECT_FALSE(isActive("ShopToastPanel"));
        watchVideo();
        EXPECT_EQ(prefs().getInt("Train3_video_count"), c.countAfter);
        // The log gathers lines from all cases, but each expected line belongs to a single result,
        // so an earlier case cannot satisfy a later check.
        if (c.log) {
            EXPECT_TRUE(w->log().contains(c.log));
        }
        // The counter never reaches 0 in these cases, so the ship must stay locked.
        EXPECT_EQ(prefs().getInt("TruckId2"), 1);
        EXPECT_TRUE(isActive("ShopToastPanel"));
        EXPECT_EQ(text("ShopToastText"), c.said);
        w.simulate(3);
        EXPECT_FALSE(isActive("ShopToastPanel")) << "the message goes again";
    }
    // Counted over all four cases: only the one without a ready video used the interstitial
    // component. A skipped or failed video did not fall back to it.
    EXPECT_EQ(w->ads().count(tw::Ads::Kind::ShowRewardedVideo), 1);
    // No video anywhere: nothing counts, and the player is told so.
    openAt(2);
    // Switching the ads object off takes the fallback away too. The provider still has no video
    // from the last case, and the counter still stands at the 4 which that case left.
    w->find("AdsManager")->setActive(false);
    watchVideo();
    EXPECT_EQ(prefs().getInt("Train3_video_count"), 4);
    EXPECT_EQ(text("ShopToastText"), "No video to show right now");
}

TEST_F(UpgradeScriptTest, AVideoResultAfterLeavingTheShopIsDropped) {
    openAt(1);
    ASSERT_TRUE(press("RewardWatch"));
    // Leaves while the ad is still open, so its result arrives when the shop that asked for it is
    // gone.
    ASSERT_TRUE(press("BackButton"));
    w.simulate(1.0);
    EXPECT_EQ(w->sceneName(), "Menu");
    // The counter keeps its first-visit value of 3, and the ad platform records the undelivered
    // result as dropped.
    EXPECT_EQ(prefs().getInt("Train2_video_count"), 3);
    EXPECT_EQ(w->ads().dropped(), 1);
}

TEST_F(UpgradeScriptTest, AVideoForTheFirstShipOnlyLowersItsCounter) {
    openAt(0);
    // The press is expected to fail, so the result is handed to the handler directly below to
    // reach this case.
    ASSERT_FALSE(press("RewardWatch"));  // the locked group is hidden for an owned ship
    UpgradeScript* s = shop();
    s->HandleShowResult(tw::AdResult::Finished);
    // The first visit stored 0, so one finished video makes it -1. The unlocking step must not run
    // for this ship: its price still reads "Free" and no counter appears.
    EXPECT_EQ(prefs().getInt("Train1_video_count"), -1);
    EXPECT_EQ(prefs().getInt("TruckId0", -1), 0);
    EXPECT_EQ(text("PriceText"), "Free");
    EXPECT_FALSE(isActive("videoCountOBJ"));
}

TEST_F(UpgradeScriptTest, DownloadNowPaysOnceAndStaysHidden) {
    // Set before the scene opens, as promotion data would already be there when the player
    // arrives.
    ReadXML::downloadNow_gotolink = "https://games.example/promoted";
    open("ShipSelection");
    ASSERT_TRUE(press("downloadNowBtn"));
    // 100000 coins at the start plus the reward of 3000.
    EXPECT_EQ(coins(), 103000);
    EXPECT_EQ(text("TotalCoinsText"), "103000");
    EXPECT_EQ(prefs().getInt("downloadNowBtnStatus"), 1);
    EXPECT_FALSE(isActive("downloadNowBtn"));
    ASSERT_EQ(w->linksOpened().size(), 1u);
    EXPECT_EQ(w->linksOpened()[0], "https://games.example/promoted");

    // Called directly because the hidden button can no longer be pressed. The stored status has to
    // block the second payment.
    shop()->showdownloadNowBtn();  // a second press that still gets here
    EXPECT_EQ(coins(), 103000);

    open("ShipSelection");  // later visits
    EXPECT_FALSE(isActive("downloadNowBtn"));
}

TEST_F(UpgradeScriptTest, DownloadNowWithoutPromotionDataStillPaysAndOpensNothing) {
    open("ShipSelection");
    ASSERT_TRUE(press("downloadNowBtn"));
    // The reward does not depend on having a link to open, so the sum is the same as with
    // promotion data.
    EXPECT_EQ(coins(), 103000);
    EXPECT_TRUE(w->linksOpened().empty());
    ASSERT_TRUE(press("downloadOtherGame"));
    EXPECT_TRUE(w->linksOpened().empty());
    EXPECT_TRUE(w->log().contains("download button pressed"));
}

TEST_F(UpgradeScriptTest, RewardNearThe32BitLimitStopsAtTheLimit) {
    // The reward of 3000 would pass the limit by 2000. The balance is stored before the scene
    // opens, so the shop starts from it.
    prefs().setInt("TotalCoins", INT_MAX - 1000);
    open("ShipSelection");
    ASSERT_TRUE(press("downloadNowBtn"));
    EXPECT_EQ(coins(), INT_MAX);
    EXPECT_EQ(text("TotalCoinsText"), std::to_string(INT_MAX));
}

TEST_F(UpgradeScriptTest, PlayStoresTheShownShipAndBackDoesNot) {
    // Ship index 2 is made owned in advance, so that it can be taken to sea without a purchase.
    prefs().setInt("TruckId2", 0);  // owned
    openAt(0);
    ASSERT_TRUE(press("rightArrow"));
    ASSERT_TRUE(press("rightArrow"));
    ASSERT_TRUE(press("playBtn"));
    EXPECT_EQ(prefs().getInt("TruckID"), 2);
    // The overlay shows right after the press while the scene changes a little later, hence the
    // 0.2 s before the scene name is checked.
    EXPECT_TRUE(isActive("LoadingOverlay"));
    w.simulate(0.2);
    EXPECT_EQ(w->sceneName(), "LevelSelection");

    openAt(2);
    // Browsing to index 1 and going back must leave the stored index at 2, because looking at a
    // ship does not choose it.
    ASSERT_TRUE(press("leftArrow"));
    ASSERT_TRUE(press("BackButton"));
    w.simulate(0.2);
    EXPECT_EQ(w->sceneName(), "Menu");
    EXPECT_EQ(prefs().getInt("TruckID"), 2);
}

TEST_F(UpgradeScriptTest, AMarkShowsTheShipToSailAndItsPriceTagChoosesAnOwnedOne) {
    prefs().setInt("TruckId2", 0);  // owned
    openAt(0);
    EXPECT_TRUE(isActive("ChosenMark")) << "the free ship is the one sailed at first";
    EXPECT_FALSE(isActive("PriceCoinIcon")) << "no coin beside \"Free\"";
    ASSERT_TRUE(press("rightArrow"));
    EXPECT_FALSE(isActive("ChosenMark"));
    EXPECT_TRUE(isActive("PriceCoinIcon")) << "a coin beside the price";
    // The tag accepts the press on a locked ship too, but neither the stored choice nor the mark
    // may change.
    ASSERT_TRUE(press("PriceTag"));
    EXPECT_EQ(prefs().getInt("TruckID"), 0) << "a locked ship is not chosen";
    EXPECT_FALSE(isActive("ChosenMark"));

    ASSERT_TRUE(press("rightArrow"));
    EXPECT_EQ(text("PriceText"), "Select");
    EXPECT_FALSE(isActive("PriceCoinIcon")) << "no coin beside \"Select\"";
    EXPECT_FALSE(isActive("ChosenMark")) << "owned, not yet chosen";
    // On an owned ship the same tag stores the index at once, without leaving the shop or pressing
    // play.
    ASSERT_TRUE(press("PriceTag"));
    EXPECT_EQ(prefs().getInt("TruckID"), 2);
    EXPECT_TRUE(isActive("ChosenMark"));
    EXPECT_EQ(text("PriceText"), "Select") << "the tag keeps its word";

    // Two steps back lead from index 2 to index 0, which carried the mark at the start.
    ASSERT_TRUE(press("leftArrow"));
    ASSERT_TRUE(press("leftArrow"));
    EXPECT_FALSE(isActive("ChosenMark")) << "the first ship is no longer the one";
    ASSERT_TRUE(press("BackButton"));
    w.simulate(0.2);
    EXPECT_EQ(prefs().getInt("TruckID"), 2) << "the choice outlasts the shop";
    // openAt stores index 2 again, so this part checks that the mark follows the stored ship on
    // arrival. That the choice itself was kept is shown by the check before it.
    openAt(2);
    EXPECT_TRUE(isActive("ChosenMark"));
}

TEST_F(UpgradeScriptTest, FortuneWheelMutesTheMenuMusicWhileOpen) {
    open("ShipSelection");
    ASSERT_TRUE(press("SpinBtn"));
    EXPECT_TRUE(isActive("FortuneWheel"));
    EXPECT_TRUE(source("BgSound")->mute);
    // Taken while the music is muted, so the later comparison shows that closing the wheel starts
    // it again as well as unmuting it.
    const int bg = plays("BgSound");
    ASSERT_TRUE(press("fortuneWheelBackBtn"));
    EXPECT_FALSE(isActive("FortuneWheel"));
    EXPECT_FALSE(source("BgSound")->mute);
    EXPECT_EQ(plays("BgSound"), bg + 1);
}

TEST_F(UpgradeScriptTest, PopupsOpenFromTheShopButtons) {
    open("ShipSelection");
    ASSERT_TRUE(press("ShareBtn"));
    EXPECT_TRUE(isActive("SharePopUp"));
    // These objects bear the same names as the actions that the share popup's click handler
    // compares exactly.
    for (const char* name : {"youTubeSubscribe", "fbLike", "rate Us", "watchVideo", "SharePopUpClose"})
        EXPECT_TRUE(isActive(name)) << name;
    ASSERT_TRUE(press("SharePopUpClose"));
    EXPECT_FALSE(isActive("SharePopUp"));
    ASSERT_TRUE(press("MoreGamesBtn"));
    EXPECT_TRUE(isActive("DownloadOtherGamePanel"));
    ASSERT_TRUE(press("OtherGamesCloseBtn"));
    EXPECT_FALSE(isActive("DownloadOtherGamePanel"));
}

TEST_F(UpgradeScriptTest, RemoteRateMeTextAndBannerAtStart) {
    ReadXML::rateme_text = "Rate us and earn 1500 coins!";
    open("ShipSelection");
    EXPECT_EQ(text("RateMeText"), "Rate us and earn 1500 coins!");
    EXPECT_TRUE(w->ads().bannerShowing());
    // With the remote text cleared, the reopened scene must show its own wording again and not the
    // text from the first visit.
    ReadXML::rateme_text.clear();
    open("ShipSelection");
    EXPECT_EQ(text("RateMeText"), "Enjoying the voyage? Rate us five stars!");
}

TEST_F(UpgradeScriptTest, ShipsOnShowDoNotFallOrDrive) {
    openAt(3);
    // Index 3 is "Ship4". Its place is compared over 2 s with a tiny tolerance, which falling or
    // driving would soon exceed.
    const tw::Vec3 before = w->findAny("Ship4")->transform().position();
    w.simulate(2.0);
    EXPECT_LT((w->findAny("Ship4")->transform().position() - before).length(), 1e-4f);
    EXPECT_EQ(w->findWithTag("Player"), nullptr);  // the level code's tag is not on show ships
}

}  // namespace
