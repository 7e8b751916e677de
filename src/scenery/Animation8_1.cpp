/*
 * Looks up three objects at start and hides two of them; a front wheel entering the trigger then
 * reverses the visibility of all three. Each object is optional, and a missing one is skipped.
 */
#include "scenery/Animation8_1.h"

#include "platform/BoxCollider.h"
#include "scenery/SceneryTweens.h"

void Animation8_1::onStart() {
    circleround = find("circleround");
    pinkcurve = find("PinkCurve1_2");
    circleround2 = find("circleround2");
    if (pinkcurve) pinkcurve->setActive(false);
    if (circleround2) circleround2->setActive(false);
}

void Animation8_1::onTriggerEnter(tw::BoxCollider& other) {
    if (!scenery::isFrontwheelTag(other.gameObject())) return;
    if (circleround) circleround->setActive(false);
    if (circleround2) circleround2->setActive(true);
    if (pinkcurve) pinkcurve->setActive(true);
}
