/*
 * Finds one object at start, leaves it as it is, and deactivates it when a front wheel enters.
 */
#include "scenery/Animation8_3.h"

#include "platform/BoxCollider.h"
#include "scenery/SceneryTweens.h"

void Animation8_3::onStart() { platform3_anim = find("platform3_anim"); }

void Animation8_3::onTriggerEnter(tw::BoxCollider& other) {
    if (!scenery::isFrontwheelTag(other.gameObject())) return;
    if (platform3_anim) platform3_anim->setActive(false);
}
