#pragma once
// The bridges' parts in the unit box, laid out in metres for the size the renderer gives
// ("bridgedeck@30x1.2x8"): a deck with girders, railings and a road's centre line, a lifting
// span whose sides are trusses, and towers of stone and steel with a machine house on top.
// Each fills its box, which is also its collider's, so what stops a ship is what is drawn.
#include "platform/Math.h"

class MeshBuilder;

class BridgeMesh {
public:
    static void deck(MeshBuilder& b, tw::Vec3 size, bool truss);
    static void tower(MeshBuilder& b, tw::Vec3 size);
};
