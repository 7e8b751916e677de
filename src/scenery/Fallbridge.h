#pragma once
// A bridge piece held by its rigid body's constraints until the tipped object "Fallobj" hits
// it: then it and `Fallingobject` lose every constraint and fall under physics.
// Scene data: {"type": "Fallbridge", "Fallingobject": "@Deck2"} (both carry a Rigidbody
// with "freezePosition"/"freezeRotation" set)
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Fallbridge : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "Fallbridge"; }
    void fields(tw::FieldReader& f) override;
    void onCollisionEnter(const tw::Collision& c) override;

    tw::Ref<tw::GameObject> Fallingobject;
};
