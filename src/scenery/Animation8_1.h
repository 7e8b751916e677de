#pragma once
// Set piece: swaps the ring "circleround" for "circleround2" and shows "PinkCurve1_2" when
// the front wheel (tag "Frontwheel") enters the trigger; the two shown are hidden from the
// start. Scene data: {"type": "Animation8_1"}
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Animation8_1 : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "Animation8_1"; }
    void onStart() override;
    void onTriggerEnter(tw::BoxCollider& other) override;

    tw::Ref<tw::GameObject> pinkcurve, circleround, circleround2;
};
