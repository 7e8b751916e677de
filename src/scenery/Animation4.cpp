/*
 * A front wheel entering the trigger schedules a 2-second move of the configured block after a
 * 1-second delay, finishing 3 seconds after entry.
 */
#include "scenery/Animation4.h"

#include "platform/BoxCollider.h"
#include "platform/FieldReader.h"
#include "scenery/SceneryTweens.h"

void Animation4::fields(tw::FieldReader& f) { f.field("cubemove", cubemove); }

void Animation4::onTriggerEnter(tw::BoxCollider& other) {
    if (!scenery::isFrontwheelTag(other.gameObject())) return;
    scenery::moveTo(*this, cubemove, {112.2627f, 60.71103f, -4.770049f}, 2, 1, tw::Ease::linear);
}
