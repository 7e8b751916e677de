/*
 * A front wheel entering the trigger starts a one-second move of the configured curve piece to a
 * fixed position, without delay.
 */
#include "scenery/Animation2_3.h"

#include "platform/BoxCollider.h"
#include "platform/FieldReader.h"
#include "scenery/SceneryTweens.h"

void Animation2_3::fields(tw::FieldReader& f) { f.field("curveanim", curveanim); }

void Animation2_3::onTriggerEnter(tw::BoxCollider& other) {
    if (!scenery::isFrontwheelTag(other.gameObject())) return;
    scenery::moveTo(*this, curveanim, {9.047461f, 85.91605f, -4.786154f}, 1, 0, tw::Ease::easeOutExpo);
}
