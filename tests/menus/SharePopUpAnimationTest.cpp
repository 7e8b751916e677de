// The share popup: what each button pays, opens, stores and hides; the rate id rule; the
// rewarded video's results; the entrance; and a balance that must not wrap.
#include <gtest/gtest.h>

#include <climits>

#include "audio/SoundManager.h"
#include "menus/UpgradeScript.h"
#include "online/ReadXML.h"
#include "menus/SharePopUpAnimation.h"
#include "platform/AudioSource.h"
#include "platform/Prefs.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "support/ClassWideState.h"
#include "support/TestWorld.h"

namespace {

// Drives the share popup in small worlds spawned from JSON and checks what each action leaves
// behind. A test builds a shop with its coin text and a closed popup, sets the state it needs,
// opens the popup and calls its click handler by action name. Results are then read from the
// stored preferences, the shop's text, the opened links, the slots and the ad log. Stored flags
// must be in place before the popup opens, because it hides used slots as it is activated. The
// promotion data and the sound manager are class-wide, so they outlive a world and are reset
// around each fixture test.
constexpr int kStart = 5000;

class SharePopUpAnimationTest : public ::testing::Test {
protected:
    // Resetting on both sides keeps values left by an earlier test out of this one, and this
    // test's values out of the next.
    void SetUp() override { twtest::resetClassWideState(); }
    void TearDown() override { twtest::resetClassWideState(); }

    // A shop with its coin text and the popup (closed), as in the ship selection scene.
    void build(twtest::TestWorld& w, bool withInterstitial = false) {
        w->settings().set(std::string(tw::Settings::kChannelPage), "https://video.example/maker");
        w->settings().set(std::string(tw::Settings::kLikePage), "https://social.example/maker");
        w->settings().set(std::string(tw::Settings::kStorePage), "https://store.example/tidewright");
        // With no close delay the ad's result arrives within the 0.2 s that the reward test
        // simulates.
        w->ads().setCloseDelay(0);
        w->prefs().setInt("TotalCoins", kStart);
        w.spawn(R"({"template": "SoundManager"})");
        w.spawn(R"([{"name": "Coins", "components": [{"type": "Text", "text": "?"}]},
                    {"name": "Shop", "components": [{"type": "UpgradeScript", "totalCoinsText": "@Coins"}]}])");
        if (withInterstitial) w.spawn(R"({"name": "Ads", "components": [{"type": "AdsInterstitial"}]})");
        // Spawned inactive so that a test decides when the entrance begins. The order of the
        // buttons matters: subscribe, rate and like sit at indexes 0, 2 and 4, with plain slots
        // between them and one at the end.
        w.spawn(R"({"name": "SharePopUp", "active": false, "children": [
            {"name": "Subscribe"}, {"name": "Slot1"}, {"name": "Rate"}, {"name": "Slot3"}, {"name": "Like"},
            {"name": "Slot5"}],
            "components": [{"type": "SharePopUpAnimation",
                            "buttons": ["@Subscribe", "@Slot1", "@Rate", "@Slot3", "@Like", "@Slot5"]}]})");
        w.stepFrame();
    }
    static SharePopUpAnimation* popup(twtest::TestWorld& w) {
        return w->findAny("SharePopUp")->getComponent<SharePopUpAnimation>();
    }
    // The popup is looked up with findAny because it is inactive at this point. The extra frame
    // lets the opening take effect before a button is used.
    static void open(twtest::TestWorld& w) {
        w->findAny("SharePopUp")->setActive(true);
        w.stepFrame();
    }
    // The balance is read from the preferences and the text from the shop's component, so a
    // payment that is stored but not displayed, or the reverse, fails a test.
    static int coins(twtest::TestWorld& w) { return w->prefs().getInt("TotalCoins"); }
    static std::string coinText(twtest::TestWorld& w) { return w->findAny("Coins")->getComponent<tw::Text>()->text; }
};

TEST_F(SharePopUpAnimationTest, EachButtonPaysOpensItsPageStoresItsFlagAndHidesItsSlot) {
    struct Case {
        const char* what;
        const char* button;
        const char* ratemeId;
        int paid;
        const char* link;     // nullptr: nothing opened
        const char* flag;     // nullptr: nothing stored
        const char* hidden;   // slot object hidden; nullptr: none
        bool closes;
    };
    // what, button, rate id, coins paid, link opened, flag stored, slot hidden, popup closes
    const Case cases[] = {
        {"subscribe", "youTubeSubscribe", "", 2000, "https://video.example/maker?sub_confirmation=1",
         "subscriberStatus", "Subscribe", true},
        {"like", "fbLike", "", 1000, "https://social.example/maker", "fbStatus", "Like", true},
        {"rate with rate id 0 pays", "rate Us", "0", 1500, "https://store.example/tidewright", "rateMePopUpStatus",
         "Rate", true},
        // Only the exact text "0" pays; the rest of the rate action still happens.
        {"rate with rate id 1", "rate Us", "1", 0, "https://store.example/tidewright", "rateMePopUpStatus", "Rate", true},
        {"rate with rate id 00", "rate Us", "00", 0, "https://store.example/tidewright", "rateMePopUpStatus", "Rate",
         true},
        {"rate with no promotion read", "rate Us", "", 0, "https://store.example/tidewright", "rateMePopUpStatus",
         "Rate", true},
        // Names are compared exactly: the popup stays open and nothing changes.
        {"unknown name", "Rate Us", "0", 0, nullptr, nullptr, nullptr, false},
    };
    // Each case gets its own world, so flags, links and coins start fresh. The rate id is static
    // and survives from case to case, which is why it is written every time, even when empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        twtest::TestWorld w;
        build(w);
        ReadXML::rateme_id = c.ratemeId;
        open(w);
        // The slots here carry no Button component, so the handler is called directly with the
        // name a real button would send.
        popup(w)->onBtnClick(c.button);
        w.stepFrame();
        EXPECT_EQ(coins(w), kStart + c.paid);
        if (c.paid) {
            EXPECT_EQ(coinText(w), std::to_string(kStart + c.paid)) << "the shop shows the new balance at once";
        }
        // The size is asserted, not just expected, because the next check indexes the first link.
        ASSERT_EQ(w->linksOpened().size(), c.link ? 1u : 0u);
        if (c.link) {
            EXPECT_EQ(w->linksOpened()[0], c.link);
        }
        // All three flags are read in every case, so storing the wrong one is caught too: "fbLike"
        // must leave fbStatus at 1 and the other two at 0.
        for (const char* key : {"subscriberStatus", "fbStatus", "rateMePopUpStatus"})
            EXPECT_EQ(w->prefs().getInt(key), c.flag && std::string(key) == c.flag ? 1 : 0) << key;
        // activeSelf reads the slot's own switch. The popup around it is usually closed by now,
        // which would make every slot look inactive in the hierarchy.
        for (const char* slot : {"Subscribe", "Rate", "Like"})
            EXPECT_EQ(w->findAny(slot)->activeSelf(), !(c.hidden && std::string(slot) == c.hidden)) << slot;
        EXPECT_EQ(w->findAny("SharePopUp")->activeSelf(), !c.closes);
    }
}

TEST_F(SharePopUpAnimationTest, UsedActionsAreHiddenFromTheFirstFrameWhileTheRestSpringIn) {
    twtest::TestWorld w;
    build(w);
    w->prefs().setInt("subscriberStatus", 1);
    w->prefs().setInt("fbStatus", 1);
    tw::AudioSource* popSound = SoundManager::instance->PopUpSound;
    ASSERT_NE(popSound, nullptr);
    ASSERT_NE(popSound->clip, nullptr);
    // Counted before opening, so the later check sees only the sound made by the entrance.
    const int before = w->audio().countPlayed(popSound->clip->name);

    // Activated without open(), which would step a frame: the checks below require the hiding, the
    // zero scale and the sound to happen during activation, so that used slots never flash up.
    w->findAny("SharePopUp")->setActive(true);
    EXPECT_FALSE(w->findAny("Subscribe")->activeSelf());
    EXPECT_FALSE(w->findAny("Like")->activeSelf());
    EXPECT_TRUE(w->findAny("Rate")->activeSelf());
    EXPECT_FLOAT_EQ(w->findAny("Rate")->transform().localScale().x, 0) << "every slot starts from nothing";
    EXPECT_EQ(w->audio().countPlayed(popSound->clip->name), before + 1);

    // The last slot lands 0.2 s before the others.
    w.simulate(0.52);
    // At 0.52 s the last slot is already at full size while Rate is still on its way. The further
    // 0.2 s brings the time to 0.72 s, when the others must have landed as well.
    EXPECT_FLOAT_EQ(w->findAny("Slot5")->transform().localScale().x, 1);
    EXPECT_NE(w->findAny("Rate")->transform().localScale().x, 1);
    w.simulate(0.2);
    EXPECT_FLOAT_EQ(w->findAny("Rate")->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(w->findAny("Slot1")->transform().localScale().y, 1);
}

TEST_F(SharePopUpAnimationTest, RewardVideoPaysOnlyWhenWatchedToTheEndOrThroughTheFallback) {
    struct Case {
        const char* what;
        tw::Ads::Fill fill;
        bool interstitial;  // the interstitial component is in the scene
        int presses;
        int paid;
        const char* logFragment;
    };
    // what, provider fill, interstitial component, presses, coins paid, log line
    const Case cases[] = {
        {"finished twice", tw::Ads::Fill::Finished, false, 2, 600, "The ad was successfully shown."},
        {"skipped", tw::Ads::Fill::Skipped, false, 1, 0, "The ad was skipped before reaching the end."},
        {"failed with the interstitial component", tw::Ads::Fill::Failed, true, 1, 300, "The ad failed to be shown."},
        {"failed without it", tw::Ads::Fill::Failed, false, 1, 0, "The ad failed to be shown."},
        {"no video ready", tw::Ads::Fill::None, false, 1, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        twtest::TestWorld w;
        build(w, c.interstitial);
        w->ads().setFill(c.fill);
        // Each press closes the popup, so it is opened again before the next one. Two finished
        // videos pay 300 each, which gives 5000 + 600 = 5600.
        for (int i = 0; i < c.presses; ++i) {
            open(w);
            popup(w)->onBtnClick("watchVideo");
            // Checked before any time passes, so the closing cannot depend on the ad's result.
            EXPECT_FALSE(w->findAny("SharePopUp")->activeSelf()) << "the popup closes whether or not a video shows";
            w.simulate(0.2);
        }
        EXPECT_EQ(coins(w), kStart + c.paid);
        // The line is logged for skipped and failed videos as well, since it marks the start of a
        // show and not its outcome. Only a provider with nothing to show leaves it out.
        EXPECT_EQ(w->log().contains("showing a rewarded video"), c.fill != tw::Ads::Fill::None);
        if (c.logFragment) {
            EXPECT_TRUE(w->log().contains(c.logFragment));
        }
        // After the failure the interstitial component shows one video of its own and makes one
        // request. That fallback is what earns the 300 coins in this case.
        if (c.interstitial) {
            EXPECT_EQ(w->ads().count(tw::Ads::Kind::ShowRewardedVideo), 1);
            EXPECT_EQ(w->ads().count(tw::Ads::Kind::RequestRewardedVideo), 1);
        }
    }
}

TEST_F(SharePopUpAnimationTest, RewardThatWouldPassThe32BitLimitStopsAtTheLimit) {
    twtest::TestWorld w;
    build(w);
    // Written after build(), which stores kStart. The reward of 2000 would pass the limit by 1500,
    // and a plain int sum would overflow there.
    w->prefs().setInt("TotalCoins", INT_MAX - 500);
    open(w);
    popup(w)->onBtnClick("youTubeSubscribe");
    // No frame runs after the click, so both the stored balance and the shop's text must be
    // updated within it.
    EXPECT_EQ(coins(w), INT_MAX);
    EXPECT_EQ(coinText(w), std::to_string(INT_MAX));
}

// A plain TEST without the fixture, since withQuery is static and works on its arguments alone.
TEST(SharePopUpAnimation, SubscribeQueryJoinsTheLinkWhateverItAlreadyCarries) {
    struct Case {
        const char* link;
        const char* expected;
    };
    // link, with the query added
    const Case cases[] = {
        {"https://v.example/c", "https://v.example/c?sub_confirmation=1"},            // no query yet
        {"https://v.example/c?x=2", "https://v.example/c?x=2&sub_confirmation=1"},    // a query already
        {"https://v.example/c?", "https://v.example/c?sub_confirmation=1"},           // an empty one
        {"https://v.example/c#top", "https://v.example/c?sub_confirmation=1#top"},    // the fragment stays last
    };
    // The separator depends on the link: "?" when it has no query, "&" after an existing one, and
    // nothing more when it already ends in "?". A fragment is kept behind the query, because
    // whatever follows "#" is not part of it.
    for (const auto& c : cases) EXPECT_EQ(SharePopUpAnimation::withQuery(c.link, "sub_confirmation=1"), c.expected);
}

}  // namespace
