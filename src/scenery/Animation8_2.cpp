/*
 * Hides the object "ramp" at start and shows it when a front wheel enters the trigger.
 */
#include "scenery/Animation8_2.h"

#include "platform/BoxCollider.h"
#include "scenery/SceneryTweens.h"

void Animation8_2::onStart() {
    ramp = find("ramp");
    if (ramp) ramp->setActive(false);
}

void Animation8_2::onTriggerEnter(tw::BoxCollider& other) {
    if (!scenery::isFrontwheelTag(other.gameObject())) return;
    if (ramp) ramp->setActive(true);
}
