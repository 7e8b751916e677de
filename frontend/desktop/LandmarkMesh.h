#pragma once
// Landmarks of the coast in the unit box: the lighthouse (a tapering banded tower, gallery,
// glazed lantern and cap) and the harbour quay: a 3 m concrete quay along the bottom of its
// box, fenders and bollards along its water side (−z), cranes at the edge, warehouses and
// houses behind, laid out in metres for the renderer's size ("quay@350x24x40"); and the
// lattice girders of gantries and cranes ("lattice@6x84x6").
#include "platform/Math.h"

class MeshBuilder;

class LandmarkMesh {
public:
    /// The lantern's centre in the unit box, where the renderer hangs its light after dark.
    static constexpr tw::Vec3 kLanternCentre{0, 0.3625f, 0};
    static constexpr float kLanternRadius = 0.2f;
    static void lighthouse(MeshBuilder& b);
    static void quay(MeshBuilder& b, tw::Vec3 size);
    /// The parking berth's mark on the water: a fill in the renderer's colour inside a white
    /// border, with chevrons pointing in (+z).
    static void berth(MeshBuilder& b);
    /// A lattice girder filling its box along its longest side: four chords at the corners,
    /// frames and diagonal braces in square panels, in the renderer's colour. See-through, so
    /// a tall leg or a long beam reads as steelwork and not as a slab.
    static void lattice(MeshBuilder& b, tw::Vec3 size);
};
