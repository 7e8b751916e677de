#pragma once
// Lets scene animations trigger two effects as animation events.
#include "platform/Behaviour.h"

class PlaySound : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "PlaySound"; }
    const tw::MethodTable& methods() const override;
    void playSwishSound();
    void playChungSound();
};
