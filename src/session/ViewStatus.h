#pragma once
// What drawing the world needs from the game beyond the scene's own components: the sky
// material the main camera tints with its pitch, and the shake of the player's view and the
// red flash at the screen's edges after a hit. Frontends read this instead of the camera and HUD behaviours.
#include "platform/Math.h"

namespace tw {
class Material;
class World;
}  // namespace tw

struct ViewStatus {
    const tw::Material* sky = nullptr;  ///< the tinted sky; nullptr when no camera tints one
    tw::Vec3 shake{};                   ///< offset of the full-screen views, camera axes, metres
    float hit = 0;                      ///< 1 at a loss of hull, falling to 0: the screen's edges flash red

    static ViewStatus read(const tw::World& w);
};
