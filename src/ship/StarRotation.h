#pragma once
// Stars and pickups spin about their local axes (degrees per second).
// Scene data: {"type": "StarRotation", "x_rot": 0, "y_rot": 90, "z_rot": 0}
#include "platform/Behaviour.h"

class StarRotation : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "StarRotation"; }
    void fields(tw::FieldReader& f) override;
    void onUpdate() override;

    int x_rot = 0, y_rot = 0, z_rot = 0;

private:
    tw::EulerMemo turn_;  // the same step every frame at a steady frame time
};
