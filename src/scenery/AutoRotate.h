#pragma once
// Spins its object at constant rates about its local axes (degrees per second); the rotation
// it had before its first frame can be restored.
// Scene data: {"type": "AutoRotate", "x_speed": 0, "y_speed": 30, "z_speed": 0}
#include "platform/Behaviour.h"

class AutoRotate : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "AutoRotate"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onStart() override;
    void onUpdate() override;

    /// Back to the rotation stored before the first frame.
    void ResetPosition();

    int x_speed = 0, y_speed = 0, z_speed = 0;

private:
    tw::Quat current_rotation;
    tw::EulerMemo turn_;  // the same step every frame at a steady frame time
};
