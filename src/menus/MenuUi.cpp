/*
 * Runs the main menu: its opening animation, the continue and rate buttons, and the settings for
 * music, quality and control. On start it asks for advertisements, then introduction() sets the
 * tweens and the timed sounds going and fills in first-run defaults before the buttons are drawn
 * from them. The settings live in the stored preferences: a press writes the new value, and a
 * Check method reads it back and picks the sprites, so the picture follows what was stored.
 * Animated objects are fetched by fixed index through ui(), and a missing one is skipped.
 */
#include "menus/MenuUi.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "menus/MenuToast.h"
#include "menus/PopInOnShow.h"
#include "platform/AdsInterstitial.h"
#include "platform/AudioSource.h"
#include "platform/FieldReader.h"
#include "platform/Image.h"
#include "platform/Prefs.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "shell/GameEnums.h"
#include "shell/GameManager.h"

namespace {


// Changes the sprite name alone; a button the scene leaves unset is passed over.
void setSprite(tw::Image* img, const std::string& sprite) {
    if (img) img->sprite = sprite;
}

}  // namespace

void MenuUi::fields(tw::FieldReader& f) {
    f.field("menuUI", menuUI);
    f.field("music_ON", music_ON);
    f.field("music_OFF", music_OFF);
    f.field("arrow_ON", arrow_ON);
    f.field("arrow_OFF", arrow_OFF);
    f.field("steer_ON", steer_ON);
    f.field("steer_Off", steer_Off);
    f.field("tilt_ON", tilt_ON);
    f.field("tilt_OFF", tilt_OFF);
    f.field("low_ON", low_ON);
    f.field("low_OFF", low_OFF);
    f.field("medium_ON", medium_ON);
    f.field("medium_OFF", medium_OFF);
    f.field("high_ON", high_ON);
    f.field("high_OFF", high_OFF);
    f.field("MusicBtn", MusicBtn);
    f.field("ArrowBtn", ArrowBtn);
    f.field("SteerBtn", SteerBtn);
    f.field("TiltBtn", TiltBtn);
    f.field("LowBtn", LowBtn);
    f.field("MediumBtn", MediumBtn);
    f.field("HighBtn", HighBtn);
    f.field("menu_score", menu_score);
    f.field("pipeAudio", pipeAudio);
    f.field("gearSound", gearSound);
    f.field("title", title);
    f.field("toast", toast);
    f.field("rateOpened", rateOpened);
    f.field("rateUnavailable", rateUnavailable);
}

const tw::MethodTable& MenuUi::methods() const {
    // "showTitle" is also used by invoke() and "loaderFilling" by the fade tween, so these strings
    // must stay in step with those calls.
    static const tw::MethodTable table{
        tw::method<&MenuUi::buttoClick>("buttoClick"),
        tw::method<&MenuUi::PlaySound>("PlaySound"),
        tw::method<&MenuUi::SettingPageAnimation>("SettingPageAnimation"),
        tw::method<&MenuUi::CreditPageAnimation>("CreditPageAnimation"),
        tw::method<&MenuUi::SwitchMusicControl>("SwitchMusicControl"),
        tw::method<&MenuUi::CheckArrow>("CheckArrow"),
        tw::method<&MenuUi::CheckTilt>("CheckTilt"),
        tw::method<&MenuUi::CheckSteer>("CheckSteer"),
        tw::method<&MenuUi::CheckLowQuality>("CheckLowQuality"),
        tw::method<&MenuUi::CheckMediumQuality>("CheckMediumQuality"),
        tw::method<&MenuUi::CheckHighQuality>("CheckHighQuality"),
        tw::method<&MenuUi::menuSoundEffects>("menuSoundEffects"),
        tw::method<&MenuUi::showTitle>("showTitle"),
        tw::method<&MenuUi::loaderFilling>("loaderFilling"),
    };
    return table;
}

void MenuUi::onCreated() {
    audioSrc = gameObject()->getComponent<tw::AudioSource>();
    SoundManager::play(SoundManager::BG);
}

void MenuUi::onStart() {
    if (tw::AdsInterstitial* ads = tw::AdsInterstitial::find(world())) {
        ads->requestInterstitial();
        ads->requestRewardedVideo();
        // A banner left over from the shop or a level has no place on the menu.
        if (ads->isBannerShowing()) ads->destroyBanner();
    }
    SoundManager::play(SoundManager::BG);
    introduction();
    // Timed to match the 3 s fade that introduction() has just started.
    invoke("showTitle", 3);
}

void MenuUi::introduction() {
    // Runs beside the tweens below; introduction() does not wait for it, so its delays count from
    // the same start as theirs.
    startRoutine(menuSoundEffects());

    tw::TweenDef fade;
    fade.target = gameObject();
    fade.property = tw::TweenProperty::Value;
    fade.fromValue = 1;
    fade.toValue = 0;
    fade.duration = 3;
    fade.ease = tw::Ease::easeOutQuad;
    fade.onUpdate = "loaderFilling";
    tween(fade);

    // index is the ui() slot, x the local position where the slide ends, delay the wait in seconds
    // before it starts.
    struct Slide {
        size_t index;
        float x, delay;
    };
    // The delays, not the order of the list, set the sequence: 13 starts at 1.5 s, then 9, 8 and
    // 7, each 0.2 s after the one before.
    static const Slide slides[] = {{8, -571.5f, 1.9f}, {9, -571.42f, 1.7f}, {7, -571.5f, 2.1f}, {13, -571.5f, 1.5f}};
    for (const Slide& s : slides) {
        tw::GameObject* g = ui(s.index);
        if (!g) continue;
        tw::Vec3 p = g->transform().localPosition();
        tw::TweenDef t;
        t.target = g;
        t.property = tw::TweenProperty::Position;
        t.local = true;
        // Only x changes; y and z keep the object's local values from the scene, which is why the
        // tween has to be local too.
        t.to = {s.x, p.y, p.z};
        t.duration = 0.4f;
        t.delay = s.delay;
        t.ease = tw::Ease::spring;
        tween(t);
    }

    if (tw::GameObject* t5 = ui(5)) {
        tw::TweenDef t;
        t.target = t5;
        t.property = tw::TweenProperty::Scale;
        // Grows x and y to full size and keeps the z scale the object already has.
        t.to = {1, 1, t5->transform().localScale().z};
        t.duration = 0.3f;
        t.ease = tw::Ease::spring;
        tween(t);
    }

    // Runs while the FirstRun key is absent and gives medium quality, arrow control and music on.
    // The key is written last, so it marks a finished set of defaults. The unlocked level is only
    // ever raised here: a stored 3 stays 3, a negative value becomes 0.
    if (!prefs().hasKey(GameEnums::FirstRun)) {
        prefs().setInt(GameEnums::Quality, 1);
        prefs().setInt(GameEnums::Control, 0);
        // Progress a player already has (a level played before the menu was ever seen) is
        // never taken away by the defaults.
        prefs().setInt(GameEnums::TotalLevelUnlocked, std::max(prefs().getInt(GameEnums::TotalLevelUnlocked), 0));
        prefs().setInt(GameEnums::LevelSelected, 1);
        prefs().setInt(GameEnums::Music, 1);
        prefs().setInt(GameEnums::FirstRun, 1);
    }
    // These read the preferences, so they must follow the defaults above; otherwise the first run
    // would draw its buttons from values not yet written.
    CheckMusic();
    CheckForQualitySettings();
    CheckForControlSettings();
    if (GameManager* gm = GameManager::instance.get())
        if (menu_score) menu_score->text = std::to_string(prefs().getInt(gm->TotalCoins));
}

// Each wait counts from the one before, so the sounds come at about 1.5, 1.7 and 3.2 s and the
// continue button appears at about 4.2 s. A change to one wait shifts the steps after it.
tw::Routine MenuUi::menuSoundEffects() {
    co_await tw::WaitSeconds{1.5f};
    SoundManager::play(SoundManager::POPUP);
    co_await tw::WaitSeconds{0.2f};
    SoundManager::play(SoundManager::POPUP);
    co_await tw::WaitSeconds{1.5f};
    SoundManager::play(SoundManager::POPUP);
    co_await tw::WaitSeconds{1.0f};
    if (tw::GameObject* g = ui(6)) g->setActive(true);
    co_await tw::NextFrame{};
}

// Switches on the same object that introduction() scales up.
void MenuUi::showTitle() {
    if (tw::GameObject* g = ui(5)) g->setActive(true);
}

// The value is the alpha of the black cover.
void MenuUi::loaderFilling(float v) {
    tw::GameObject* g = ui(10);
    if (!g) return;
    if (tw::Image* img = g->getComponent<tw::Image>()) img->color = {0, 0, 0, v};
    // At the end of the fade the cover is switched off, not just left transparent.
    if (v <= 0) g->setActive(false);
}

void MenuUi::buttoClick(std::string name) {
    if (name == "TapToContinue") {
        // The continue button goes first, so a second press cannot start a second change.
        if (tw::GameObject* g = ui(6)) g->setActive(false);
        if (tw::GameObject* g = ui(12)) g->setActive(true);
        if (tw::GameObject* g = ui(11)) g->setActive(true);
        // Set before the scene change is started, so the destination is already noted when the
        // routine runs.
        GameManager::buttonClick = GameManager::upgrade;
        if (GameManager* gm = GameManager::instance.get())
            gm->startRoutine(gm->changeScene("ShipSelection"));
        else
            log().warning("MenuUi: no game manager, the ship shop cannot be opened");
        SoundManager::play(SoundManager::POPUP);
    } else if (name == "RATE") {
        const std::string page = world().settings().get(tw::Settings::kStorePage);
        // An empty page address stops the test before openLink is called. The message for success
        // needs both an address and a link that opened; each other case shows rateUnavailable.
        const bool opened = !page.empty() && world().openLink(page);
        if (toast) toast->show(opened ? rateOpened : rateUnavailable);
    }
    // "SettingsBtn", "CreditsBtn", "SettingsBackBtn", "CreditsBackBtn": the scene's wiring
    // opens and closes the pages; nothing to do here, nor for any other name.
}

// Lets the scene's buttons ask for the click sound by name; any other name stays silent.
void MenuUi::PlaySound(std::string name) {
    if (name == "BTN") SoundManager::play(SoundManager::BUTTON);
}

// Only plays the pop-in. Switching the page on is left to the scene's wiring, which has to do so
// first.
void MenuUi::SettingPageAnimation() { PopInOnShow::popIn(ui(15)); }
void MenuUi::CreditPageAnimation() { PopInOnShow::popIn(ui(14)); }

// A stored value other than 0 or 1 leaves the button's sprite as it is. The sound manager is told
// in each case, so the sound is checked again after a switch as well as at start.
void MenuUi::CheckMusic() {
    const int music = prefs().getInt(GameEnums::Music);
    if (music == 1) setSprite(MusicBtn, music_ON);
    else if (music == 0) setSprite(MusicBtn, music_OFF);
    if (SoundManager* sm = SoundManager::instance.get()) sm->CheckMusicStatus();
}

void MenuUi::SwitchMusicControl() {
    // Anything but 1 counts as off and turns to 1: 0 becomes 1, 1 becomes 0, and a stray 5 becomes
    // 1.
    prefs().setInt(GameEnums::Music, prefs().getInt(GameEnums::Music) != 1 ? 1 : 0);
    CheckMusic();
}

// Lights exactly one of the three buttons for any stored number: 0 low, 1 medium, 2 high. With 7,
// low and high are off and medium is on; the stored 7 itself is not corrected.
void MenuUi::CheckForQualitySettings() {
    const int q = prefs().getInt(GameEnums::Quality);
    setSprite(LowBtn, q == 0 ? low_ON : low_OFF);
    // Anything out of range shows as medium, the first-run choice.
    setSprite(MediumBtn, q == 1 || (q != 0 && q != 2) ? medium_ON : medium_OFF);
    setSprite(HighBtn, q == 2 ? high_ON : high_OFF);
}

// Works like the quality buttons, with 0 for arrows, 1 for tilt and 2 for steering, so one button
// is lit whatever is stored.
void MenuUi::CheckForControlSettings() {
    const int c = prefs().getInt(GameEnums::Control);
    log().debug("control setting " + std::to_string(c));
    // Anything out of range shows as the arrow buttons, the first-run choice.
    setSprite(ArrowBtn, c == 0 || (c != 1 && c != 2) ? arrow_ON : arrow_OFF);
    setSprite(TiltBtn, c == 1 ? tilt_ON : tilt_OFF);
    setSprite(SteerBtn, c == 2 ? steer_ON : steer_Off);
}

// Stores first and refreshes second, because the refresh reads the preference; in the other order
// the buttons would show the previous choice. The five methods below keep the same order.
void MenuUi::CheckArrow() {
    prefs().setInt(GameEnums::Control, 0);
    CheckForControlSettings();
}
void MenuUi::CheckTilt() {
    prefs().setInt(GameEnums::Control, 1);
    CheckForControlSettings();
}
// The number must match the comparison in CheckForControlSettings, where 2 is steering and 1 is
// tilt.
void MenuUi::CheckSteer() {
    prefs().setInt(GameEnums::Control, 2);
    CheckForControlSettings();
}
// Stores the choice and redraws the buttons; no rendering setting is changed here. The numbers 0
// to 2 in these three methods must match CheckForQualitySettings.
void MenuUi::CheckLowQuality() {
    prefs().setInt(GameEnums::Quality, 0);
    CheckForQualitySettings();
}
void MenuUi::CheckMediumQuality() {
    prefs().setInt(GameEnums::Quality, 1);
    CheckForQualitySettings();
}
void MenuUi::CheckHighQuality() {
    prefs().setInt(GameEnums::Quality, 2);
    CheckForQualitySettings();
}
