#pragma once
// Turns its object about its local y axis while enabled (the crashing plane's spin).
// Scene data: {"type": "AutoRotator", "speed": 10}
#include "platform/Behaviour.h"

class AutoRotator : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "AutoRotator"; }
    void fields(tw::FieldReader& f) override;
    void onUpdate() override;

    int speed = 10;  ///< degrees per second

private:
    tw::EulerMemo turn_;  // the same step every frame at a steady frame time
};
