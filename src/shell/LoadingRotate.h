#pragma once
// A UI loader that spins about its local z axis.
#include "platform/Behaviour.h"

class LoadingRotate : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "LoadingRotate"; }
    void onUpdate() override { transform().rotate({0, 0, -100 * time().deltaTime}); }
};
