/*
 * Each frame turns the gear about local z by the fixed rate: -1 degree for a 0.05 s frame.
 */
#include "scenery/GearRotate.h"

#include "platform/FieldReader.h"

void GearRotate::fields(tw::FieldReader& f) { f.field("rotSpeed", rotSpeed); }

void GearRotate::onUpdate() { transform().rotateLocal(turn_({0, 0, kRate * time().deltaTime})); }
