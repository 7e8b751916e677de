#pragma once
// A warning light that flashes for 0.1 s once every 5.1 s; lights with `is_Odd` flash
// first, the others 5 s later. Needs a Light on its object.
// Scene data: {"type": "BlinkingLight", "is_Odd": true}
#include "platform/Behaviour.h"

class BlinkingLight : public tw::Behaviour {
public:
    static constexpr float kOnTime = 0.1f;
    static constexpr float kOffTime = 5;

    std::string_view typeName() const override { return "BlinkingLight"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onStart() override;

    void BlinkON();
    void BlinkOFF();

    bool is_Odd = false;

private:
    void setLight(bool on);
};
