/*
 * Starts a position tween on Moveobj when a wheel enters, replacing one world coordinate and
 * keeping the other two as they are at that moment.
 */
#include "scenery/Moveto.h"

#include "platform/BoxCollider.h"
#include "platform/FieldReader.h"
#include "platform/Log.h"
#include "scenery/SceneryData.h"
#include "scenery/SceneryTweens.h"

void Moveto::fields(tw::FieldReader& f) {
    f.field("Moveobj", Moveobj);
    f.field("Moveaxis", Moveaxis);
    f.field("Timetofinish", Timetofinish);
    f.field("Movevalue", Movevalue);
}

void Moveto::onTriggerEnter(tw::BoxCollider& other) {
    if (!scenery::isWheelName(other.gameObject())) return;
    log().debug(gameObject()->name() + ": moves its object");
    const int axis = scenery::axisIndex(Moveaxis);
    // Any axis text other than x, y or z gives -1, and then nothing moves.
    if (!Moveobj || axis < 0) return;
    scenery::moveTo(*this, Moveobj, scenery::withAxis(Moveobj->transform().position(), axis, Movevalue), Timetofinish, 0,
                    tw::Ease::easeInExpo);
}
