#pragma once
// The part of the level's HUD that the cameras use: the view the player has chosen, the HUD
// parts the cabin view hides, and the fade the opening shot blinks with. The HUD
// (IngameUiManager, in the level above the cameras) derives from this and registers itself
// when it starts, so the cameras read it here without including the level.
#include <vector>

#include "platform/Behaviour.h"

class CameraHud : public tw::Behaviour {
public:
    /// The running level's HUD, registered when it starts.
    static inline tw::Ref<CameraHud> current;

    int camCount = 0;                         ///< camera view 0 behind, 1 cabin, 2 side, 3 top
    std::vector<tw::GameObject*> UI_To_Hide;  ///< hidden in the cabin view

    /// Fade to black and back.
    virtual void screenEyesBlinkEffect() = 0;
};
