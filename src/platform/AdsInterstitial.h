#pragma once
// The interstitial component: a scene-wide component that may be absent (game code finds it
// with AdsInterstitial::find and skips the ads when there is none). It requests and shows
// interstitials, rewarded videos and banners through the world's simulated provider (Ads).
#include "platform/Ads.h"
#include "platform/Component.h"

namespace tw {

class World;

class AdsInterstitial : public Component {
public:
    std::string_view typeName() const override { return "AdsInterstitial"; }
    void dump(Value::Object& out) const override;

    /// The active, enabled component of the scene, or nullptr.
    static AdsInterstitial* find(World& world);

    void requestInterstitial();
    bool isInterstitialReady() const;
    bool showInterstitial();
    void requestRewardedVideo();
    bool isRewardedVideoReady() const;
    /// The result, if wanted, arrives in a later frame; `owner` as for Ads::show.
    bool showRewardedVideo(Ads::Callback cb = {}, const Live* owner = nullptr);
    void requestBanner();
    void destroyBanner();
    bool isBannerShowing() const;

private:
    Ads& ads() const;
};

}  // namespace tw
