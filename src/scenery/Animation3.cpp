/*
 * A front wheel entering the trigger starts three undelayed tweens on two objects looked up by
 * name.
 */
#include "scenery/Animation3.h"

#include "platform/BoxCollider.h"
#include "scenery/SceneryTweens.h"

void Animation3::onTriggerEnter(tw::BoxCollider& other) {
    if (!scenery::isFrontwheelTag(other.gameObject())) return;
    scenery::moveTo(*this, find("curveRight2"), {69.98221f, 115.0199f, -5.111698f}, 1, 0, tw::Ease::linear);
    // One lookup serves both half-second tweens, so the same object moves and turns together.
    tw::GameObject* rot = find("curveRot");
    scenery::moveTo(*this, rot, {91.03265f, 47.7346f, -4.831588f}, 0.5f, 0, tw::Ease::linear);
    scenery::rotateTo(*this, rot, {300, 270, 90}, 0.5f, 0, tw::Ease::easeOutExpo);
}
