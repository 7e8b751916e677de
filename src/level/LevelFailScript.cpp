/*
 * Presents a lost level as soon as its screen is enabled. onEnabled takes the reason and the
 * throttle levers from IngameUiManager, so the HUD must have written levelFailText before it
 * activates the screen, as showLevelFailedScreen does. The buttons then leave by loading a scene.
 */
#include "level/LevelFailScript.h"

#include "audio/SoundManager.h"
#include "controls/ThrottleControl.h"
#include "level/IngameUiManager.h"
#include "platform/FieldReader.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "platform/World.h"

void LevelFailScript::fields(tw::FieldReader& f) {
    f.field("levelfailedPopUp", levelfailedPopUp);
    f.field("retryBtn", retryBtn);
    f.field("homeBtn", homeBtn);
    f.field("levelFailedText", levelFailedText);
}

const tw::MethodTable& LevelFailScript::methods() const {
    static const tw::MethodTable table{
        tw::method<&LevelFailScript::OnButtonClick>("OnButtonClick"),
        tw::method<&LevelFailScript::showLevelfailedText>("showLevelfailedText"),
        tw::method<&LevelFailScript::showAd>("showAd"),
    };
    return table;
}

void LevelFailScript::onStart() { instance = this; }

// Gives the tween only its end scale, so the growth starts from whatever scale the object has. The
// callers' delays stagger the entrance: panel at 0.3 s, retry at 0.5 s, home at 0.6 s.
void LevelFailScript::grow(tw::GameObject* target, float delay, tw::Ease ease) {
    if (!target) return;
    tw::TweenDef t;
    t.target = target;
    t.property = tw::TweenProperty::Scale;
    t.to = tw::Vec3::one();
    t.delay = delay;
    t.speed = 15;
    t.ease = ease;
    tween(t);
}

void LevelFailScript::onEnabled() {
    IngameUiManager* hud = IngameUiManager::instance.get();
    if (hud) ThrottleControl::throttleReset(hud->MainViewScroll, hud->CabinViewScroll);
    // The text is copied once; a later change of levelFailText does not reach an open screen.
    if (levelFailedText) levelFailedText->text = hud ? hud->levelFailText : std::string();
    // Called by name, which is why the private showAd is listed in methods().
    invoke("showAd", 1);
    grow(levelfailedPopUp, 0.3f, tw::Ease::spring);
    grow(retryBtn, 0.5f, tw::Ease::easeOutElastic);
    grow(homeBtn, 0.6f, tw::Ease::easeOutElastic);
    SoundManager::play(SoundManager::LFSOUND);
}

void LevelFailScript::OnButtonClick(std::string _str) {
    if (_str == "HOME")
        world().loadScene("Menu");
    else if (_str == "RETRY")
        world().loadScene(world().sceneName());
    else if (_str == "NEXT")
        world().loadScene("ShipSelection");
}

void LevelFailScript::showLevelfailedText(std::string text) {
    if (levelFailedText) levelFailedText->text = std::move(text);
}

void LevelFailScript::showAd() { IngameUiManager::showEndOfLevelAd(world()); }
