/*
 * Runs the tutorial by lesson name. Creation reads the stored flag and either hides the controls
 * to await lessons, or shows them and schedules its own removal. showTutorial reveals a control or
 * hint over the backdrop, sometimes slowing the world; HideFaded, HideFadedForSteering and
 * topViewReached undo that through dismiss. The time scale belongs to the whole world, so a lesson
 * that lowers it relies on a later dismissal or fadeOut to restore it.
 */
#include "level/HelpManager.h"

#include "audio/SoundManager.h"
#include "controls/CamSwitchManager.h"
#include "controls/ScrollBarAxis.h"
#include "platform/Camera.h"
#include "platform/FieldReader.h"
#include "platform/Image.h"
#include "platform/Prefs.h"
#include "platform/World.h"

namespace {

void setActive(tw::GameObject* g, bool on) {
    if (tw::isAlive(g)) g->setActive(on);
}

void setShown(tw::Image* img, bool on) {
    if (tw::isAlive(img)) img->setEnabled(on);
}

// The radar's camera object, which the tutorial shows with the minimap and hides again.
tw::GameObject* radarObject() {
    // Looked up on each call, as the switcher or its radar camera may be gone; setActive then
    // skips the null result.
    if (CamSwitchManager* sw = CamSwitchManager::instance.get())
        if (tw::Camera* cam = sw->RadarCam.get()) return cam->gameObject();
    return nullptr;
}

void notification() {
    SoundManager::play(SoundManager::Notification);
}

}  // namespace

void HelpManager::fields(tw::FieldReader& f) {
    f.field("faded", faded);
    f.field("Throttle", Throttle);
    f.field("Break", Break);
    f.field("Steer", Steer);
    f.field("Camera", Camera);
    f.field("Horn", Horn);
    f.field("MinMap", MinMap);
    f.field("ParkingHelp", ParkingHelp);
    f.field("SkipButton", SkipButton);
    f.field("PauseBtn", PauseBtn);
    f.field("fuelHelp", fuelHelp);
    f.field("PauseHelp", PauseHelp);
    f.field("collectStarText", collectStarText);
    f.field("starBlankTray", starBlankTray);
    f.field("hornHelp", hornHelp);
    f.field("throttleHelp", throttleHelp);
    f.field("steerHelp", steerHelp);
    f.field("cameraHelp", cameraHelp);
    f.field("isStop", isStop);
    f.field("introCam", introCam);
    f.field("DamageHelp", DamageHelp);
    f.field("destinationHelp", destinationHelp);
    f.field("helpColliders", helpColliders);
}

const tw::MethodTable& HelpManager::methods() const {
    // The strings passed to invoke() below, such as "delayTime", match entries here, so a rename
    // has to change both.
    static const tw::MethodTable table{
        tw::method<&HelpManager::showTutorial>("showTutorial"),
        tw::method<&HelpManager::HideFaded>("HideFaded"),
        tw::method<&HelpManager::HideFadedForSteering>("HideFadedForSteering"),
        tw::method<&HelpManager::topViewReached>("topViewReached"),
        tw::method<&HelpManager::fadeOut>("fadeOut"),
        tw::method<&HelpManager::delayTime>("delayTime"),
        tw::method<&HelpManager::delay>("delay"),
    };
    return table;
}

std::array<tw::GameObject*, 6> HelpManager::controlGroup() const {
    return {starBlankTray, Camera, Throttle, Steer, Break, PauseBtn};
}

void HelpManager::storeTutorialComplete(tw::Prefs& prefs) { prefs.setInt(kTutorialCompleteKey, 1); }

// Both static references are set before the flag is read, so even a finished tutorial counts as
// running for its last second. A missing key and a stored 0 both lead to the full tutorial.
void HelpManager::onCreated() {
    instance = this;
    CamSwitchManager::tutorial = this;
    tw::Prefs& p = prefs();
    const bool stored = p.hasKey(kTutorialCompleteKey);
    if (stored && p.getInt(kTutorialCompleteKey) == 1) {
        // A finished tutorial: everything at once, no opening shot, no hints; the manager
        // stays 1 s (the radar with it off) and then goes.
        setActive(introCam, false);
        invoke("delay", 1);
        for (tw::GameObject* g : controlGroup()) setActive(g, true);
        setActive(Horn, true);
        setActive(helpColliders, false);
        return;
    }
    for (tw::GameObject* g : controlGroup()) setActive(g, false);
    setActive(Horn, false);
    if (!stored) p.setInt(kTutorialCompleteKey, 0);
}

void HelpManager::setTimeScale(float s) { world().time().timeScale = s; }

// Goes back to a scale of 1, not to whatever was set before the lesson.
void HelpManager::dismiss() {
    setTimeScale(1);
    setShown(faded, false);
    // The backdrop goes once a lesson is answered, and the lesson's hint with it.
    for (tw::GameObject* g : {throttleHelp, steerHelp, cameraHelp}) setActive(g, false);
}

// --- lessons ----------------------------------------------------------------------------------

void HelpManager::showTutorial(std::string objectToShow) {
    const std::string& o = objectToShow;
    if (o == "horn") {
        notification();
        setActive(hornHelp, true);
        setShown(faded, true);
        setActive(Horn, true);
    } else if (o == "throttle") {
        // The horn button asks for this every time it is pressed; the lesson comes once.
        if (isHornAlreadyPressed) return;
        notification();
        // The horn was pressed: its hint has been answered.
        setActive(hornHelp, false);
        setShown(faded, true);
        setActive(Throttle, true);
        setActive(throttleHelp, true);
        // The horn object itself stays active; only its first child and its image are hidden.
        // front() needs an element, hence the check.
        if (tw::isAlive(Horn)) {
            if (!Horn->children().empty()) Horn->children().front()->setActive(false);
            setShown(Horn->getComponent<tw::Image>(), false);
        }
        // Set by this lesson, not by the horn press; a repeated request then returns before the
        // sound and backdrop.
        isHornAlreadyPressed = true;
    } else if (o == "steer") {
        notification();
        setShown(faded, true);
        setActive(Steer, true);
        setActive(steerHelp, true);
        // The time scale is left alone at first; delayTime brings in the slow motion 1.5 s later.
        invoke("delayTime", 1.5f);
    } else if (o == "camera") {
        notification();
        setTimeScale(kSlowMotion);
        setShown(faded, true);
        setActive(Camera, true);
        setActive(cameraHelp, true);
        setActive(starBlankTray, false);
    } else if (o == "radar") {
        notification();
        setShown(faded, true);
        setActive(MinMap, true);
        setActive(radarObject(), true);
        // The lever is only deactivated, so HideFaded can still reach its ScrollBarAxis.
        setActive(Throttle, false);
    } else if (o == "star") {
        notification();
        setActive(collectStarText, true);
        setActive(starBlankTray, true);
        setShown(faded, true);
        setActive(radarObject(), false);
    } else if (o == "fuel") {
        notification();
        setShown(faded, true);
        setActive(fuelHelp, true);
    } else if (o == "stop") {
        notification();
        setTimeScale(kSlowMotion);
        setShown(faded, true);
        setActive(Break, true);
        // Has to be set before the stop button is answered, or HideFaded("stop") would send the
        // throttle to full ahead.
        isStop = true;
    } else if (o == "parking") {
        notification();
        setTimeScale(kSlowMotion);
        setShown(faded, true);
        setActive(ParkingHelp, true);
        // Game time: at 0.1 these 0.2 s are 2 s of real time.
        invoke("fadeOut", 0.2f);
    }
}

// Unlike dismiss, leaves the hints alone, so the parking hint outlasts its backdrop.
void HelpManager::fadeOut() {
    setShown(faded, false);
    setTimeScale(1);
}

void HelpManager::delayTime() { setTimeScale(kSlowMotion); }

void HelpManager::delay() {
    setActive(radarObject(), true);
    destroy(gameObject());
}

// --- dismissals -------------------------------------------------------------------------------

void HelpManager::topViewReached() {
    world().time().timeScale = 1;
    // The empty name always reaches dismiss, which also closes cameraHelp.
    HideFaded(std::string());
    setActive(Camera, false);
}

// The throttle push comes before the name is looked at, so repeated and unknown names cause it
// too. A second "throttle" before the stop lesson sends 1 to the axis again but leaves the
// backdrop, hints and time scale as they are.
void HelpManager::HideFaded(std::string btnName) {
    // Until the stop lesson the tutorial drives the ship: full ahead on every dismissal.
    if (!isStop && tw::isAlive(Throttle))
        if (ScrollBarAxis* axis = Throttle->getComponent<ScrollBarAxis>()) axis->HandleInput(1);
    if (btnName == "throttle") {
        if (!isthrottleAlreadyPressed) dismiss();
        isthrottleAlreadyPressed = true;
    } else if (btnName == "stop") {
        if (!isStopAlreadyPressed) dismiss();
        isStopAlreadyPressed = true;
    } else if (btnName.empty()) {
        dismiss();
    }
}

void HelpManager::closeHints() {
    for (tw::GameObject* g : {hornHelp, collectStarText, fuelHelp, PauseHelp, DamageHelp, destinationHelp, ParkingHelp, MinMap})
        setActive(g, false);
    // Covers the three hints not listed above, the backdrop and the time scale.
    dismiss();
}

// Unlike HideFaded, does not touch the throttle. The flag is static, so reloading the level does
// not reset it.
void HelpManager::HideFadedForSteering() {
    if (onlyOnce) return;
    dismiss();
    onlyOnce = true;
}
