/*
 * Closes the target popup: either routine waits four seconds and then hands over to the shared
 * closing step, which shrinks the popup to nothing.
 */
#include "level/TargetScript.h"

#include "audio/SoundManager.h"
#include "platform/Tween.h"

namespace {
}  // namespace

const tw::MethodTable& TargetScript::methods() const {
    static const tw::MethodTable table{
        tw::method<&TargetScript::showTarget>("showTarget"),
        tw::method<&TargetScript::showTargetText>("showTargetText"),
        tw::method<&TargetScript::disableTargetPopUp>("disableTargetPopUp"),
    };
    return table;
}

tw::Routine TargetScript::showTarget() {
    SoundManager::play(SoundManager::INGAMEPOPUP);
    co_await tw::WaitSeconds{4};
    closePopUp();
}

tw::Routine TargetScript::showTargetText() {
    co_await tw::WaitSeconds{4};
    closePopUp();
}

// The sound plays at once, while the tween holds back half a second, so the shrink begins about
// 4.5 s after the routine started.
void TargetScript::closePopUp() {
    tw::TweenDef t;
    t.target = gameObject();
    t.property = tw::TweenProperty::Scale;
    t.to = {0, 0, 0};
    t.delay = 0.5f;
    t.speed = 7;
    t.ease = tw::Ease::spring;
    // Found by name, so it must match an entry in methods().
    t.onComplete = "disableTargetPopUp";
    t.onCompleteTarget = gameObject();
    tween(t);
    SoundManager::play(SoundManager::POPUP);
}
