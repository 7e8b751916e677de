/*
 * Carries an object's position and rotation through the same small turn each update.
 */
#include "scenery/sun.h"

#include "platform/FieldReader.h"

void sun::fields(tw::FieldReader& f) { f.field("RotationSpeed", RotationSpeed); }

void sun::onUpdate() {
    const tw::Quat q = tw::Quat::axisAngle({1, 0, 0}, RotationSpeed * time().deltaTime);
    transform().setPosition(q * transform().position());
    // Normalizing keeps rounding error from building up across updates.
    transform().setRotation((q * transform().rotation()).normalized());
}
