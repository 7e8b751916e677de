#pragma once
// Set piece: the object "curve2_1" is hidden from the start and shown when the front wheel
// (tag "Frontwheel") enters the trigger. Scene data: {"type": "Animation8"}
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Animation8 : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "Animation8"; }
    void onStart() override;
    void onTriggerEnter(tw::BoxCollider& other) override;

    tw::Ref<tw::GameObject> curve2_1;
};
