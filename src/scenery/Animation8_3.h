#pragma once
// Set piece: the object "platform3_anim" disappears when the front wheel (tag "Frontwheel")
// enters the trigger. Scene data: {"type": "Animation8_3"}
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Animation8_3 : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "Animation8_3"; }
    void onStart() override;
    void onTriggerEnter(tw::BoxCollider& other) override;

    tw::Ref<tw::GameObject> platform3_anim;
};
