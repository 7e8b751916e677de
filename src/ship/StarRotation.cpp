/*
 * Turns the object by rate times frame time, so y_rot 90 adds 1.8 degrees in a 0.02 s frame.
 */
#include "ship/StarRotation.h"

#include "platform/FieldReader.h"

void StarRotation::fields(tw::FieldReader& f) {
    f.field("x_rot", x_rot);
    f.field("y_rot", y_rot);
    f.field("z_rot", z_rot);
}

void StarRotation::onUpdate() {
    const float dt = time().deltaTime;
    transform().rotateLocal(turn_({x_rot * dt, y_rot * dt, z_rot * dt}));
}
