/*
 * Turns a bridge leaf each frame while a class-wide flag is set, so StartAnimation called on one
 * leaf starts them all.
 */
#include "scenery/BridgeAnimation.h"

#include "platform/FieldReader.h"

void BridgeAnimation::fields(tw::FieldReader& f) {
    f.field("rotation_factor", rotation_factor);
    f.field("is_negative", is_negative);
}

const tw::MethodTable& BridgeAnimation::methods() const {
    static const tw::MethodTable table{tw::method<&BridgeAnimation::StartAnimation>("StartAnimation")};
    return table;
}

void BridgeAnimation::onUpdate() {
    if (!is_animating) return;
    const float a = rotation_factor * time().deltaTime;
    // With a factor of 10 and a 0.1 s frame, the leaf turns by -1 degree, or +1 when is_negative
    // is set.
    transform().rotate({0, 0, is_negative ? a : -a});
}
