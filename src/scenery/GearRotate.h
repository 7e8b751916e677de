#pragma once
// A gear turning at a fixed 20 degrees per second backwards about its local z axis.
// `rotSpeed` is kept for the scenes that set it; the motion does not read it.
// Scene data: {"type": "GearRotate", "rotSpeed": 10}
#include "platform/Behaviour.h"

class GearRotate : public tw::Behaviour {
public:
    static constexpr float kRate = -20;  ///< degrees per second

    std::string_view typeName() const override { return "GearRotate"; }
    void fields(tw::FieldReader& f) override;
    void onUpdate() override;

    float rotSpeed = 10;

private:
    tw::EulerMemo turn_;  // the same step every frame at a steady frame time
};
