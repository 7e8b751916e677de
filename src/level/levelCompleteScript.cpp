#include "level/levelCompleteScript.h"

#include <algorithm>
#include <climits>
#include <string>

#include "audio/SoundManager.h"
#include "controls/ThrottleControl.h"
#include "level/IngameUiManager.h"
#include "menus/LevelSelectionScript.h"
#include "platform/FieldReader.h"
#include "platform/Prefs.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "shell/GameEnums.h"
#include "shell/GameManager.h"

namespace {


int saturatingAdd(int a, int b) {
    const long long s = static_cast<long long>(a) + b;
    return s > INT_MAX ? INT_MAX : s < INT_MIN ? INT_MIN : static_cast<int>(s);
}

}  // namespace

int levelCompleteScript::starsFor(int coins) { return coins <= 100 ? 1 : coins <= 200 ? 2 : 3; }

void levelCompleteScript::fields(tw::FieldReader& f) {
    f.field("stars", stars);
    f.field("scoreText", scoreText);
    f.field("totalScoreText", totalScoreText);
    f.field("bonusText", bonusText);
    f.field("levelCompleteBtn", levelCompleteBtn);
    f.field("levelUpPopUp", levelUpPopUp);
}

const tw::MethodTable& levelCompleteScript::methods() const {
    static const tw::MethodTable table{
        tw::method<&levelCompleteScript::calculateScore>("calculateScore"),
        tw::method<&levelCompleteScript::OnButtonClick>("OnButtonClick"),
        tw::method<&levelCompleteScript::showAd>("showAd"),
        tw::method<&levelCompleteScript::init>("init"),
        tw::method<&levelCompleteScript::ingameScoreDisplay>("ingameScoreDisplay"),
        tw::method<&levelCompleteScript::totalScoreDisplay>("totalScoreDisplay"),
        tw::method<&levelCompleteScript::showBtns>("showBtns"),
    };
    return table;
}

void levelCompleteScript::onCreated() { instance = this; }

void levelCompleteScript::onStart() {
    invoke("showAd", 5);
    IngameUiManager* hud = IngameUiManager::instance.get();
    if (hud) {
        ThrottleControl::throttleReset(hud->MainViewScroll, hud->CabinViewScroll);
        hud->total_coins = saturatingAdd(hud->coins, hud->bonus_coins);
        // The win pays now, once: the count-up later only shows it, and the buttons may be
        // pressed before it ends.
        if (GameManager* gm = GameManager::instance.get()) prefs().addIntSaturating(gm->TotalCoins, hud->total_coins);
    }
    if (bonusText) bonusText->text = std::to_string(hud ? hud->bonus_coins : 0);
    if (levelUpPopUp) {
        tw::TweenDef t;
        t.target = levelUpPopUp;
        t.property = tw::TweenProperty::Scale;
        t.to = tw::Vec3::one();
        t.delay = 0.5f;
        t.speed = 7;
        t.ease = tw::Ease::easeOutElastic;
        tween(t);
    }
    // Completing level N opens level N + 1, up to the last (9); the stored value never shrinks.
    const int n = LevelSelectionScript::levelIndexNo;
    if (prefs().getInt("TotalLevelUnlocked", 0) <= n && n <= 8) prefs().setInt("TotalLevelUnlocked", n);
    startRoutine("init");
    SoundManager::play(SoundManager::LCSOUND);
}

tw::Routine levelCompleteScript::init() {
    co_await tw::WaitSeconds{1};
    IngameUiManager* hud = IngameUiManager::instance.get();
    awarded_ = starsFor(hud ? hud->coins : 0);
    // The best result of each level, for its tile on the level selection.
    const std::string best = GameEnums::levelStarsKey(LevelSelectionScript::levelIndexNo);
    if (prefs().getInt(best) < awarded_) prefs().setInt(best, awarded_);
    for (int i = 0; i < awarded_; ++i) {
        if (i > 0) co_await tw::WaitSeconds{0.5f};
        // A screen with fewer star objects than the table awards shows what it has.
        if (i < static_cast<int>(stars.size()) && tw::isAlive(stars[static_cast<size_t>(i)]))
            stars[static_cast<size_t>(i)]->setActive(true);
    }
    co_await tw::WaitSeconds{1};
    calculateScore();
}

void levelCompleteScript::countUp(int from, int to, float seconds, const char* onUpdate) {
    tw::TweenDef t;
    t.target = gameObject();
    t.property = tw::TweenProperty::Value;
    t.fromValue = static_cast<float>(from);
    t.toValue = static_cast<float>(to);
    t.duration = seconds;
    t.ease = tw::Ease::easeOutQuad;
    t.onUpdate = onUpdate;
    t.onUpdateTarget = gameObject();
    tween(t);
}

void levelCompleteScript::calculateScore() {
    if (calculated_) return;  // one count per completed run
    IngameUiManager* hud = IngameUiManager::instance.get();
    coins_ = hud ? hud->coins : 0;
    total_ = hud ? hud->total_coins : 0;
    countUp(0, coins_, 2, "ingameScoreDisplay");
    calculated_ = true;
    // The buttons come with the count, not seconds after it: the coins are already paid and
    // a player who has seen enough can move on.
    if (!buttonsShown_) {
        buttonsShown_ = true;
        showBtns();
    }
}

void levelCompleteScript::ingameScoreDisplay(int newValue) {
    if (scoreText) scoreText->text = std::to_string(newValue);
    // The total holds the score counted so far: it is never shown below it.
    if (totalScoreText) totalScoreText->text = std::to_string(newValue);
    SoundManager::play(SoundManager::BUGAL);
    // With 0 coins every update is "at the end"; the total count starts once. It counts on
    // from the score by the bonus, for a time in proportion to the bonus.
    if (newValue == coins_ && !totalCountStarted_) {
        totalCountStarted_ = true;
        const float share = total_ > 0 ? static_cast<float>(total_ - coins_) / static_cast<float>(total_) : 0;
        countUp(coins_, total_, std::max(0.25f, 2 * share), "totalScoreDisplay");
    }
}

void levelCompleteScript::totalScoreDisplay(int newValue) {
    if (totalScoreText) totalScoreText->text = std::to_string(newValue);
    SoundManager::play(SoundManager::BUGAL);
}

void levelCompleteScript::showBtns() {
    for (tw::GameObject* b : levelCompleteBtn) {
        if (!tw::isAlive(b)) continue;
        tw::TweenDef t;
        t.target = b;
        t.property = tw::TweenProperty::Scale;
        t.to = tw::Vec3::one();
        t.speed = 3;
        t.ease = tw::Ease::easeOutElastic;
        tween(t);
    }
}

void levelCompleteScript::OnButtonClick(std::string _str) {
    if (_str == "HOME") {
        world().loadScene("Menu");
    } else if (_str == "RETRY") {
        world().loadScene(world().sceneName());
    } else if (_str == "NEXT") {
        // The last level has no next one: "NEXT" on level 9 plays level 9 again.
        if (LevelSelectionScript::levelIndexNo <= 8) ++LevelSelectionScript::levelIndexNo;
        world().loadScene("Level" + std::to_string(LevelSelectionScript::levelIndexNo));
    }
}

void levelCompleteScript::showAd() { IngameUiManager::showEndOfLevelAd(world()); }
