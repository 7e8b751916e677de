#pragma once
// Geometry for the renderer's primitive names ("box", "sphere", "cylinder", "hull", "ship",
// "plane", "arrow", "star", "can", "buoy", "airplane", "bridge", ...), built on the CPU in a unit box (−0.5 … 0.5 on every
// axis) that the Renderer's size and centre then stretch and place. Each vertex carries a
// paint: a fixed colour and how much of it replaces the renderer's own colour, so a hull
// tinted red still gets a white superstructure, dark windows and an antifouling bottom.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Math.h"

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    float r, g, b, a;  ///< paint: fixed colour, a = its share over the renderer's colour
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    bool twoSided = false;  ///< flat pieces seen from both sides (no face culling)
};

class MeshBuilder {
public:
    /// Paint that keeps the renderer's colour.
    static constexpr tw::Color kTint{1, 1, 1, 0};
    /// The centre of the buoy's lamp in the unit box.
    static constexpr tw::Vec3 kBuoyLamp{0, 0.36f, 0};
    static constexpr float kBuoyLampRadius = 0.12f;

    /// The mesh for a primitive name; unknown names give a box.
    static MeshData build(std::string_view name);
    static bool known(std::string_view name);

    // --- pieces (public for the builders and tests) -----------------------------------------
    void box(tw::Vec3 lo, tw::Vec3 hi, tw::Color paint = kTint);
    /// Along y from y0 to y1, radii at both ends; rx/rz stretch it into an ellipse.
    void cylinderY(tw::Vec3 base, float y1, float r0, float r1, tw::Color paint = kTint, int segments = 24,
                   bool caps = true, float zStretch = 1);
    /// Along z from z0 to z1, radius in x and y given separately.
    void cylinderZ(float z0, float z1, float rx, float ry, tw::Vec2 centreXY, tw::Color paint = kTint, int segments = 20);
    void sphere(tw::Vec3 centre, tw::Vec3 radii, tw::Color paint = kTint, int slices = 24, int stacks = 14);
    /// A polygon in the x/z plane (x, z pairs) extruded from y0 to y1; the caps are fans
    /// from `inside`, which must see every corner.
    void extrudeXZ(const std::vector<tw::Vec2>& poly, tw::Vec2 inside, float y0, float y1, tw::Color paint = kTint);
    /// A polygon in the x/y plane extruded from z0 to z1.
    void extrudeXY(const std::vector<tw::Vec2>& poly, tw::Vec2 inside, float z0, float z1, tw::Color paint = kTint);
    void torusY(float major, float minor, tw::Color paint = kTint, int segments = 32, int sides = 12);
    /// A flat triangle whose face looks away from `inside`.
    void triangle(tw::Vec3 a, tw::Vec3 b, tw::Vec3 c, tw::Vec3 inside, tw::Color paint);
    void quad(tw::Vec3 a, tw::Vec3 b, tw::Vec3 c, tw::Vec3 d, tw::Vec3 inside, tw::Color paint);
    /// A square bar of thickness t from a to c (railings, spokes, yards).
    void bar(tw::Vec3 a, tw::Vec3 c, float t, tw::Color paint);
    /// Makes every triangle wind so that its face normal agrees with its vertex normals.
    void orient();
    /// Moves and squeezes a mesh laid out in metres into the unit box; `centre` and `size`
    /// get the box it filled, which a renderer must carry to show it undistorted.
    static void fitUnitBox(MeshData& m, tw::Vec3& centre, tw::Vec3& size);
    /// Appends another mesh.
    void append(const MeshData& m);

    MeshData data;

private:
    uint32_t vertex(tw::Vec3 p, tw::Vec3 n, tw::Color paint);
    void hull(bool superstructure);
    void buoy();
    void turntable();
    void can();
    void airplane();
    void bridge();
};
