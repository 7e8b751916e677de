#pragma once
// A popup stating the level's target; it closes itself with a springy shrink 4 s after the
// scene has started one of its two routines.
#include "platform/Behaviour.h"

class TargetScript : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "TargetScript"; }
    const tw::MethodTable& methods() const override;

    /// Popup sound now, then the closing after 4 s.
    tw::Routine showTarget();
    /// The closing after 4 s, without the popup sound.
    tw::Routine showTargetText();
    /// End of the closing tween; the popup stays active at scale zero.
    void disableTargetPopUp() {}

private:
    void closePopUp();
};
