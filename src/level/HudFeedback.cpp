/*
 * Turns the level's run state into feedback on the screen once per frame. onUpdate reads the ship,
 * the hull and the fuel through IngameUiManager and does nothing while no such HUD is registered.
 * A drop of the hull sets flash_ to 1, and that one fading value drives both the bar's colour and
 * the offset that shake() returns. onStart has to run before the first update, because the bar's
 * resting colour is taken there.
 */
#include "level/HudFeedback.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "level/IngameUiManager.h"
#include "platform/FieldReader.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Rigidbody.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace {
constexpr tw::Color kFlash{1, 0.08f, 0.05f, 1};

tw::Color mix(tw::Color a, tw::Color b, float t) {
    return {tw::lerp(a.r, b.r, t), tw::lerp(a.g, b.g, t), tw::lerp(a.b, b.b, t), tw::lerp(a.a, b.a, t)};
}
}  // namespace

void HudFeedback::fields(tw::FieldReader& f) {
    f.field("speedText", speedText);
    f.field("hullBar", hullBar);
    f.field("lowFuelWarning", lowFuelWarning);
    f.field("lowFuel", lowFuel);
    f.field("flashSeconds", flashSeconds);
    f.field("shakeMetres", shakeMetres);
}

void HudFeedback::onCreated() { instance = this; }

void HudFeedback::onStart() {
    if (hullBar) hullColour_ = hullBar->color;
    if (lowFuelWarning) lowFuelWarning->setActive(false);
}

void HudFeedback::onUpdate() {
    IngameUiManager* hud = IngameUiManager::instance.get();
    if (!hud) return;
    const float dt = world().time().deltaTime;
    clock_ += dt;

    if (speedText) {
        float speed = 0;
        if (tw::GameObject* ship = hud->playerObj.get())
            if (auto* body = ship->getComponent<tw::Rigidbody>()) {
                const tw::Vec3 v = body->velocity();
                speed = std::sqrt(v.x * v.x + v.z * v.z);  // over the sea, not the swell
            }
        // What "%.0f kn" prints: the nearest whole number, halves to even, as nearbyint rounds;
        // written out again only when that number changes.
        const double knots = speed * kKnotsPerMetreSecond;
        // Below 1e9 the number fits even a 32-bit long; larger values, infinity and NaN fail this
        // test and are printed directly. A speed of 10 m/s is 19.44 knots and shows "19 kn".
        if (knots >= 0 && knots < 1e9) {
            const long whole = static_cast<long>(std::nearbyint(knots));
            if (whole != shownKnots_) {
                char buf[32];
                // The four bytes kept back hold " kn" and its terminating zero.
                const auto r = std::to_chars(buf, buf + sizeof buf - 4, whole);
                std::memcpy(r.ptr, " kn", 4);
                speedLine_ = buf;
                shownKnots_ = whole;
            }
            speedText->text = speedLine_;
        } else {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.0f kn", knots);
            speedText->text = buf;
        }
    }

    // A hit is any drop of the hull between two frames.
    const float hull = hud->hullLevel();
    // lastHull_ starts at -1, so the first frame only records the hull. A new hit during a flash
    // starts it again from 1.
    if (lastHull_ >= 0 && hull < lastHull_ - IngameUiManager::kHullEpsilon) flash_ = 1;
    lastHull_ = hull;
    // The floor of 0.01 keeps a zero flashSeconds from dividing by zero.
    if (flash_ > 0) flash_ = std::max(0.0f, flash_ - dt / std::max(0.01f, flashSeconds));
    // The cosine moves the weight between 0.3 and 1 while the flash lasts; weight 0 then gives
    // back the resting colour exactly.
    if (hullBar) hullBar->color = mix(hullColour_, kFlash, flash_ > 0 ? 0.65f + 0.35f * std::cos(clock_ * 30) : 0);

    const float fuel = hud->fuelLevel();
    lowShown_ = !hud->isGameOver && fuel > 0 && fuel < lowFuel;
    if (lowFuelWarning) {
        lowFuelWarning->setActive(lowShown_);
        // Blinks twice a second, never fully away.
        const float a = 0.55f + 0.45f * std::cos(clock_ * 2 * tw::kPi * 2);
        if (auto* t = lowFuelWarning->getComponent<tw::Text>()) t->color.a = a;
    }
}

tw::Vec3 HudFeedback::shake() const {
    if (flash_ <= 0) return {};
    // Squaring makes the shake die away faster than the flash: at flash_ 0.5 the 0.4 m is down to
    // 0.1 m.
    const float k = shakeMetres * flash_ * flash_;
    return {k * std::sin(clock_ * 71), k * std::sin(clock_ * 53 + 1.3f), 0};
}
