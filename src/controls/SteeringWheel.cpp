#include "controls/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/FieldReader.h"
#include "platform/Input.h"
#include "platform/UiLayout.h"
#include "platform/World.h"

namespace {
// Closer to the hub than this, the pointer's bearing is too jumpy to turn the wheel by.
constexpr float kDeadRadius = 4;
}  // namespace

float SteeringWheel::steering(const tw::Input& in) {
    if (SteeringWheel* w = current()) return w->normalized();
    return in.getAxis("Horizontal");
}

void SteeringWheel::fields(tw::FieldReader& f) {
    f.field("maxAngle", maxAngle);
    f.field("returnSpeed", returnSpeed);
}

void SteeringWheel::onCreated() { instance = this; }

float SteeringWheel::normalized() const {
    if (!(maxAngle > 0)) return 0;
    return std::clamp(angle_ / maxAngle, -1.0f, 1.0f);
}

void SteeringWheel::setAngle(float degrees) {
    const float m = maxAngle > 0 ? maxAngle : 0;
    angle_ = std::clamp(degrees, -m, m);
    // Clockwise on screen for a right turn.
    transform().setLocalEulerAngles({0, 0, -angle_});
}

void SteeringWheel::hold(float degrees) {
    held_ = true;
    tracking_ = false;
    setAngle(degrees);
}

void SteeringWheel::release() {
    held_ = false;
    tracking_ = false;
}

bool SteeringWheel::pointerAngle(tw::Vec2 p, float& degrees) const {
    // On a canvas the hub is where the layout draws the wheel, in the same screen pixels as
    // the pointer; the canvas offset only matches them at the reference resolution.
    tw::Vec3 c = transform().position();
    if (auto r = tw::UiLayout::screenRect(gameObject(), world().input().screenSize()))
        c = {r->x + r->width * 0.5f, r->y + r->height * 0.5f, 0};
    tw::Vec2 d{p.x - c.x, p.y - c.y};
    if (d.length() < kDeadRadius) return false;
    degrees = std::atan2(d.y, d.x) * tw::kRad2Deg;
    return true;
}

void SteeringWheel::onPointerDown(const tw::PointerEvent& e) {
    held_ = true;
    tracking_ = pointerAngle(e.position, lastPointerDeg_);
}

void SteeringWheel::onPointerDrag(const tw::PointerEvent& e) {
    held_ = true;
    float deg;
    if (!pointerAngle(e.position, deg)) return;
    if (tracking_) {
        // The shorter way round, so crossing the ±180° bearing does not flip the wheel.
        float turn = std::remainder(lastPointerDeg_ - deg, 360.0f);
        setAngle(angle_ + turn);
    }
    lastPointerDeg_ = deg;
    tracking_ = true;
}

void SteeringWheel::onPointerUp(const tw::PointerEvent&) { release(); }

void SteeringWheel::onUpdate() {
    if (held_ || angle_ == 0) return;
    // Real time: the wheel in the player's hand springs back even in slow motion or paused.
    float step = returnSpeed * time().unscaledDeltaTime;
    if (!(step > 0) || std::fabs(angle_) <= step) setAngle(0);
    else setAngle(angle_ - std::copysign(step, angle_));
}
