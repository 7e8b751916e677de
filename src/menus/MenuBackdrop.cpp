#include "menus/MenuBackdrop.h"

#include <cmath>

#include "platform/FieldReader.h"
#include "platform/GameObject.h"
#include "platform/World.h"

void MenuBackdrop::fields(tw::FieldReader& f) {
    f.field("ship", ship);
    f.field("crest", crest);
    f.field("gulls", gulls);
    f.field("swellMetres", swellMetres);
    f.field("rollDegrees", rollDegrees);
    f.field("gullSpeed", gullSpeed);
}

void MenuBackdrop::onStart() {
    if (ship) shipHome_ = ship->transform().localPosition();
    if (crest) crestHome_ = crest->transform().localPosition();
    if (gulls) gullsHome_ = gulls->transform().localPosition();
}

void MenuBackdrop::onUpdate() {
    // Real time: the picture keeps moving whatever the game's clock does.
    const float t = static_cast<float>(world().time().unscaledTime);
    const float swell = std::sin(t * 1.1f);
    if (ship) {
        ship->transform().setLocalPosition(shipHome_ + tw::Vec3{40 * std::sin(t * 0.25f), swellMetres * swell, 0});
        ship->transform().setLocalEulerAngles({0, 0, rollDegrees * std::sin(t * 0.9f)});
    }
    if (crest) crest->transform().setLocalPosition(crestHome_ + tw::Vec3{0, 0.4f * swellMetres * std::sin(t * 1.1f + 0.6f), 0});
    if (gulls) {
        // Across the sky and round again, from well off one side to well off the other.
        constexpr float kSpan = 3000;
        const float x = std::fmod(t * gullSpeed, kSpan) - kSpan / 2;
        gulls->transform().setLocalPosition(gullsHome_ + tw::Vec3{x, 20 * std::sin(t * 0.7f), 0});
    }
}
