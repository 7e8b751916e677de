#pragma once
// White water as meshes: the wake trail behind a ship and the spray thrown off its bow. Both
// are drawn additively, so their paint is their brightness: foam fades out by going dark,
// and the material's tint alpha (the ship's thrust) scales the whole of it.
#include <vector>

#include "platform/Math.h"

class MeshBuilder;

class FoamMesh {
public:
    /// A trail in the unit box from the stern (+z) aft to −z: churned water in clumps down the
    /// middle that spreads, thins and fades, and the faint broken arms of the V beside it.
    static void wake(MeshBuilder& b);
    /// Two curling sheets thrown out and up on either side of the stem (+z), fading at the edge.
    static void spray(MeshBuilder& b);

    /// Where a ship's stern was on the water, when, and how fast it went then (0 … 1).
    struct WakePoint {
        tw::Vec3 at;
        double clock;
        float strength;
    };
    /// How long the foam of the long trail lasts, seconds.
    static constexpr float kTrailLife = 12;
    /// The long trail of foam along the path a ship took (oldest point first, the stern now
    /// last), in world metres: a band down the path that widens and fades with its age, its
    /// first `skip` metres left dark where the ship's own wake lies; wider and brighter far
    /// from `eye`, as farOff says.
    static void trail(MeshBuilder& b, const std::vector<WakePoint>& path, double now, float beam, float skip, tw::Vec3 eye);
    /// How much wider foam at `at` is drawn seen from `eye`: 1 while the view looks down on
    /// it more steeply than 1 in kEdgeOn, then growing to 3, so a far ship's wake, seen
    /// edge-on across the water, is a band of a few pixels instead of a hairline. Its
    /// brightness grows by the square root of it. A view from high above is never edge-on.
    static float farOff(tw::Vec3 eye, tw::Vec3 at);
    static constexpr float kEdgeOn = 5;
};
