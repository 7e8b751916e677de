#pragma once
// The tutorial's speed-boat check zone: when the object named "SpeedBoat" enters it, the
// throttle lever appears, and 2 s later the rest of the HUD is revealed over the backdrop.
// Scene data: a trigger BoxCollider and {"type": "CheckCollision"} (no fields).
#include "platform/Behaviour.h"

class CheckCollision : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "CheckCollision"; }
    const tw::MethodTable& methods() const override;
    void onTriggerEnter(tw::BoxCollider& other) override;

    /// The display reveal, by name 2 s after the speed boat came in.
    void displayUI();
    /// What displayUI does (BoatController::displayUI does the same), only while the tutorial
    /// runs: the backdrop; the star tray, camera button, radar, pause button, pause and damage
    /// hints shown; the horn's image enabled; the notification sound.
    static void revealTutorialUI();
};
