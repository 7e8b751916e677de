#pragma once
// Lights seen in the dark, drawn additively in the unit box: the halo round a lamp (a disc the
// renderer turns to face the camera, bright at the middle, nothing at the rim) and a
// lighthouse's beam (a cone from the lantern at the origin out along +z, fading with the
// distance, and its twin along −z). Their paint scales the renderer's colour: full at the
// lamp, nothing at the edge.
class MeshBuilder;

class LightMesh {
public:
    /// A disc in the x/y plane, radius 0.5, its light falling from full at the centre to none at the rim.
    static void halo(MeshBuilder& b);
    /// Two cones with their tips at the origin, opening to radius 0.5 at z = ±0.5.
    static void beam(MeshBuilder& b);
};
