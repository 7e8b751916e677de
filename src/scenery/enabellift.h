#pragma once
// The lift switch: holds the Loopmove of `Liftbase` off from the start and switches it on
// whenever a wheel ("front wheel", "rear wheel") enters this trigger; never off again.
// Scene data: {"type": "enabellift", "Liftbase": "@Lift"}
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class enabellift : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "enabellift"; }
    void fields(tw::FieldReader& f) override;
    void onStart() override;
    void onTriggerEnter(tw::BoxCollider& other) override;

    tw::Ref<tw::GameObject> Liftbase;

private:
    bool isactivate = false;  // kept from the scenes; nothing reads it
};
