#pragma once
// Set piece: when the front wheel (tag "Frontwheel") enters the trigger, the first plank
// turns up; a second later its platforms slide in and the second plank turns and its
// platforms slide in (timed calls on itself).
// Scene data: {"type": "Animation6", "rotateplanks": "@R1", "platform1_1": "@A", "platform1_2": "@B",
//              "rotateplanks2": "@R2", "platform2_1": "@C", "platform2_2": "@D"}
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Animation6 : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "Animation6"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onTriggerEnter(tw::BoxCollider& other) override;

    void RotatePlanks();
    void RotatePlanks2Rotate();
    void RotatePlanks2Move();

    tw::Ref<tw::GameObject> rotateplanks, platform1_1, platform1_2, rotateplanks2, platform2_1, platform2_2;
};
