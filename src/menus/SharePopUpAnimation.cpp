/*
 * Runs a popup whose buttons hand out coins for outside actions. Each time it is enabled, the
 * buttons spring in and those whose reward is already recorded in the preferences are hidden. A
 * click arrives by name in onBtnClick, which opens a link or a video, pays through addCoins and
 * closes the popup. The video's coins come later, through HandleShowResult, when the popup is
 * already inactive.
 */
#include "menus/SharePopUpAnimation.h"

#include "audio/SoundManager.h"
#include "menus/UpgradeScript.h"
#include "online/ReadXML.h"
#include "platform/AdsInterstitial.h"
#include "platform/FieldReader.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "shell/GameManager.h"

namespace {
constexpr const char* kRewardedPlacement = "rewardedVideo";
}

void SharePopUpAnimation::fields(tw::FieldReader& f) { f.field("buttons", buttons); }

const tw::MethodTable& SharePopUpAnimation::methods() const {
    static const tw::MethodTable table{
        tw::method<&SharePopUpAnimation::onBtnClick>("onBtnClick"),
        tw::method<&SharePopUpAnimation::closeBtn>("closeBtn"),
    };
    return table;
}

// EnterAnimation starts a tween on each filled slot, used ones included; the checks after it then
// switch off the buttons whose preference is 1. They run on each opening, so the stored values
// alone decide what stays hidden.
void SharePopUpAnimation::onEnabled() {
    EnterAnimation();
    if (prefs().getInt("rateMePopUpStatus") == 1) hide(2);
    if (prefs().getInt("subscriberStatus") == 1) hide(0);
    if (prefs().getInt("fbStatus") == 1) hide(4);
    SoundManager::play(SoundManager::POPUP);
}

// Back to zero first, because an earlier opening left the buttons at scale 1 and the spring to 1
// would then have nothing to grow.
void SharePopUpAnimation::InitialPosition() {
    for (auto& b : buttons)
        if (b) b->transform().setLocalScale({0, 0, 0});
}

void SharePopUpAnimation::EnterAnimation() {
    InitialPosition();
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        tw::TweenDef d;
        d.target = buttons[i].get();
        d.property = tw::TweenProperty::Scale;
        d.to = {1, 1, 1};
        d.duration = i == 5 ? 0.5f : 0.7f;  // the last one lands first
        d.delay = 0;
        d.ease = tw::Ease::spring;
        tween(d);
    }
}

// The slot is not range-checked, so it must stay below 6; callers pass the fixed slots 0, 2 and 4.
void SharePopUpAnimation::hide(size_t slot) {
    if (buttons[slot]) buttons[slot]->setActive(false);
}

void SharePopUpAnimation::closeBtn() { gameObject()->setActive(false); }

// The query has to go before any '#' fragment, so the link is cut there and joined again. With
// "k=v", "page#top" becomes "page?k=v#top", "page?a=1" becomes "page?a=1&k=v", and "page?" becomes
// "page?k=v" with no extra separator. back() is reached only when a '?' was found, so base is not
// empty there.
std::string SharePopUpAnimation::withQuery(const std::string& link, const std::string& query) {
    const size_t hash = link.find('#');
    std::string base = link.substr(0, hash);
    const std::string fragment = hash == std::string::npos ? std::string() : link.substr(hash);
    const char* sep = base.find('?') == std::string::npos               ? "?"
                      : (base.back() == '?' || base.back() == '&') ? ""
                                                                   : "&";
    return base + sep + query + fragment;
}

void SharePopUpAnimation::onBtnClick(std::string btnName) {
    tw::Settings& settings = world().settings();
    if (btnName == "youTubeSubscribe") {
        // The channel page asks the player to confirm the subscription.
        world().openLink(withQuery(settings.get(tw::Settings::kChannelPage), "sub_confirmation=1"));
        // The preference keeps the button away on later openings, as onEnabled reads it.
        prefs().setInt("subscriberStatus", 1);
        hide(0);
        addCoins(2000);
        closeBtn();
    } else if (btnName == "watchVideo") {
        tw::Ads& ads = world().ads();
        if (ads.isReady(kRewardedPlacement)) {
            log().debug("showing a rewarded video");
            // The result comes after the popup closed; it is dropped if the shop is gone.
            ads.show(kRewardedPlacement, [this](tw::AdResult r) { HandleShowResult(r); }, this);
        }
        // Closes whether or not a video was ready; without one the click has no other effect.
        closeBtn();
    } else if (btnName == "fbLike") {
        world().openLink(settings.get(tw::Settings::kLikePage));
        prefs().setInt("fbStatus", 1);
        addCoins(1000);
        hide(4);
        closeBtn();
    } else if (btnName == "rate Us") {
        // Only the exact text "0" pays: "00", "1" or nothing (no promotion read) do not.
        if (ReadXML::rateme_id == "0") addCoins(1500);
        world().openLink(settings.get(tw::Settings::kStorePage));
        hide(2);
        prefs().setInt("rateMePopUpStatus", 1);
        closeBtn();
    }
}

void SharePopUpAnimation::HandleShowResult(tw::AdResult result) {
    switch (result) {
        case tw::AdResult::Finished:
            log().debug("The ad was successfully shown.");
            addCoins(300);
            break;
        case tw::AdResult::Skipped:
            log().debug("The ad was skipped before reaching the end.");
            break;
        case tw::AdResult::Failed:
            log().error("The ad failed to be shown.");
            if (tw::AdsInterstitial* fallback = tw::AdsInterstitial::find(world())) {
                fallback->showRewardedVideo();
                fallback->requestRewardedVideo();
                addCoins(300);  // paid here; the component's own result is not awaited
            }
            break;
    }
}

// Pays into the same preference the shop reads, falling back to the key "TotalCoins" without a
// game manager.
void SharePopUpAnimation::addCoins(int amount) {
    const GameManager* gm = GameManager::instance.get();
    const std::string key = gm ? gm->TotalCoins : std::string("TotalCoins");
    // The balance stops at the 32-bit limit instead of wrapping to a negative one.
    prefs().addIntSaturating(key, amount);
    // Read back rather than added up here, so the text shows the balance after the limit was
    // applied.
    const int total = prefs().getInt(key);
    if (UpgradeScript* shop = UpgradeScript::instance.get())
        if (shop->totalCoinsText && tw::isAlive(shop->totalCoinsText)) shop->totalCoinsText->text = std::to_string(total);
}
