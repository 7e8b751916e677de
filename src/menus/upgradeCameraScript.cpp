/*
 * Eases the camera toward one pose of camPos, a step per frame, with the pose index taken from the
 * stored "TruckID" at start.
 */
#include "menus/upgradeCameraScript.h"

#include <algorithm>

#include "platform/FieldReader.h"
#include "platform/Prefs.h"

void upgradeCameraScript::fields(tw::FieldReader& f) {
    f.field("camPos", camPos);
    f.field("camIndex", camIndex);
}

void upgradeCameraScript::onStart() {
    instance = this;
    camIndex = prefs().getInt("TruckID");
}

void upgradeCameraScript::onUpdate() {
    // A stored number outside the list leaves the camera where it is.
    if (camIndex < 0 || static_cast<size_t>(camIndex) >= camPos.size()) return;
    tw::GameObject* pose = camPos[static_cast<size_t>(camIndex)];
    if (!pose) return;
    // A factor past 1 (a long frame) would overshoot the pose; stop on it instead.
    const float t = std::min(5 * time().deltaTime, 1.0f);
    tw::Transform& tr = transform();
    // At 0.02 s per frame t is 0.1, a tenth of the remaining way.
    tr.setPosition(tw::lerp(tr.position(), pose->transform().position(), t));
    tr.setRotation(tw::Quat::slerp(tr.rotation(), pose->transform().rotation(), t));
}
