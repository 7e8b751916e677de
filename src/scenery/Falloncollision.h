#pragma once
// Tips `Fallobj` over and turns `Gear` when the front wheel hits this collider: Fallobj to
// `Value` degrees about the world axis `Axis` (easeOutBounce), Gear to −90 about y
// (easeOutExpo), both over `timetofinish` seconds. Every hit starts them again.
// Scene data: {"type": "Falloncollision", "Fallobj": "@Fallobj", "Gear": "@Gear",
//              "Axis": "z", "Value": 90, "timetofinish": 2}
#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Falloncollision : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "Falloncollision"; }
    void fields(tw::FieldReader& f) override;
    void onCollisionEnter(const tw::Collision& c) override;

    tw::Ref<tw::GameObject> Fallobj;
    tw::Ref<tw::GameObject> Gear;
    std::string Axis;
    float Value = 0;
    float timetofinish = 2;
};
