/*
 * Forwards ad requests, readiness checks and show calls to the Ads object of the component's
 * world. The component holds no ad state of its own, so its answers and the flags written by dump
 * are read from that object at the moment of the call.
 */
#include "platform/AdsInterstitial.h"

#include "platform/World.h"

namespace tw {

Ads& AdsInterstitial::ads() const { return world().ads(); }

// Walks the world's objects in order and returns the first match. Objects that are destroyed or
// inactive in the hierarchy are passed over before their components are looked at.
AdsInterstitial* AdsInterstitial::find(World& world) {
    for (const auto& o : world.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        for (auto* c : o->getComponents<AdsInterstitial>())
            if (c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

void AdsInterstitial::dump(Value::Object& out) const {
    out.emplace_back("bannerShowing", ads().bannerShowing());
    out.emplace_back("interstitialReady", ads().interstitialReady());
    out.emplace_back("rewardedVideoReady", ads().rewardedVideoReady());
}

void AdsInterstitial::requestInterstitial() { ads().requestInterstitial(); }
bool AdsInterstitial::isInterstitialReady() const { return ads().interstitialReady(); }
bool AdsInterstitial::showInterstitial() { return ads().showInterstitial(); }
void AdsInterstitial::requestRewardedVideo() { ads().requestRewardedVideo(); }
bool AdsInterstitial::isRewardedVideoReady() const { return ads().rewardedVideoReady(); }
bool AdsInterstitial::showRewardedVideo(Ads::Callback cb, const Live* owner) { return ads().showRewardedVideo(std::move(cb), owner); }
void AdsInterstitial::requestBanner() { ads().requestBanner(); }
void AdsInterstitial::destroyBanner() { ads().destroyBanner(); }
bool AdsInterstitial::isBannerShowing() const { return ads().bannerShowing(); }

}  // namespace tw
