#pragma once
// Set-ups a frontend stages in a running level to show a screen (the screenshot tour), so it
// need not reach into the HUD, the cameras or the set pieces: a view by number, a camera held
// on a set piece, a hull given out, and the drawbridge's opening.
#include "platform/Math.h"

namespace tw { class World; }

class LevelStaging {
public:
    /// Shows the view (0 behind, 1 cabin, 2 side, 3 top) as the camera button would;
    /// false when the scene has no camera views.
    static bool showView(tw::World& w, int view);
    /// The outside views' camera stops following and looks at `spot` over the player's ship,
    /// from behind her on the far side of it, so both are in the picture, and the route
    /// arrow it carries is put away; false without that camera or a ship.
    static bool lookOverTheShipAt(tw::World& w, tw::Vec3 spot);
    /// The hull gives out as a last hit would, so the level fails; false outside a level.
    static bool wreckHull(tw::World& w);
    /// A drawbridge is opening for the ship.
    static bool bridgeOpening();
    /// Forgets an opening from an earlier run: it is shared class-wide and outlives a world.
    static void forgetBridge();
};
