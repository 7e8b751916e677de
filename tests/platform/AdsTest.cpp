// The simulated advertising provider: results arrive in a later frame after the ad closes
// (real time, so also during a pause), "none" means never ready, callbacks of screens that
// are gone are dropped, and the interstitial component's formats load, show and record.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Ads.h"
#include "platform/AdsInterstitial.h"
#include "platform/Behaviour.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

using tw::AdResult;
using tw::Ads;

// Runs one action in its first frame update.
class Shower : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "Shower"; }
    void onUpdate() override {
        if (onUpdateOnce) std::exchange(onUpdateOnce, nullptr)();
    }
    std::function<void()> onUpdateOnce;
};

class AdsTest : public ::testing::Test {
protected:
    Ads& ads() { return w->ads(); }
    // Frames of 0.1 s of real time.
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.stepFrame(0.1f);
    }
    twtest::TestWorld w;
    std::vector<AdResult> results;
    Ads::Callback collect() {
        return [this](AdResult r) { results.push_back(r); };
    }
};

TEST_F(AdsTest, EachConfiguredResultArrivesAfterTheAdClosesNeverInsideShow) {
    struct Case {
        Ads::Fill fill;
        float timeScale;
        AdResult result;
    };
    const Case cases[] = {
        // provider gives, game time scale, result delivered
        {Ads::Fill::Finished, 1, AdResult::Finished},
        {Ads::Fill::Skipped, 1, AdResult::Skipped},
        {Ads::Fill::Failed, 1, AdResult::Failed},
        {Ads::Fill::Finished, 0, AdResult::Finished},  // paused game: the ad closes on real time
    };
    for (const Case& c : cases) {
        results.clear();
        w->time().timeScale = c.timeScale;
        ads().setFill(c.fill);
        w.stepFrame(0.1f);
        ASSERT_TRUE(ads().isReady("rewardedVideo"));
        ads().show("rewardedVideo", collect());
        EXPECT_TRUE(results.empty()) << "delivered inside show";
        EXPECT_TRUE(ads().adShowing());
        frames(4);  // 0.4 s: the ad is still on screen
        EXPECT_TRUE(results.empty());
        frames(2);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.result);
        EXPECT_FALSE(ads().adShowing());
        frames(10);
        EXPECT_EQ(results.size(), 1u);  // once
    }
    w->time().timeScale = 1;
    EXPECT_EQ(ads().count(Ads::Kind::Show, "rewardedVideo"), 4);
    EXPECT_EQ(ads().delivered(AdResult::Finished), 2);
}

TEST_F(AdsTest, ZeroDelayStillWaitsForTheNextFrameAndAChainedShowForAnother) {
    // The watch button's handler runs in a frame update, before the provider's turn in that
    // frame; even a zero close time must not answer in the same frame.
    ads().setCloseDelay(0);
    auto* shower = w->createObject("Shop")->addComponent<Shower>();
    std::vector<long long> deliveredIn;
    shower->onUpdateOnce = [&] {
        ads().show("rewardedVideo", [&](AdResult) {
            deliveredIn.push_back(w->time().frameCount);
            ads().show("rewardedVideo", [&](AdResult) { deliveredIn.push_back(w->time().frameCount); });
        });
    };
    w.stepFrame();  // frame 1: shown in its update
    EXPECT_TRUE(deliveredIn.empty());
    w.stepFrame();
    w.stepFrame();
    const std::vector<long long> want{2, 3};  // each answer one frame after its show
    EXPECT_EQ(deliveredIn, want);
}

TEST_F(AdsTest, NoneIsNeverReadyAndShowingAnywayFailsLater) {
    ads().setFill(Ads::Fill::None);
    EXPECT_FALSE(ads().isReady("rewardedVideo"));
    ads().show("rewardedVideo", collect());
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(ads().adShowing());
    w.stepFrame();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], AdResult::Failed);
    ASSERT_EQ(ads().events().size(), 1u);
    EXPECT_FALSE(ads().events()[0].shown);

    // A fill for one placement leaves the others as configured.
    ads().setFill("rewardedVideo", Ads::Fill::Skipped);
    EXPECT_TRUE(ads().isReady("rewardedVideo"));
    EXPECT_FALSE(ads().isReady("video"));
    EXPECT_EQ(Ads::fillFromName("none"), Ads::Fill::None);
    EXPECT_EQ(Ads::fillFromName("sometimes"), std::nullopt);
}

TEST_F(AdsTest, ResultForAScreenThatWasUnloadedIsDropped) {
    tw::GameObject* popup = w->createObject("RewardPopup");
    ads().show("rewardedVideo", collect(), popup);
    w->destroy(popup);
    frames(6);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(ads().dropped(), 1);
}

TEST_F(AdsTest, InterstitialComponentLoadsShowsAndRecordsItsFormats) {
    EXPECT_EQ(tw::AdsInterstitial::find(w.world()), nullptr);  // a scene without ads
    w.spawn(R"({"name": "Ads", "components": [{"type": "AdsInterstitial"}]})");
    tw::AdsInterstitial* ad = tw::AdsInterstitial::find(w.world());
    ASSERT_NE(ad, nullptr);

    // One of each is cached at start; a show uses it up until the next request.
    EXPECT_TRUE(ad->showInterstitial());
    EXPECT_FALSE(ad->isInterstitialReady());
    EXPECT_FALSE(ad->showInterstitial());
    ad->requestInterstitial();
    EXPECT_TRUE(ad->showInterstitial());

    EXPECT_TRUE(ad->showRewardedVideo(collect()));
    EXPECT_FALSE(ad->showRewardedVideo());  // nothing loaded, nothing wanted back
    ad->requestRewardedVideo();
    EXPECT_TRUE(ad->isRewardedVideoReady());
    frames(6);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], AdResult::Finished);

    ad->requestBanner();
    EXPECT_TRUE(ad->isBannerShowing());
    ad->destroyBanner();
    EXPECT_FALSE(ad->isBannerShowing());
    ads().setFill(Ads::kBanner, Ads::Fill::None);
    ad->requestBanner();  // no fill: nothing comes up
    EXPECT_FALSE(ad->isBannerShowing());

    struct Count {
        Ads::Kind kind;
        int n;
    };
    const Count counts[] = {
        // kind, calls recorded
        {Ads::Kind::ShowInterstitial, 3},      // shown, not loaded, shown
        {Ads::Kind::RequestInterstitial, 1},
        {Ads::Kind::ShowRewardedVideo, 2},
        {Ads::Kind::RequestRewardedVideo, 1},
        {Ads::Kind::RequestBanner, 2},
        {Ads::Kind::DestroyBanner, 1},
        {Ads::Kind::Show, 0},                  // the video-ad service was not used
    };
    for (const Count& c : counts) EXPECT_EQ(ads().count(c.kind), c.n) << Ads::kindName(c.kind);
    std::string summary = w->dumpScene()["ads"].toJson();
    EXPECT_NE(summary.find("showInterstitial"), std::string::npos) << summary;
}

}  // namespace
