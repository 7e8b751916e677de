#pragma once
// A crash in the unit box: flames (drawn additively: bright at the root, dark, so fading, at
// the tips), a leaning column of smoke puffs, and debris scattered on the water.
class MeshBuilder;

class FireMesh {
public:
    static void fire(MeshBuilder& b);
    static void smoke(MeshBuilder& b);
    static void debris(MeshBuilder& b);
};
