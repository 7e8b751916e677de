#pragma once
// Set piece: a block slides into place a second after the front wheel (tag "Frontwheel")
// enters the trigger. Scene data: {"type": "Animation4", "cubemove": "@Block"}
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Animation4 : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "Animation4"; }
    void fields(tw::FieldReader& f) override;
    void onTriggerEnter(tw::BoxCollider& other) override;

    tw::Ref<tw::GameObject> cubemove;
};
