#pragma once
// Shows the game's version ("v1.0") in its object's text, so the menu never disagrees with
// --version.
#include "platform/Behaviour.h"

class VersionLabel : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "VersionLabel"; }
    void onCreated() override;
};
