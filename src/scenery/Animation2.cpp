/*
 * When a front wheel enters the trigger, both configured curve pieces start moving at once to
 * fixed positions and take 2 seconds, one easing out and the other at constant speed.
 */
#include "scenery/Animation2.h"

#include "platform/BoxCollider.h"
#include "platform/FieldReader.h"
#include "scenery/SceneryTweens.h"

void Animation2::fields(tw::FieldReader& f) {
    f.field("curveleft2", curveleft2);
    f.field("curverot", curverot);
}

void Animation2::onTriggerEnter(tw::BoxCollider& other) {
    if (!scenery::isFrontwheelTag(other.gameObject())) return;
    scenery::moveTo(*this, curveleft2, {67.234f, 61.29729f, -4.735123f}, 2, 0, tw::Ease::easeOutExpo);
    scenery::moveTo(*this, curverot, {90.61884f, 51.54366f, 43.32632f}, 2, 0, tw::Ease::linear);
}
