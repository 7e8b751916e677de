#pragma once
// The airport's model family, laid out in metres for the renderer's size and then fitted into
// the unit box: the runway (asphalt with edge lines, a dashed centre line, threshold bars and
// touchdown marks at both ends), the terminal (a hall glazed on its runway side, −x, window
// bands and a canopy on the land side, a flat roof with plant and a gate pier with jet
// bridges), the control tower (a tapering shaft, a wide glazed cab, a roof with a mast), the
// island it stands on (a beach and a grass bank rising round a mown plateau, a taxiway and an
// apron) and the hangars (arched sheds with their doors to the runway).
#include "platform/Math.h"

class MeshBuilder;

class AirportMesh {
public:
    static void runway(MeshBuilder& b, tw::Vec3 size);
    static void terminal(MeshBuilder& b, tw::Vec3 size);
    static void tower(MeshBuilder& b, tw::Vec3 size);
    /// The island fills its box, the sea 1.5 m above the box's floor; its runway (30 m wide,
    /// 15 m in from the −x shore) is drawn on its own and lies on the plateau, whose top is
    /// the box's top less 0.1 m. The apron's top is the box's top.
    static void island(MeshBuilder& b, tw::Vec3 size);
    static void hangar(MeshBuilder& b, tw::Vec3 size);
};
