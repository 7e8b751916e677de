#pragma once
// The sun's arc: turns its object around the world origin about the world x axis, so its
// position moves on a circle and it keeps facing the same way relative to the centre.
// Scene data: {"type": "sun", "RotationSpeed": 5}
#include "platform/Behaviour.h"

class sun : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "sun"; }
    void fields(tw::FieldReader& f) override;
    void onUpdate() override;

    float RotationSpeed = 0;  ///< degrees per second
};
