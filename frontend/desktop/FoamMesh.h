#pragma once
// White water as meshes: the wake trail behind a ship and the spray thrown off its bow. Both
// are drawn additively, so their paint is their brightness: foam fades out by going dark,
// and the material's tint alpha (the ship's thrust) scales the whole of it.
class MeshBuilder;

class FoamMesh {
public:
    /// A trail in the unit box from the stern (+z) aft to −z: churned water in clumps down the
    /// middle that spreads, thins and fades, and the faint broken arms of the V beside it.
    static void wake(MeshBuilder& b);
    /// Two curling sheets thrown out and up on either side of the stem (+z), fading at the edge.
    static void spray(MeshBuilder& b);
};
