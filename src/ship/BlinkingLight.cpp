/*
 * Flashes a light through two timed calls that schedule each other by name, so the names in the
 * method table must match the strings given to invoke.
 */
#include "ship/BlinkingLight.h"

#include "platform/FieldReader.h"
#include "platform/Light.h"

void BlinkingLight::fields(tw::FieldReader& f) { f.field("is_Odd", is_Odd); }

const tw::MethodTable& BlinkingLight::methods() const {
    static const tw::MethodTable table{
        tw::method<&BlinkingLight::BlinkON>("BlinkON"),
        tw::method<&BlinkingLight::BlinkOFF>("BlinkOFF"),
    };
    return table;
}

void BlinkingLight::setLight(bool on) {
    // An object without a Light is skipped, while the timed calls go on.
    if (auto* l = gameObject()->getComponent<tw::Light>()) l->setEnabled(on);
}

void BlinkingLight::onStart() {
    if (!is_Odd) {
        invoke("BlinkON", kOffTime);
    } else {
        setLight(true);
        invoke("BlinkOFF", kOnTime);
    }
}

void BlinkingLight::BlinkON() {
    setLight(true);
    invoke("BlinkOFF", kOnTime);
}

void BlinkingLight::BlinkOFF() {
    setLight(false);
    // This call closes the loop; without it the light would flash once and stay dark.
    invoke("BlinkON", kOffTime);
}
