/*
 * Runs one level from the ship's creation to its end screen. onCreated spawns the ship, onStart
 * registers the HUD and starts the captain's announcement, and onUpdate drains the fuel and
 * watches both bars until isGameOver is set. The timed sequences are routines that wait between
 * steps, so state such as startAnnouncementOver and isFuelOver tells them what happened in the
 * meantime. Routines, tweens and messages are started by name, which ties the strings used here to
 * the entries of methods(). Most helpers tolerate missing scene objects, so a level without a
 * tutorial or some panel still runs.
 */
#include "level/IngameUiManager.h"

#include <string>

#include "audio/SoundManager.h"
#include "controls/CamSwitchManager.h"
#include "level/HelpManager.h"
#include "menus/LevelSelectionScript.h"
#include "platform/Ads.h"
#include "platform/AdsInterstitial.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/FieldReader.h"
#include "platform/Image.h"
#include "platform/Prefs.h"
#include "platform/ScrollBar.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "shell/GameManager.h"

namespace {


void trigger(tw::Animator* a, std::string_view name) {
    if (tw::isAlive(a)) a->setTrigger(name);
}

// Element i of a list the scene fills, or nullptr when the index is outside it: scene data
// may hold fewer entries than there are levels.
template <class T>
T* entry(std::vector<T*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

void IngameUiManager::fields(tw::FieldReader& f) {
    f.field("fuelBar", fuelBar);
    f.field("damageBar", damageBar);
    f.field("levelCompleteScreen", levelCompleteScreen);
    f.field("levelFailedScreen", levelFailedScreen);
    f.field("captainsSpeechText", captainsSpeechText);
    f.field("camCount", camCount);
    f.field("UI_To_Hide", UI_To_Hide);
    f.field("star", star);
    f.field("MainViewScroll", MainViewScroll);
    f.field("CabinViewScroll", CabinViewScroll);
    f.field("PopUpAnimator", PopUpAnimator);
    f.field("starflash", starflash);
    f.field("coins", coins);
    f.field("bonus_coins", bonus_coins);
    f.field("starTray", starTray);
    f.field("starObj", starObj);
    f.field("blackBG", blackBG);
    f.field("fuelObj", fuelObj);
    f.field("captainVoiceTiming", captainVoiceTiming);
    f.field("levelFailText", levelFailText);
    f.field("pausePanel", pausePanel);
    f.field("fuelOverText", fuelOverText);
    f.field("engineBurstText", engineBurstText);
}

// The private fadeIn and fadeOut are listed too, because fade() hands them to the tween as
// strings. Renaming a method means changing its entry here and each place that uses the name.
const tw::MethodTable& IngameUiManager::methods() const {
    static const tw::MethodTable table{
        tw::method<&IngameUiManager::SwitchCamCount>("SwitchCamCount"),
        tw::method<&IngameUiManager::startGame>("startGame"),
        tw::method<&IngameUiManager::Refueling>("Refueling"),
        tw::method<&IngameUiManager::playCaptainsVoice>("playCaptainsVoice"),
        tw::method<&IngameUiManager::OnPause>("OnPause"),
        tw::method<&IngameUiManager::OnButtonClick>("OnButtonClick"),
        tw::method<&IngameUiManager::playCaptainsArrivalVoice>("playCaptainsArrivalVoice"),
        tw::method<&IngameUiManager::showLevelCompleteScreen>("showLevelCompleteScreen"),
        tw::method<&IngameUiManager::showLevelFailedScreen>("showLevelFailedScreen"),
        tw::method<&IngameUiManager::damageControl>("damageControl"),
        tw::method<&IngameUiManager::screenEyesBlinkEffect>("screenEyesBlinkEffect"),
        tw::method<&IngameUiManager::skipCaptainsVoice>("skipCaptainsVoice"),
        tw::method<&IngameUiManager::fadeIn>("fadeIn"),
        tw::method<&IngameUiManager::fadeOut>("fadeOut"),
    };
    return table;
}

// --- creation and start -------------------------------------------------------------------

void IngameUiManager::onCreated() {
    playerPos = world().find("PlayerPos");
    // Wide arithmetic: a stored id at the 32-bit limit must not overflow into another name.
    const long long truck = static_cast<long long>(prefs().getInt("TruckID", 0)) + 1;
    // Templates count from 1 while the stored id counts from 0: with nothing stored the id is 0
    // and the ship is "Player1".
    const std::string templ = "Player" + std::to_string(truck);
    tw::Vec3 pos{};
    tw::Quat rot{};
    // Without a PlayerPos object the ship is still spawned, at the default position and rotation.
    if (tw::GameObject* p = playerPos.get()) {
        pos = p->transform().position();
        rot = p->transform().rotation();
    }
    playerObj = spawnShip(templ, pos, rot);
    fade(1, 0, "fadeOut");
}

void IngameUiManager::onDestroyed() {
    // Leaving the level (HOME, retry, NEXT, the shop) ends its sounds with it.
    if (SoundManager* sm = SoundManager::instance.get()) sm->stopLevelSounds();
}

void IngameUiManager::onStart() {
    // Until this line runs, code that goes through instance, such as HudFeedback::onUpdate, does
    // not find this HUD.
    instance = this;
    CameraHud::current = this;
    newValue = 1;
    parking = world().find("ParkHere");
    if (tw::AdsInterstitial* ai = tw::AdsInterstitial::find(world()); ai && ai->isBannerShowing()) ai->destroyBanner();
    startGame();
    SoundManager::play(SoundManager::INGAMEBG);
    SoundManager::play(SoundManager::SEASOUNDEFFECT);
}

void IngameUiManager::startGame() {
    arrow = world().find("arrow");
    // Levels count from 1 and speeches from 0, so level 1 plays speech 0.
    startRoutine("playCaptainsVoice", LevelSelectionScript::levelIndexNo - 1);
}

// --- every frame ------------------------------------------------------------------------------

void IngameUiManager::onUpdate() {
    // Once the level is decided the fuel stands still and no second end routine can start from
    // here, even if the fuel or hull is still at 0.
    if (isGameOver) return;
    // Game time: a full tank lasts 200 s, stretched by slow motion and frozen in a pause,
    // and held while the tutorial waits for the player to read a hint.
    if (!tutorialHintShown()) newValue -= time().deltaTime * 0.005f;
    if (fuelBar) {
        fuelBar->setFillAmount(newValue);
        // The limit itself still counts as enough: exactly 0.3 stays white, anything below turns
        // red.
        fuelBar->color = newValue >= 0.3f ? tw::Color(1, 1, 1, 1) : tw::Color(1, 0, 0, 1);
    }
    if (newValue <= 0) {
        // The routine reads isFuelOver only after its first wait of 1.5 s, so setting the flag
        // just after starting it is early enough. Fuel is tested before the hull, so when both are
        // gone the loss counts as an empty tank.
        startRoutine("showLevelFailedScreen");
        isGameOver = true;
        isFuelOver = true;
    } else if (damageBar && damageBar->fillAmount() <= 0) {
        // Only the first deciding event counts, even when both run out in the same frame.
        startRoutine("showLevelFailedScreen");
        isGameOver = true;
    }
}

// The bar's fill is the only store of the hull's condition. A hit just lowers it, and onUpdate
// decides the loss when it finds the fill at 0. With 0.3 left, a hit of 0.1 leaves 0.2; a hit of
// 0.5 would go below zero and is cut to 0.
void IngameUiManager::damageControl(float damageValue) {
    if (!damageBar || damageBar->fillAmount() <= 0) return;
    float left = damageBar->fillAmount() - damageValue;
    // Float remainders: five 0.2 hits leave 3e-8 of hull, which must count as wrecked.
    if (left < kHullEpsilon) left = 0;
    damageBar->setFillAmount(left);
}

void IngameUiManager::Refueling() { newValue = 1; }

// A level without a damage bar reports a constant 1, so HudFeedback, which compares frames, never
// sees a hit there.
float IngameUiManager::hullLevel() const { return damageBar ? damageBar->fillAmount() : 1.0f; }

// --- announcements ----------------------------------------------------------------------------

tw::Routine IngameUiManager::playCaptainsVoice(int speechNo) { return announce(speechNo, false); }

tw::Routine IngameUiManager::playCaptainsArrivalVoice(int speechNo) { return announce(speechNo, true); }

// Runs both kinds of speech on one timeline: 1 s, the beep (start speech only), captainVoiceTiming
// seconds, the popup, 1 s more, then the voice together with the subtitles at 4 s a line. With a
// timing of 2 and two lines the popup goes up again after 1 + 2 + 1 + 8 = 12 s.
tw::Routine IngameUiManager::announce(int speechNo, bool arrival) {
    co_await tw::WaitSeconds{1};
    if (!arrival) SoundManager::play(SoundManager::BEEPSOUND);
    co_await tw::WaitSeconds{static_cast<float>(captainVoiceTiming)};
    // The player may have skipped the speech during any wait, so the flag is tested after each
    // wait that follows the beep; otherwise a skipped speech would open the popup again. The
    // arrival speech must ignore the flag, which stays set once the start speech is over and would
    // end it at once.
    if (!arrival && startAnnouncementOver) co_return;
    GameManager* gm = GameManager::instance.get();
    // Rejects -1, which a level index of 0 would give, as well as levels beyond the list.
    const bool hasLines = gm && speechNo >= 0 && speechNo < static_cast<int>(gm->captainVoiceText.size());
    // A copy: the lines must outlive a scene change that replaces the game state's data.
    const std::vector<std::string> lines =
        !hasLines ? std::vector<std::string>{}
        : arrival ? gm->captainVoiceText[static_cast<size_t>(speechNo)].captainsArrivalVoiceText
                  : gm->captainVoiceText[static_cast<size_t>(speechNo)].captainsVoiceText;
    // The box slides in with its first line on it, never empty.
    if (captainsSpeechText && !lines.empty()) captainsSpeechText->text = lines.front();
    trigger(PopUpAnimator, "down");
    co_await tw::WaitSeconds{1};
    if (!arrival && startAnnouncementOver) co_return;
    if (SoundManager* sm = SoundManager::instance.get()) {
        // A level number beyond the clip list gets no voice; the subtitles still run.
        tw::AudioClip* clip = entry(arrival ? sm->captainsArrivalVoiceClips : sm->captainsVoiceClips, speechNo);
        if (sm->captainsVoice && clip) {
            sm->captainsVoice->clip = clip;
            sm->captainsVoice->play();
        }
    }
    if (!hasLines) co_return;
    for (size_t j = 0; j < lines.size(); ++j) {
        if (captainsSpeechText) captainsSpeechText->text = lines[j];
        co_await tw::WaitSeconds{4};
        if (!arrival && startAnnouncementOver) co_return;
        // The last line has had its full 4 s by now. The start speech closes through
        // endStartAnnouncement, which also hands over to the tutorial; the arrival speech only
        // puts the popup away.
        if (j + 1 == lines.size()) {
            if (arrival) {
                if (captainsSpeechText) captainsSpeechText->text.clear();
                trigger(PopUpAnimator, "up");
            } else {
                endStartAnnouncement();
            }
        }
    }
}

// A hint counts as shown while the tutorial's faded element is enabled; onUpdate holds the fuel
// for that time.
bool IngameUiManager::tutorialHintShown() const {
    const HelpManager* help = HelpManager::running();
    return help && tw::isAlive(help->faded) && help->faded->enabled();
}

// Reached both from the last subtitle and from the skip button. The flag lets only the first of
// them through, so the horn lesson is started once.
void IngameUiManager::endStartAnnouncement() {
    if (startAnnouncementOver) return;
    startAnnouncementOver = true;
    if (captainsSpeechText) captainsSpeechText->text.clear();
    trigger(PopUpAnimator, "up");
    if (HelpManager* help = HelpManager::running()) {
        help->call("showTutorial", std::string("horn"));
        if (tw::isAlive(help->SkipButton)) help->SkipButton->setActive(false);
    }
}

// The announce routine is not cancelled here. It wakes from its current wait, finds
// startAnnouncementOver set and returns without touching the popup again.
void IngameUiManager::skipCaptainsVoice() {
    if (startAnnouncementOver) return;
    if (SoundManager* sm = SoundManager::instance.get())
        if (tw::isAlive(sm->captainsVoice)) sm->captainsVoice->stop();
    // The opening shot ends with it, so the first lesson is met from the ship's own view.
    if (HelpManager* help = HelpManager::running())
        if (tw::isAlive(help->introCam) && help->introCam->activeInHierarchy()) help->introCam->sendMessage("cutToPlay");
    endStartAnnouncement();
}

// --- end screens ---------------------------------------------------------------------------------

tw::Routine IngameUiManager::showLevelCompleteScreen() {
    co_await tw::WaitSeconds{3};
    closeForEndScreen();
    if (levelCompleteScreen) levelCompleteScreen->setActive(true);
}

void IngameUiManager::closeForEndScreen() {
    // An end screen stands alone: no lesson hint or radar over its backdrop.
    if (HelpManager* help = HelpManager::running()) help->closeHints();
    if (CamSwitchManager* sw = CamSwitchManager::instance.get())
        if (tw::Camera* radar = sw->RadarCam.get()) radar->gameObject()->setActive(false);
}

tw::Routine IngameUiManager::showLevelFailedScreen() {
    co_await tw::WaitSeconds{1.5f};
    // The reason has to be in levelFailText before the failed screen is activated below, because
    // LevelFailScript copies it in onEnabled. Only a lost hull wrecks the ship; with an empty tank
    // it is left as it is.
    if (isFuelOver) {
        levelFailText = fuelOverText;
    } else {
        wreckShip();
        levelFailText = engineBurstText;
    }
    // View 3 is the last one in the camera button's cycle. Setting the number alone changes
    // nothing on the screen, so switchCamera has to follow.
    if (IngameUiManager* hud = instance.get()) hud->camCount = 3;
    switchCamera();
    co_await tw::WaitSeconds{2};
    closeForEndScreen();
    if (levelFailedScreen) levelFailedScreen->setActive(true);
}

void IngameUiManager::showEndOfLevelAd(tw::World& world) {
    tw::Ads& ads = world.ads();
    if (ads.isReady("rewardedVideo")) {
        ads.show("rewardedVideo");
    } else if (tw::AdsInterstitial* ai = tw::AdsInterstitial::find(world)) {
        ai->showInterstitial();
        ai->requestInterstitial();
    }
}

// --- buttons --------------------------------------------------------------------------------------

void IngameUiManager::SwitchCamCount() {
    camCount = camCount + 1 > 3 ? 0 : camCount + 1;
    switchCamera();
}

void IngameUiManager::OnPause() {
    SoundManager::play(SoundManager::BUTTON);
    // Time is slowed to a hundredth, not stopped: 100 real seconds of pause cost 0.005 of the
    // tank. The value is also below the 0.99 that inPlay() asks for, so a paused level does not
    // count as being played.
    world().time().timeScale = 0.01f;
    if (pausePanel) pausePanel->setActive(true);
}

// The names starting with "p" all set the time scale back to 1, undoing OnPause, before they do
// anything else. "pNEXT" stays in the level and only hides the tutorial's hint and pause button.
// The remaining names move the tutorial on, where one is running, and the horn sounds either way.
// An unknown name does nothing.
void IngameUiManager::OnButtonClick(std::string _str) {
    HelpManager* help = HelpManager::running();
    if (_str == "pRETRY") {
        world().time().timeScale = 1;
        world().loadScene(world().sceneName());
    } else if (_str == "pNEXT") {
        world().time().timeScale = 1;
        if (help) {
            help->call("HideFaded", std::string());
            if (tw::isAlive(help->PauseBtn)) help->PauseBtn->setActive(false);
        }
    } else if (_str == "pHOME") {
        world().time().timeScale = 1;
        world().loadScene("Menu");
    } else if (_str == "pCLOSE") {
        world().time().timeScale = 1;
    } else if (_str == "hornBtn") {
        if (help) help->call("showTutorial", std::string("throttle"));
        SoundManager::play(SoundManager::HORN);
    } else if (_str == "steer") {
        if (help) help->call("HideFaded", std::string());
    } else if (_str == "stopBtn") {
        if (help) help->call("HideFaded", std::string("stop"));
    }
}

// --- fades ------------------------------------------------------------------------------------------

void IngameUiManager::fade(float from, float to, const char* onUpdate) {
    tw::TweenDef t;
    t.target = gameObject();
    t.property = tw::TweenProperty::Value;
    t.fromValue = from;
    t.toValue = to;
    t.duration = 2;
    t.delay = 1;
    t.ease = tw::Ease::easeOutQuad;
    t.onUpdate = onUpdate;
    t.onUpdateTarget = gameObject();
    tween(t);
}

void IngameUiManager::setBlack(float alpha) {
    if (!blackBG) return;
    if (auto* img = blackBG->getComponent<tw::Image>()) img->color = tw::Color(0, 0, 0, alpha);
}

// The way back is started by fadeIn when its value reaches 1. The screen is thus fully black about
// 3 s after the call, stays so through the second fade's delay of 1 s, and is clear again after
// about 6 s.
void IngameUiManager::screenEyesBlinkEffect() { fade(0, 1, "fadeIn"); }

void IngameUiManager::fadeIn(float newvalue) {
    setBlack(newvalue);
    if (newvalue >= 1) fade(1, 0, "fadeOut");
}

void IngameUiManager::fadeOut(float newvalue) { setBlack(newvalue); }

// --- the ship ---------------------------------------------------------------------------------------

tw::GameObject* IngameUiManager::spawnShip(const std::string& templ, tw::Vec3 pos, tw::Quat rot) {
    tw::GameObject* ship = world().instantiate(templ, pos, rot);
    if (!ship) return nullptr;  // the platform has logged the missing template
    ship->setTag("Player");
    // The ship's own start runs next frame, after it has become the player's.
    ship->sendMessage("becomePlayerShip");
    return ship;
}

void IngameUiManager::wreckShip() {
    tw::GameObject* ship = playerObj.get();
    if (!ship) return;
    ship->sendMessage("wreck");  // no power and no floating: the hull sinks under its blast
}

// Callers set camCount first; this only asks the camera switcher to act on it.
void IngameUiManager::switchCamera() {
    if (CamSwitchManager* cams = CamSwitchManager::instance.get()) cams->SwitchCamera();
}
