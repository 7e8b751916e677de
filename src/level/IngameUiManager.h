#pragma once
// The running level's run state and heads-up display: creates the player's ship, drains the
// fuel, shows the fuel and damage bars, decides a lost level, plays the captain's
// announcements, opens the complete and failed screens, and handles the HUD's buttons.
// The ship's contact rules and the cameras read and change the public fields below.
#include <string>
#include <vector>

#include "controls/CameraHud.h"

namespace tw {
class Animator;
class Image;
class ScrollBar;
class Text;
}  // namespace tw

class IngameUiManager : public CameraHud {
public:
    /// The registered HUD of the running level; set before the first frame.
    static inline tw::Ref<IngameUiManager> instance;
    /// The ad both end screens show: a rewarded video when one is ready (no result awaited),
    /// else an interstitial, and the next one requested.
    static void showEndOfLevelAd(tw::World& world);
    /// Hull left below this after a hit counts as none (the hits are tenths; float sums of
    /// them that make 1 may leave a few 1e-8 behind).
    static constexpr float kHullEpsilon = 1e-4f;

    // --- set-up (scene) ---------------------------------------------------------------
    tw::Image* fuelBar = nullptr;          ///< fill shows the fuel level
    tw::Image* damageBar = nullptr;        ///< fill is the hull's condition, 1 intact
    tw::GameObject* levelCompleteScreen = nullptr;  ///< inactive until shown
    tw::GameObject* levelFailedScreen = nullptr;    ///< inactive until shown
    tw::Text* captainsSpeechText = nullptr;         ///< the subtitle line of the popup
    tw::Image* star = nullptr;             ///< flies to the star tray on a pickup
    tw::ScrollBar* MainViewScroll = nullptr;   ///< throttle lever of the outside views
    tw::ScrollBar* CabinViewScroll = nullptr;  ///< throttle lever of the cabin view
    tw::Animator* PopUpAnimator = nullptr;     ///< the captain's popup: "down" shows, "up" hides
    std::vector<tw::Image*> starflash = std::vector<tw::Image*>(3);      ///< per tray slot
    std::vector<tw::GameObject*> starTray = std::vector<tw::GameObject*>(3);  ///< the tray slots
    std::vector<tw::GameObject*> starObj = std::vector<tw::GameObject*>(3);   ///< filled star per slot
    tw::GameObject* blackBG = nullptr;     ///< full-screen black overlay; alpha = fade amount
    tw::Image* fuelObj = nullptr;          ///< fuel-can icon that flies to the bar on a pickup
    int bonus_coins = 0;                   ///< fixed bonus added at completion
    int captainVoiceTiming = 0;            ///< seconds between the beep and the popup
    /// The pause panel the HUD's pause button switches on (a platform button carries one
    /// binding, so the HUD does it in OnPause). May be absent.
    tw::GameObject* pausePanel = nullptr;
    /// What the failed screen says when the fuel ran out, and when the hull gave out.
    std::string fuelOverText, engineBurstText;

    // --- run state, read and changed by the level's other behaviours -----------------------
    // camCount (the camera view) and UI_To_Hide (set-up) come with CameraHud.
    bool isGameOver = false;   ///< set once the level is decided, won or lost
    int coins = 0;             ///< coins collected in this run (100 per star)
    int total_coins = 0;       ///< coins + bonus_coins, set by the complete screen
    std::string levelFailText; ///< the failure message the failed screen shows
    tw::Ref<tw::GameObject> arrow;      ///< destination arrow, found by name at start
    tw::Ref<tw::GameObject> parking;    ///< parking area, found by name at start
    tw::Ref<tw::GameObject> playerObj;  ///< the player's ship created at start

    std::string_view typeName() const override { return "IngameUiManager"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onCreated() override;
    void onStart() override;
    void onDestroyed() override;
    void onUpdate() override;

    // --- operations -----------------------------------------------------------------------
    /// Camera button: the next view (3 wraps to 0), then the camera switcher applies it.
    void SwitchCamCount();
    void startGame();
    /// Fills the tank; the bar shows it from the next frame.
    void Refueling();
    /// A hit on the hull: lowers the damage bar by `damageValue` while it is above 0.
    void damageControl(float damageValue);
    /// Pause button: slows the game to 0.01 and switches the pause panel on.
    void OnPause();
    /// The HUD's named buttons ("pRETRY", "pNEXT", "pHOME", "pCLOSE", "hornBtn", "steer", "stopBtn").
    void OnButtonClick(std::string _str);
    /// Fade to black and back.
    void screenEyesBlinkEffect() override;

    /// The start announcement of level speechNo + 1.
    tw::Routine playCaptainsVoice(int speechNo);
    /// Skip button: ends the start announcement now, as its last line would (speech hidden,
    /// the tutorial's horn lesson next); the ship is left as it is.
    void skipCaptainsVoice();
    /// The arrival announcement of level speechNo + 1.
    tw::Routine playCaptainsArrivalVoice(int speechNo);
    /// The complete screen, 3 s after parking (the caller sets isGameOver).
    tw::Routine showLevelCompleteScreen();
    /// The failed screen, 3.5 s after the level was lost.
    tw::Routine showLevelFailedScreen();
    /// Closes what would show over an end screen: the tutorial's hints and the radar.
    void closeForEndScreen();

    // --- read-outs (tests, headless summary) ------------------------------------------------
    /// Fuel left, 1 full ... 0 empty (below 0 on the frame it ran out).
    float fuelLevel() const { return newValue; }
    /// The level was lost by running out of fuel.
    bool fuelOver() const { return isFuelOver; }
    /// Being played: not decided, not paused, not slowed down.
    bool inPlay() const { return isActiveAndEnabled() && !isGameOver && time().timeScale > 0.99f; }
    /// The hull left, 1 intact ... 0 wrecked (1 without a damage bar).
    float hullLevel() const;

private:
    void fadeIn(float newvalue);
    void fadeOut(float newvalue);
    void fade(float from, float to, const char* onUpdate);
    void setBlack(float alpha);
    void switchCamera();
    tw::GameObject* spawnShip(const std::string& templ, tw::Vec3 pos, tw::Quat rot);
    void wreckShip();
    tw::Routine announce(int speechNo, bool arrival);

    void endStartAnnouncement();
    bool tutorialHintShown() const;

    bool isFuelOver = false;
    bool startAnnouncementOver = false;  ///< its last line has passed, or it was skipped
    tw::Ref<tw::GameObject> playerPos;
    float newValue = 1;
};
