/*
 * Each frame turns the object about local y by speed times frame time.
 */
#include "scenery/AutoRotator.h"

#include "platform/FieldReader.h"

void AutoRotator::fields(tw::FieldReader& f) { f.field("speed", speed); }

void AutoRotator::onUpdate() { transform().rotateLocal(turn_({0, speed * time().deltaTime, 0})); }
