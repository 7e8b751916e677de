#pragma once
// Set piece: four platforms rise into a staircase one after another when the front wheel
// (tag "Frontwheel") enters the trigger; each keeps its z.
// Scene data: {"type": "Animation5", "platform2": "@P2", "platform3": "@P3", "platform4": "@P4", "platform5": "@P5"}
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Animation5 : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "Animation5"; }
    void fields(tw::FieldReader& f) override;
    void onTriggerEnter(tw::BoxCollider& other) override;

    tw::Ref<tw::GameObject> platform2, platform3, platform4, platform5;
};
