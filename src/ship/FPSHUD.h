#pragma once
// A frame-rate read-out: the average frames per second of each interval, as "59.94 FPS".
// Scene data: {"type": "FPSHUD", "updateInterval": 0.5, "_fpsText": "@FpsLabel"}
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Text.h"

class FPSHUD : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "FPSHUD"; }
    void fields(tw::FieldReader& f) override;
    void onStart() override;
    void onUpdate() override;

    float updateInterval = 0.5f;
    tw::Ref<tw::Text> _fpsText;

private:
    float accum = 0;
    int frames = 0;
    float timeleft = 0;
};
