/*
 * Hides one named object at start and shows it when a front wheel enters the trigger.
 */
#include "scenery/Animation8.h"

#include "platform/BoxCollider.h"
#include "platform/Log.h"
#include "scenery/SceneryTweens.h"

void Animation8::onStart() {
    // The reference is kept so the trigger needs no second lookup.
    curve2_1 = find("curve2_1");
    if (curve2_1) curve2_1->setActive(false);
}

void Animation8::onTriggerEnter(tw::BoxCollider& other) {
    if (!scenery::isFrontwheelTag(other.gameObject())) return;
    log().debug(gameObject()->name() + ": the curve comes out");
    if (curve2_1) curve2_1->setActive(true);
}
