#pragma once
// A tipping group: while `Rotaterparent`'s body is kinematic, a wheel entering the trigger
// turns `Rotateobject` and hands the group to physics; the object "Flashend" arriving
// re-arms it, frees the ring "Circle/circleround" of `Group1` and hides `Group2`.
// Scene data: {"type": "Grouprotater", "Rotateobject": "@Tilt", "Rotaterparent": "@Group",
//              "Axis": "z", "Timetofinish": 1, "Rotvalue": 40, "Group1": "@G1", "Group2": "@G2",
//              "Diablecollidergrp": "@Stopper"}
#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Grouprotater : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "Grouprotater"; }
    void fields(tw::FieldReader& f) override;
    void onStart() override;
    void onTriggerEnter(tw::BoxCollider& other) override;

    tw::Ref<tw::GameObject> Rotateobject, Rotaterparent;
    std::string Axis;
    float Timetofinish = 0;
    float Rotvalue = 0;
    tw::Ref<tw::GameObject> Group1, Group2, Diablecollidergrp;

private:
    tw::Ref<tw::GameObject> childcircle;
};
