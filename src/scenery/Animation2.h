#pragma once
// Set piece: when the front wheel (tag "Frontwheel") enters the trigger, two curve pieces
// slide into place. Scene data: {"type": "Animation2", "curveleft2": "@A", "curverot": "@B"}
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Animation2 : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "Animation2"; }
    void fields(tw::FieldReader& f) override;
    void onTriggerEnter(tw::BoxCollider& other) override;

    tw::Ref<tw::GameObject> curveleft2, curverot;
};
