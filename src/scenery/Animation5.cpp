/*
 * A front wheel entering the trigger queues four platform moves at once; their growing delays, not
 * any later call, make them start one after another.
 */
#include "scenery/Animation5.h"

#include "platform/BoxCollider.h"
#include "platform/FieldReader.h"
#include "scenery/SceneryTweens.h"

void Animation5::fields(tw::FieldReader& f) {
    f.field("platform2", platform2);
    f.field("platform3", platform3);
    f.field("platform4", platform4);
    f.field("platform5", platform5);
}

namespace {
// x and y only: z stays where the platform is.
void moveXY(const tw::Behaviour& by, tw::GameObject* p, float x, float y, float duration, float delay) {
    // Needed here because the z below is read from the object, at trigger time rather than when
    // the delay ends.
    if (!p) return;
    scenery::moveTo(by, p, {x, y, p->transform().position().z}, duration, delay, tw::Ease::easeOutExpo);
}
}  // namespace

void Animation5::onTriggerEnter(tw::BoxCollider& other) {
    if (!scenery::isFrontwheelTag(other.gameObject())) return;
    moveXY(*this, platform2, 140, 52.40697f, 1, 0.5f);
    moveXY(*this, platform3, 146, 52.13207f, 2, 1.2f);
    moveXY(*this, platform4, 152, 51.85661f, 2, 1.5f);
    // Starts last and ends last, 2 + 2 = 4 seconds after entry.
    moveXY(*this, platform5, 158, 51.57875f, 2, 2);
}
