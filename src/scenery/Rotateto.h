#pragma once
// Turns `Objecttorotate` to `Rotatevalue` degrees on one (world) axis when the object named
// "front wheel" enters the trigger, or, with `Iscollision`, hits this collider.
// Scene data: {"type": "Rotateto", "Objecttorotate": "@Gate", "Rotatevalue": 90,
//              "Rotateaxis": "z", "Iscollision": false, "Timetofall": 0.5, "Easetyping": "easeInOutQuad"}
#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Rotateto : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "Rotateto"; }
    void fields(tw::FieldReader& f) override;
    void onTriggerEnter(tw::BoxCollider& other) override;
    void onCollisionEnter(const tw::Collision& c) override;

    tw::Ref<tw::GameObject> Objecttorotate;
    float Rotatevalue = 0;
    std::string Rotateaxis;
    bool Iscollision = false;
    float Timetofall = 0.5f;
    std::string Easetyping = "easeInOutQuad";

private:
    void startRotation();
};
