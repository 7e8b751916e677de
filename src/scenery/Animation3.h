#pragma once
// Set piece: when the front wheel (tag "Frontwheel") enters the trigger, the active objects
// named "curveRight2" and "curveRot" (looked up then) slide, and curveRot turns, into place.
// Scene data: {"type": "Animation3"}
#include "platform/Behaviour.h"

class Animation3 : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "Animation3"; }
    void onTriggerEnter(tw::BoxCollider& other) override;
};
