#pragma once
// The tutorial of the first level: it starts with the HUD's controls hidden and reveals them
// one lesson at a time over a dark backdrop, often in slow motion, as the ship passes hint
// triggers or the player presses the control just shown. The tutorial is running while
// `instance` holds a live object; once "TutorialComplete" is stored as 1 the level starts
// with every control shown and the manager removes itself after 1 s.
//
// The HUD, the hint markers and the ship's named triggers reach it by name ("showTutorial",
// "HideFaded", "HideFadedForSteering") or through its public fields; the camera switcher,
// below the level, only by name ("topViewReached", through CamSwitchManager::tutorial).
//
// Scene data (all references; any may be left out):
//   {"type": "HelpManager", "faded": "@Faded", "Throttle": "@MainThrottle", "Break": "@StopButton",
//    "Steer": "@SteeringWheel", "Camera": "@CameraButton", "Horn": "@HornButton",
//    "MinMap": "@MiniMapFrame", "ParkingHelp": "@ParkingHint", "SkipButton": "@SkipButton",
//    "PauseBtn": "@PauseButton", "fuelHelp": "@FuelHint", "PauseHelp": "@PauseHint",
//    "collectStarText": "@CollectStars", "starBlankTray": "@StarTray", "hornHelp": "@HornHint",
//    "throttleHelp": "@ThrottleHint", "steerHelp": "@SteerHint", "cameraHelp": "@CameraHint", "introCam": "@IntroCam", "DamageHelp": "@DamageHint", "destinationHelp": "@DestinationHint",
//    "helpColliders": "@HelpTriggers"}
#include <array>
#include <string>

#include "platform/Behaviour.h"

namespace tw {
class Image;
class Prefs;
}  // namespace tw

class HelpManager : public tw::Behaviour {
public:
    static inline tw::Ref<HelpManager> instance;
    /// Set by the first HideFadedForSteering; kept for the rest of the application run.
    static inline bool onlyOnce = false;

    /// The stored flag: 1 once the ship has reached the parking hint.
    static constexpr const char* kTutorialCompleteKey = "TutorialComplete";
    /// The slow motion of the lessons that need a moment to read.
    static constexpr float kSlowMotion = 0.1f;

    // --- set-up (scene): the HUD's real controls and the lesson hints -------------------------
    tw::Image* faded = nullptr;              ///< the dark backdrop; enabled = shown
    tw::GameObject* Throttle = nullptr;      ///< the throttle lever, with its ScrollBarAxis
    tw::GameObject* Break = nullptr;         ///< the stop button
    tw::GameObject* Steer = nullptr;         ///< the steering control
    tw::GameObject* Camera = nullptr;        ///< the camera button, hidden once the top view is reached
    tw::GameObject* Horn = nullptr;          ///< the horn button; its image and first child are switched too
    tw::GameObject* MinMap = nullptr;        ///< the minimap frame
    tw::GameObject* ParkingHelp = nullptr;   ///< the parking hint
    tw::GameObject* SkipButton = nullptr;    ///< hidden when the start announcement ends
    tw::GameObject* PauseBtn = nullptr;      ///< hidden by the pause panel's "pNEXT"
    tw::GameObject* fuelHelp = nullptr;      ///< the fuel hint
    tw::GameObject* PauseHelp = nullptr;     ///< the pause hint
    tw::GameObject* collectStarText = nullptr;  ///< asks the player to collect the stars
    tw::GameObject* starBlankTray = nullptr;    ///< the empty star tray
    tw::GameObject* hornHelp = nullptr;      ///< the horn hint
    tw::GameObject* throttleHelp = nullptr;  ///< the throttle lesson's hint, closed when it is answered
    tw::GameObject* steerHelp = nullptr;     ///< the steering lesson's hint, closed when it is answered
    tw::GameObject* cameraHelp = nullptr;    ///< the camera lesson's hint, closed when it is answered
    tw::GameObject* introCam = nullptr;      ///< the opening-shot camera
    tw::GameObject* DamageHelp = nullptr;    ///< the damage-bar hint
    tw::GameObject* destinationHelp = nullptr;  ///< the destination hint
    tw::GameObject* helpColliders = nullptr;    ///< the route's hint triggers, off once the tutorial is complete

    // --- run state ----------------------------------------------------------------------------
    bool isStop = false;  ///< the stop lesson has begun: dismissals no longer push full ahead

    std::string_view typeName() const override { return "HelpManager"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onCreated() override;

    /// The running tutorial, or nullptr (the manager removes itself once it is complete).
    static HelpManager* running() { return instance.get(); }
    /// Marks the tutorial as complete in the store (the ship's "ParkHelp" rule). It counts
    /// from then on, even if the level is lost; the flag is read when the level next loads.
    static void storeTutorialComplete(tw::Prefs& prefs);

    /// The control group, switched together in this order: star tray, camera button,
    /// throttle, steering, stop button, pause button.
    std::array<tw::GameObject*, 6> controlGroup() const;

    // --- operations (by name) -------------------------------------------------------------------
    /// Reveals one lesson: "horn", "throttle", "steer", "camera", "radar", "star", "fuel",
    /// "stop", "parking". Other names do nothing.
    void showTutorial(std::string objectToShow);
    /// Dismisses the backdrop: "throttle" and "stop" the first time only, the empty string
    /// every time. Until the stop lesson every dismissal also sets the throttle to full ahead.
    void HideFaded(std::string btnName);
    /// Dismisses the backdrop once per application run (the steering lesson's binding).
    void HideFadedForSteering();
    /// The camera switch reached the top view: the camera lesson ends (full speed, backdrop
    /// dismissed, the camera button hidden).
    void topViewReached();
    /// The level has ended: every lesson hint, the minimap frame and the backdrop close.
    void closeHints();

private:
    void fadeOut();
    void delayTime();
    void delay();
    void dismiss();
    void setTimeScale(float s);

    bool isthrottleAlreadyPressed = false;
    bool isStopAlreadyPressed = false;
    bool isHornAlreadyPressed = false;
};
