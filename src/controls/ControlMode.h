#pragma once
// The stored control mode ("Control": 0 arrows, 1 tilt, 2 steering wheel) brought into the
// level. The scene lists the on-screen controls each mode shows; those listed for the other
// modes are hidden. In the tilt mode the tilt reader steers, or the on-screen stick while a
// finger holds it away from rest, through the steering control the ship always reads (the
// wheel, else the "Horizontal" axis), so the ship's two inputs stay what they are.
// Scene data: {"type": "ControlMode", "arrows": ["@Wheel"], "tilt": ["@TiltControls"],
//              "wheel": ["@Wheel"], "tiltReader": "@TiltControls", "joystick": "@Knob"}
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class AccelerometerMovement;
class JoystickMobile;

class ControlMode : public tw::Behaviour {
public:
    enum Mode : int { Arrows = 0, Tilt = 1, Wheel = 2 };

    // --- set-up (scene) -------------------------------------------------------------
    std::vector<tw::GameObject*> arrows, tilt, wheel;  ///< shown in that mode, hidden in the others
    AccelerometerMovement* tiltReader = nullptr;       ///< steers in the tilt mode
    JoystickMobile* joystick = nullptr;                ///< steers instead while held off rest

    // --- class-wide -------------------------------------------------------------------
    /// The running level's, set when its object is created.
    static inline tw::Ref<ControlMode> instance;
    /// The running level steers by the device's tilt: steering commands tilt the device.
    static bool steersByTilt();

    std::string_view typeName() const override { return "ControlMode"; }
    void fields(tw::FieldReader& f) override;
    void onCreated() override;
    void onUpdate() override;

    /// The mode in force: the stored one, or arrows for a value outside the table.
    Mode mode() const { return mode_; }

private:
    Mode mode_ = Arrows;
};
