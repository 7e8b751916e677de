/*
 * Drives a shop in which one ship at a time is on show. truckIndex holds that ship, while the
 * preference "TruckID" holds the one chosen for play, so browsing alone changes nothing stored.
 * Each ship has a lock preference, where 0 means owned, and a count of videos still to watch.
 * Buttons arrive by name in onButtonClick; buying and finished videos both end by writing 0 to the
 * lock, and checkLocks redraws the panel from the preferences. onStart has to load truckIndex
 * before the display methods run, since they all work on it.
 */
#include "menus/UpgradeScript.h"

#include <climits>

#include "audio/SoundManager.h"
#include "menus/MenuToast.h"
#include "menus/upgradeCameraScript.h"
#include "online/ReadXML.h"
#include "platform/AdsInterstitial.h"
#include "platform/FieldReader.h"
#include "platform/Image.h"
#include "platform/Prefs.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "shell/GameManager.h"

namespace {

constexpr const char* kPlacement = "rewardedVideo";


// Scene references may be unset and at() returns null for a bad index, so callers can pass either
// without a check.
void setActive(tw::GameObject* g, bool on) {
    if (g) g->setActive(on);
}

}  // namespace

void UpgradeScript::fields(tw::FieldReader& f) {
    f.field("truckInfo", truckInfo);
    f.field("truckModel", truckModel);
    f.field("arrowBtn", arrowBtn);
    f.field("upgradeUI", upgradeUI);
    f.field("truckPriceText", truckPriceText);
    f.field("chosenMark", chosenMark);
    f.field("totalCoinsText", totalCoinsText);
    f.field("truckPrice", truckPrice);
    f.field("NEC", NEC);
    f.field("fortuneWheel", fortuneWheel);
    f.field("downloadNowBtn", downloadNowBtn);
    f.field("rateMeText", rateMeText);
    f.field("VideoAdBtn", VideoAdBtn);
    f.field("videoCountOBJ", videoCountOBJ);
    f.field("videoad_count_text", videoad_count_text);
    f.field("StorePopUp", StorePopUp);
    f.field("priceCoin", priceCoin);
    f.field("toast", toast);
    f.field("videoCounted", videoCounted);
    f.field("videoUnlocked", videoUnlocked);
    f.field("videoSkipped", videoSkipped);
    f.field("videoFailed", videoFailed);
}

// These strings are looked up at run time: the fade in onStart names "loaderFilling", so renaming
// an entry here means changing its callers too.
const tw::MethodTable& UpgradeScript::methods() const {
    static const tw::MethodTable table{
        tw::method<&UpgradeScript::onButtonClick>("onButtonClick"),
        tw::method<&UpgradeScript::showdownloadNowBtn>("showdownloadNowBtn"),
        tw::method<&UpgradeScript::UpdateCoin>("UpdateCoin"),
        tw::method<&UpgradeScript::checkLocks>("checkLocks"),
        tw::method<&UpgradeScript::loaderFilling>("loaderFilling"),
        tw::method<&UpgradeScript::GetRewardAd>("GetRewardAd"),
        tw::method<&UpgradeScript::CheckVideoAdCount>("CheckVideoAdCount"),
    };
    return table;
}

// The ship's position is appended to the prefix, so ship 2 without a game manager uses "TruckId2".
// A stored 0 means owned and any other value locked. The bare key "TruckID" is a different entry,
// the chosen ship.
std::string UpgradeScript::lockKey(int index) const {
    GameManager* gm = GameManager::instance.get();
    return (gm ? gm->TruckID : std::string("TruckId")) + std::to_string(index);
}

std::string UpgradeScript::videoCountKey(int index) {
    // "Train1_video_count" belongs to ship position 0.
    return "Train" + std::to_string(index + 1) + "_video_count";
}

void UpgradeScript::onStart() {
    instance = this;

    // The tween runs a plain number from 1 to 0 over 3 seconds and hands it to loaderFilling,
    // which uses it as the opacity of the black image.
    tw::TweenDef fade;
    fade.target = gameObject();
    fade.property = tw::TweenProperty::Value;
    fade.fromValue = 1;
    fade.toValue = 0;
    fade.duration = 3;
    fade.ease = tw::Ease::easeOutQuad;
    fade.onUpdate = "loaderFilling";
    tween(fade);

    UpdateCoin();
    if (SoundManager* sm = SoundManager::instance.get()) sm->CheckMusicStatus();

    truckIndex = prefs().getInt("TruckID");
    log().debug("the shop shows ship " + std::to_string(truckIndex));
    setActive(at(truckInfo, truckIndex), true);
    showShip();

    // The first and last ships have a neighbour on one side only, so the arrow leading past the
    // end is hidden.
    if (truckIndex == 0) showArrows(false, true);
    else if (truckIndex == 4) showArrows(true, false);
    else showArrows(true, true);

    // The promoted game's picture, once the splash screen has fetched it, over the placeholder.
    if (downloadNowBtn && ReadXML::imgdownloadnow) ReadXML::putOnImage(*downloadNowBtn, ReadXML::imgdownloadnow, false, log());
    if (rateMeText && !ReadXML::rateme_text.empty()) rateMeText->text = ReadXML::rateme_text;
    if (downloadNowBtn && prefs().getInt("downloadNowBtnStatus") == 1) downloadNowBtn->gameObject()->setActive(false);
    if (tw::AdsInterstitial* ads = tw::AdsInterstitial::find(world())) ads->requestBanner();

    // "RateDone" marks that the video counts were written. They are seeded only while it is
    // absent, since doing it on each start would undo the videos already watched. Position 1
    // starts at 3 videos and position 4 at 9. This has to come before CheckVideoAdCount, which
    // displays the count.
    if (!prefs().hasKey("RateDone")) {
        prefs().setInt("RateDone", 0);
        static const int firstCounts[] = {0, 3, 5, 7, 9};
        for (int i = 0; i < 5; ++i) prefs().setInt(videoCountKey(i), firstCounts[i]);
    }
    CheckVideoAdCount();
    checkLocks();
}

// At zero the image's object is switched off, so a fully transparent picture does not stay active
// over the shop.
void UpgradeScript::loaderFilling(float v) {
    tw::GameObject* g = at(upgradeUI, 0);
    if (!g) return;
    if (tw::Image* img = g->getComponent<tw::Image>()) img->color = {0, 0, 0, v};
    if (v <= 0) g->setActive(false);
}

// Compares each model with truckIndex, so the previous ship is hidden and the new one shown in one
// pass; an index outside the list would hide them all.
void UpgradeScript::showShip() {
    // The turntables stand side by side: a neighbour would peek in at the screen's edge.
    for (size_t i = 0; i < truckModel.size(); ++i) setActive(truckModel[i], static_cast<int>(i) == truckIndex);
}

void UpgradeScript::showArrows(bool left, bool right) {
    setActive(at(arrowBtn, 0), left);
    setActive(at(arrowBtn, 1), right);
}

void UpgradeScript::UpdateCoin() {
    GameManager* gm = GameManager::instance.get();
    if (gm && totalCoinsText) totalCoinsText->text = std::to_string(prefs().getInt(gm->TotalCoins));
}

// Shows exactly one of the two groups, depending on the lock preference. A locked ship without an
// entry in truckPrice gets an empty price text and no coin.
void UpgradeScript::checkLocks() {
    if (prefs().getInt(lockKey(truckIndex)) != 0) {
        const bool priced = truckIndex >= 0 && static_cast<size_t>(truckIndex) < truckPrice.size();
        if (truckPriceText) truckPriceText->text = priced ? std::to_string(truckPrice[static_cast<size_t>(truckIndex)]) : "";
        setActive(priceCoin, priced);
        setActive(at(upgradeUI, 1), false);
        setActive(at(upgradeUI, 2), true);
    } else {
        setActive(at(upgradeUI, 2), false);
        setActive(at(upgradeUI, 1), true);
        if (truckPriceText) truckPriceText->text = truckIndex == 0 ? "Free" : "Select";
        // An owned ship costs nothing more: no coin beside "Free" or "Select".
        setActive(priceCoin, false);
    }
    // Both conditions are needed: the stored choice may name the ship on show while its lock is
    // still set, and then the mark stays off.
    setActive(chosenMark, prefs().getInt(lockKey(truckIndex)) == 0 && prefs().getInt("TruckID") == truckIndex);
}

// Position 0 has no video unlock, so its counter is hidden. For 1 to 4 the text is always
// rewritten, but the counter shows only while the ship is locked.
void UpgradeScript::CheckVideoAdCount() {
    if (truckIndex == 0) {
        setActive(videoCountOBJ, false);
    } else if (truckIndex >= 1 && truckIndex <= 4) {
        if (videoad_count_text)
            videoad_count_text->text =
                "Watch " + std::to_string(prefs().getInt(videoCountKey(truckIndex))) + " Videos to Unlock!";
        setActive(videoCountOBJ, prefs().getInt(lockKey(truckIndex)) != 0);
    }
}

// Each name runs its own branch and then checkLocks, so the branches change state and leave the
// lock display to that last call. Only the arrows refresh the video counter themselves, because it
// depends on the ship on show.
void UpgradeScript::onButtonClick(std::string name) {
    if (name == "playBtn") {
        setActive(at(upgradeUI, 3), true);
        setActive(at(upgradeUI, 4), true);
        // Playing also makes the ship on show the chosen one, and it is stored before the scene
        // change starts.
        prefs().setInt("TruckID", truckIndex);
        if (GameManager* gm = GameManager::instance.get())
            gm->startRoutine(gm->changeScene("LevelSelection"));
        else
            log().warning("UpgradeScript: no game manager, the level selection cannot be opened");
    } else if (name == "rightArrow") {
        SoundManager::play(SoundManager::POPUP);
        if (truckIndex < 4) {
            // The old panel must be hidden before truckIndex moves, as the index is the only
            // record of which panel is open.
            setActive(at(truckInfo, truckIndex), false);
            ++truckIndex;
            showShip();
            // The camera keeps its own index, moved by the same step under the same bound so that
            // it stays with the ship.
            if (upgradeCameraScript* cam = upgradeCameraScript::instance.get()) ++cam->camIndex;
            setActive(at(truckInfo, truckIndex), true);
            setActive(at(arrowBtn, 0), true);
        }
        // Going from 3 to 4 first turns the left arrow on and then hides the right one here. A
        // press at 4 skips the move and only sets the arrows again.
        if (truckIndex == 4) showArrows(true, false);
        CheckVideoAdCount();
    } else if (name == "leftArrow") {
        SoundManager::play(SoundManager::POPUP);
        if (truckIndex > 0) {
            setActive(at(truckInfo, truckIndex), false);
            --truckIndex;
            showShip();
            if (upgradeCameraScript* cam = upgradeCameraScript::instance.get()) --cam->camIndex;
            setActive(at(truckInfo, truckIndex), true);
            // Leaving the last ship brings the right arrow back; it is hidden only at position 4.
            setActive(at(arrowBtn, 1), true);
        }
        if (truckIndex == 0) showArrows(false, true);
        CheckVideoAdCount();
    } else if (name == "BackButton") {
        setActive(at(upgradeUI, 3), true);
        setActive(at(upgradeUI, 4), true);
        if (GameManager* gm = GameManager::instance.get()) gm->startRoutine(gm->changeScene("Menu"));
    } else if (name == "SpinBtn") {
        setActive(fortuneWheel, true);
        // The background music is muted while the wheel is open; "fortuneWheelBackBtn" starts it
        // again.
        if (SoundManager* sm = SoundManager::instance.get()) sm->muteSound(SoundManager::BG);
    } else if (name == "fortuneWheelBackBtn") {
        if (fortuneWheel && fortuneWheel->activeInHierarchy()) fortuneWheel->setActive(false);
        SoundManager::play(SoundManager::BG);
    } else if (name == "downloadOtherGame") {
        log().debug("download button pressed");
        if (!ReadXML::downloadNow_gotolink.empty()) world().openLink(ReadXML::downloadNow_gotolink);
    } else if (name == "RewardWatch") {
        rewardedVideo();
    } else if (name == "buyBtn") {
        purchase();
    } else if (name == "selectBtn") {
        // Acts only on an owned ship that is not yet chosen, so other presses make no sound and
        // write nothing.
        if (prefs().getInt(lockKey(truckIndex)) == 0 && prefs().getInt("TruckID") != truckIndex) {
            SoundManager::play(SoundManager::POPUP);
            prefs().setInt("TruckID", truckIndex);
        }
    }
    checkLocks();
}

// Having exactly the price is enough: 500 coins at a price of 500 leave 0. Too few coins open the
// store popup and change nothing stored. After a sale the lock is cleared and the new ship becomes
// the chosen one; the checkLocks at the end of onButtonClick then shows it as owned.
void UpgradeScript::purchase() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || truckIndex < 0 || static_cast<size_t>(truckIndex) >= truckPrice.size()) return;
    const int p = truckPrice[static_cast<size_t>(truckIndex)];
    const int c = prefs().getInt(gm->TotalCoins);
    if (c < p) {
        SoundManager::play(SoundManager::NEC);
        setActive(StorePopUp, true);
        return;
    }
    SoundManager::play(SoundManager::BUY);
    // c ≥ p, so c − p only overflows for a negative price; never let it wrap.
    const long long left = static_cast<long long>(c) - p;
    prefs().setInt(gm->TotalCoins, left > INT_MAX ? INT_MAX : static_cast<int>(left));
    UpdateCoin();
    prefs().setInt(lockKey(truckIndex), 0);
    prefs().setInt("TruckID", truckIndex);
}

// Tries three ways in order: a ready rewarded video, which counts only once its result arrives;
// the interstitial component's video, counted at once without waiting for a result; and otherwise
// just the failure message.
void UpgradeScript::rewardedVideo() {
    tw::Ads& ads = world().ads();
    if (ads.isReady(kPlacement)) {
        // The result comes after the video closes; it is dropped if the shop is gone by then.
        ads.show(kPlacement, [this](tw::AdResult r) { HandleShowResult(r); }, this);
    } else if (tw::AdsInterstitial* inter = tw::AdsInterstitial::find(world())) {
        inter->showRewardedVideo();
        inter->requestRewardedVideo();
        GetRewardAd();
    } else {
        say(videoFailed);
    }
}

void UpgradeScript::say(const std::string& text) {
    if (toast && !text.empty()) toast->show(text);
}

// Only a finished video counts towards the unlock; a skipped or failed one leaves the count as it
// was and only brings up a message.
void UpgradeScript::HandleShowResult(tw::AdResult result) {
    switch (result) {
        case tw::AdResult::Failed:
            log().error("The ad failed to be shown.");
            say(videoFailed);
            break;
        case tw::AdResult::Skipped:
            log().debug("The ad was skipped before reaching the end.");
            say(videoSkipped);
            break;
        case tw::AdResult::Finished:
            log().debug("The ad was successfully shown.");
            GetRewardAd();
            break;
    }
}

// Counts one video for the ship on show at the moment of the call. A count of 3 goes to 2 and 1
// with the "counted" message, and the third video brings it to 0 and clears the lock.
void UpgradeScript::GetRewardAd() {
    if (truckIndex < 0 || truckIndex > 4) return;
    // Read before the lock is cleared below, as afterwards the ship always looks owned. It keeps
    // the messages away from a ship that was owned already.
    const bool locked = prefs().getInt(lockKey(truckIndex)) != 0;
    const int left = prefs().addIntSaturating(videoCountKey(truckIndex), -1);
    if (left > 0) {
        CheckVideoAdCount();
        if (locked) say(videoCounted);
        return;
    }
    prefs().setInt(lockKey(truckIndex), 0);
    checkLocks();
    CheckVideoAdCount();
    if (locked) say(videoUnlocked);
}

void UpgradeScript::showdownloadNowBtn() {
    // Once per installation: the button hides itself, and a second press that still reaches
    // here (the same frame, a script) must not pay again.
    if (prefs().getInt("downloadNowBtnStatus") == 1) return;
    if (!ReadXML::downloadNow_gotolink.empty()) world().openLink(ReadXML::downloadNow_gotolink);
    if (GameManager* gm = GameManager::instance.get()) {
        prefs().addIntSaturating(gm->TotalCoins, 3000);
        UpdateCoin();
    }
    if (downloadNowBtn) downloadNowBtn->gameObject()->setActive(false);
    // onStart reads this value too and keeps the button hidden on later visits.
    prefs().setInt("downloadNowBtnStatus", 1);
}
