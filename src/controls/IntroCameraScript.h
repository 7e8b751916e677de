#pragma once
// Ends a level's opening camera shot: the screen blinks to black and, while it is black,
// the opening camera hands over to the next one (or just switches itself off).
#include <array>

#include "platform/Behaviour.h"

class IntroCameraScript : public tw::Behaviour {
public:
    /// [0] the camera switched off, [1] the one switched on (only for the object "IntroCam").
    std::array<tw::Ref<tw::GameObject>, 2> camObj{};

    /// Seconds from the blink's start until the screen is black.
    static constexpr float kSwapDelay = 3;

    std::string_view typeName() const override { return "IntroCameraScript"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;

    /// Called by the opening shot's animation: starts the blink and the timed swap.
    void showEyesBlink();

    /// Ends the shot at once, without the blink: the same swap as switchCam.
    void cutToPlay();

private:
    tw::Routine switchCam();
};
