#pragma once
// Set piece: a curve piece slides into place when the front wheel (tag "Frontwheel")
// enters the trigger. Scene data: {"type": "Animation2_3", "curveanim": "@Curve"}
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Animation2_3 : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "Animation2_3"; }
    void fields(tw::FieldReader& f) override;
    void onTriggerEnter(tw::BoxCollider& other) override;

    tw::Ref<tw::GameObject> curveanim;
};
