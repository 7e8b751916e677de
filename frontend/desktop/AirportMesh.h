#pragma once
// The airport's model family, laid out in metres for the renderer's size and then fitted into
// the unit box: the runway (asphalt with edge lines, a dashed centre line, threshold bars and
// touchdown marks at both ends), the terminal (a hall glazed on its runway side, −x, window
// bands and a canopy on the land side, a flat roof with plant and a gate pier with jet
// bridges) and the control tower (a tapering shaft, a wide glazed cab, a roof with a mast).
#include "platform/Math.h"

class MeshBuilder;

class AirportMesh {
public:
    static void runway(MeshBuilder& b, tw::Vec3 size);
    static void terminal(MeshBuilder& b, tw::Vec3 size);
    static void tower(MeshBuilder& b, tw::Vec3 size);
};
