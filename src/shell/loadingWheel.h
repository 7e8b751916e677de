#pragma once
// A loader graphic that spins about its forward axis.
#include "platform/Behaviour.h"

class loadingWheel : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "loadingWheel"; }
    void onUpdate() override { transform().rotate({0, 0, -300 * time().deltaTime}); }
};
