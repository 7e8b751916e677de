/*
 * Adds a small local turn each frame, scaled by frame time so the rate does not depend on frame
 * rate: a speed of 30 over 0.02 s gives 0.6 degrees.
 */
#include "scenery/AutoRotate.h"

#include "platform/FieldReader.h"

void AutoRotate::fields(tw::FieldReader& f) {
    f.field("x_speed", x_speed);
    f.field("y_speed", y_speed);
    f.field("z_speed", z_speed);
}

const tw::MethodTable& AutoRotate::methods() const {
    static const tw::MethodTable table{tw::method<&AutoRotate::ResetPosition>("ResetPosition")};
    return table;
}

void AutoRotate::onStart() { current_rotation = transform().localRotation(); }

void AutoRotate::onUpdate() {
    const float dt = time().deltaTime;
    transform().rotateLocal(turn_({x_speed * dt, y_speed * dt, z_speed * dt}));
}

// Only the rotation is restored; the spin continues from there on the next update.
void AutoRotate::ResetPosition() { transform().setLocalRotation(current_rotation); }
