#pragma once
// Applies the control commands queued in the input (keys and pads, the input script, the
// demo captain) to the ship's controls, the same way for all of them: the lever through its
// handler as a hand would move it, the wheel held or let go, else the "Horizontal" axis when
// the scene has no wheel; presses click the HUD's own buttons, so they do what a finger on
// them would. It lives on the surviving GameManager, so every scene has it.
#include "platform/Behaviour.h"
#include "platform/Input.h"

class ControlApplier : public tw::Behaviour {
public:
    /// Any lever position below the middle is full astern and any above it a forward
    /// throttle, so a lever let go this close to the middle clicks into it, as a detent does.
    static constexpr float kMiddleDetent = 0.04f;

    std::string_view typeName() const override { return "ControlApplier"; }
    void onEnabled() override;
    void onDisabled() override;

    static void apply(tw::World& w, const tw::ControlCommand& c);
};
