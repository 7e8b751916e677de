#pragma once
// Swings its object back and forth on one axis (to −Rotatevalue, +Rotatevalue, ...) or,
// with `ismoveto`, slides it between `movefrom` and `moveto`, for as long as it is active;
// every step is an easeInOutQuad tween whose completion starts the next.
// Scene data: {"type": "RopeJarAnimScript", "axis": "z", "Rotatevalue": 80, "time": 1,
//              "moveaxis": "y", "ismoveto": false, "movefrom": 0, "moveto": 3, "movetime": 1}
#include <string>

#include "platform/Behaviour.h"

class RopeJarAnimScript : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "RopeJarAnimScript"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onStart() override;
    void onEnabled() override;
    void onDisabled() override;

    void onComp1();
    void onComp2();
    void onComp3();
    void onComp4();

    std::string axis;
    float Rotatevalue = 80;
    float time = 1;  ///< seconds per swing step
    std::string moveaxis;
    bool ismoveto = false;
    float movefrom = 0;
    float moveto = 0;
    float movetime = 0;

private:
    void begin();
    void swingTo(float angle, const char* then);
    void slideTo(float value, const char* then);
};
