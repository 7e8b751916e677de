#include "controls/mainCam.h"

#include <cmath>

#include "platform/FieldReader.h"
#include "platform/Material.h"

void mainCam::fields(tw::FieldReader& f) {
    f.field("_sky", _sky);
    f.field("xFactor", xFactor);
    f.field("isNight", isNight);
}

void mainCam::onStart() {
    if (!isNight && _sky) _sky->setColor("_Tint", tw::Color{1, 1, 1, 1});
}

void mainCam::onUpdate() {
    // The rotation's x as it is with no heading: a heading shares the pitch's sin(pitch / 2)
    // between x and z, so x alone shrank to nothing facing the other way, and the sky, the sea
    // and all they light went black whenever the ship turned round.
    const tw::Quat r = transform().rotation();
    const float q = std::sqrt(r.x * r.x + r.z * r.z);
    if (isNight) xFactor = 0;
    else if (q != 0 && q < 0.5f) xFactor = 2 * q;
    else if (q > 0.5f && q < 1) xFactor = 2 * (1 - q);
    // |q| of exactly 0, 0.5 or 1 keeps the last factor.
    const float pitch = r.eulerX();
    isNight = pitch > 270 && pitch < 360;
    if (_sky) _sky->setColor("_Tint", tw::Color{xFactor, xFactor, xFactor, 1});
}
