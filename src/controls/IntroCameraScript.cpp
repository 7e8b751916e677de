/*
 * Ends the opening shot in two steps: showEyesBlink starts the HUD's fade and a routine, which
 * waits kSwapDelay seconds and then has cutToPlay change the cameras.
 */
#include "controls/IntroCameraScript.h"

#include "controls/CameraHud.h"
#include "platform/FieldReader.h"

void IntroCameraScript::fields(tw::FieldReader& f) { f.field("camObj", camObj); }

const tw::MethodTable& IntroCameraScript::methods() const {
    static const tw::MethodTable table{
        tw::method<&IntroCameraScript::showEyesBlink>("showEyesBlink"),
        tw::method<&IntroCameraScript::switchCam>("switchCam"),
        tw::method<&IntroCameraScript::cutToPlay>("cutToPlay"),
    };
    return table;
}

void IntroCameraScript::showEyesBlink() {
    // Without a HUD there is no fade, but the swap still follows after the same delay.
    if (CameraHud* hud = CameraHud::current.get()) hud->screenEyesBlinkEffect();
    startRoutine("switchCam");
}

tw::Routine IntroCameraScript::switchCam() {
    co_await tw::WaitSeconds{kSwapDelay};
    cutToPlay();
}

void IntroCameraScript::cutToPlay() {
    // The object's name picks the branch: under another name it only switches itself off and
    // camObj goes unused.
    if (gameObject()->name() == "IntroCam") {
        if (camObj[0]) camObj[0]->setActive(false);
        if (camObj[1]) camObj[1]->setActive(true);
    } else {
        gameObject()->setActive(false);
    }
}
