#pragma once
// A wake-up volume: the player's ship passing through it starts the ship named "AIShip".
#include "platform/Behaviour.h"

class AiTrigger : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "AiTrigger"; }
    void onTriggerEnter(tw::BoxCollider& other) override;
};
