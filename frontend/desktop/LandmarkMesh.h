#pragma once
// Landmarks of the coast in the unit box: the lighthouse (a tapering banded tower, gallery,
// glazed lantern and cap).
class MeshBuilder;

class LandmarkMesh {
public:
    static void lighthouse(MeshBuilder& b);
};
