#include "controls/ControlMode.h"

#include "controls/AccelerometerMovement.h"
#include "controls/JoystickMobile.h"
#include "controls/SteeringWheel.h"
#include "platform/FieldReader.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "shell/GameEnums.h"

void ControlMode::fields(tw::FieldReader& f) {
    f.field("arrows", arrows);
    f.field("tilt", tilt);
    f.field("wheel", wheel);
    f.field("tiltReader", tiltReader);
    f.field("joystick", joystick);
}

bool ControlMode::steersByTilt() {
    const ControlMode* m = instance.get();
    return m && m->mode_ == Tilt && m->isActiveAndEnabled();
}

void ControlMode::onCreated() {
    instance = this;
    // At creation, so a tutorial created after the HUD still hides what it teaches later.
    const int stored = prefs().getInt(GameEnums::Control);
    mode_ = stored == Tilt || stored == Wheel ? static_cast<Mode>(stored) : Arrows;
    const std::vector<tw::GameObject*>* lists[] = {&arrows, &tilt, &wheel};
    // Hide every listed control first, so one listed in two modes ends up shown.
    for (const auto* list : lists)
        for (tw::GameObject* g : *list)
            if (g) g->setActive(false);
    for (tw::GameObject* g : *lists[mode_])
        if (g) g->setActive(true);
}

void ControlMode::onUpdate() {
    if (mode_ != Tilt || !tiltReader) return;
    // The filter runs every frame; a finger on the stick wins over it, and once it lets go
    // the tilt steers again. The stick's offset is positive to the left.
    const float tilted = tiltReader->GetAccelerometerInput();
    const bool stickHeld = joystick && joystick->isActiveAndEnabled() && JoystickMobile::delta.x != 0;
    const float v = stickHeld ? -JoystickMobile::delta.x : tilted;
    if (SteeringWheel* w = SteeringWheel::current()) w->hold(v * w->maxAngle);
    else input().setAxis("Horizontal", v);
    if (joystick && !stickHeld) joystick->show(tilted);  // keys tilt the device: the knob shows it
}
