#pragma once
// Set-ups a frontend stages in a running level to show a screen (the screenshot tour), so it
// need not reach into the HUD, the cameras or the set pieces: a view by number, a hull given
// out, and the drawbridge's opening.
namespace tw { class World; }

class LevelStaging {
public:
    /// Shows the view (0 behind, 1 cabin, 2 side, 3 top) as the camera button would;
    /// false when the scene has no camera views.
    static bool showView(tw::World& w, int view);
    /// The hull gives out as a last hit would, so the level fails; false outside a level.
    static bool wreckHull(tw::World& w);
    /// A drawbridge is opening for the ship.
    static bool bridgeOpening();
    /// Forgets an opening from an earlier run: it is shared class-wide and outlives a world.
    static void forgetBridge();
};
