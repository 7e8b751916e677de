// The airport's family by shape: each piece fills its box, and shows what makes it read as
// what it is from the sea: the runway's paint, the terminal's glass, the tower's cab, the
// island's beach and plateau, the hangars' arches.
#include "desktop/AirportMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "desktop/MeshBuilder.h"
#include "MeshBounds.h"

namespace {
tw::Vec3 pos(const MeshVertex& v) { return {v.px, v.py, v.pz}; }
bool white(const MeshVertex& v) { return v.a == 1 && v.r > 0.9f && v.g > 0.9f && v.b > 0.85f; }
bool glass(const MeshVertex& v) { return v.a == 1 && v.b > v.r + 0.1f && v.b < 0.7f; }

// The highest surface over (x, z) in the unit box, or −1 where nothing lies over it.
float surfaceAt(const MeshData& m, float x, float z) {
    float best = -1;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const tw::Vec3 a = pos(m.vertices[m.indices[t]]), b = pos(m.vertices[m.indices[t + 1]]), c = pos(m.vertices[m.indices[t + 2]]);
        const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::fabs(d) < 1e-12f) continue;
        const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        if (u < -1e-5f || v < -1e-5f || u + v > 1 + 1e-5f) continue;
        best = std::max(best, u * a.y + v * b.y + (1 - u - v) * c.y);
    }
    return best;
}
}  // namespace

TEST(AirportMesh, EveryPieceFillsItsBoxWithoutSlivers) {
    struct Case {
        const char* name;
        int minTriangles, maxTriangles;
    };
    for (const Case& c : {Case{"runway@30x0.1x440", 60, 600}, Case{"terminal@30x12x60", 80, 800}, Case{"controltower@6x24x6", 80, 800},
                         Case{"airfield@120x3.6x460", 400, 4000}, Case{"hangar@24x10x30", 40, 200}}) {
        SCOPED_TRACE(c.name);
        const MeshData m = MeshBuilder::build(c.name);
        const int triangles = static_cast<int>(m.indices.size() / 3);
        EXPECT_GE(triangles, c.minTriangles);
        EXPECT_LE(triangles, c.maxTriangles);
        twtest::expectSpansTheUnitBox(m);
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &d = m.vertices[m.indices[t + 2]];
            EXPECT_GT(cross(pos(b) - pos(a), pos(d) - pos(a)).length(), 1e-9f) << "a triangle of no area at " << t;
        }
    }
}

TEST(AirportMesh, RunwayTerminalAndTowerShowTheirMarks) {
    // The runway: white paint on its top at both ends (threshold bars) and down the middle.
    const MeshData runway = MeshBuilder::build("runway@30x0.1x440");
    int nearEnd = 0, farEnd = 0, centre = 0, onTop = 0;
    for (const MeshVertex& v : runway.vertices) {
        if (!white(v)) continue;
        onTop += v.py > 0.49f;
        nearEnd += v.pz < -0.4f, farEnd += v.pz > 0.4f;
        centre += std::fabs(v.px) < 0.05f && std::fabs(v.pz) < 0.3f;
    }
    EXPECT_GT(nearEnd, 16);
    EXPECT_GT(farEnd, 16);
    EXPECT_GT(centre, 16) << "the dashed centre line";
    EXPECT_GT(onTop, nearEnd + farEnd) << "paint lies on the asphalt";
    // The terminal: glass on the runway side (−x) and on the land side, the runway side most.
    const MeshData terminal = MeshBuilder::build("terminal@30x12x60");
    int runwaySide = 0, landSide = 0;
    for (const MeshVertex& v : terminal.vertices)
        if (glass(v)) runwaySide += v.px < -0.2f && v.nx < -0.5f, landSide += v.px > 0.1f && v.nx > 0.5f;
    EXPECT_GT(runwaySide, 0);
    EXPECT_GT(landSide, 0);
    // The tower: a slim shaft under a glazed cab wider than it.
    const MeshData tower = MeshBuilder::build("controltower@6x24x6");
    float shaft = 0, cab = 0;
    bool cabGlass = false;
    for (const MeshVertex& v : tower.vertices) {
        const float r = std::hypot(v.px, v.pz);
        if (v.py < 0) shaft = std::max(shaft, r);
        else cab = std::max(cab, r);
        cabGlass |= glass(v) && v.py > 0.2f;
    }
    EXPECT_LT(shaft, 0.3f);
    EXPECT_GT(cab, 1.5f * shaft);
    EXPECT_TRUE(cabGlass);
}

TEST(AirportMesh, IslandRisesFromTheSeaOverABeachToAFlatPlateauUnderTheRunway) {
    // 120 × 3.6 × 460 m, the sea 1.5 m above the floor: heights in metres above the sea.
    const tw::Vec3 size{120, 3.6f, 460};
    const MeshData m = MeshBuilder::build("airfield@120x3.6x460");
    auto height = [&](float x, float z) { return (surfaceAt(m, x / size.x, z / size.z) + 0.5f) * size.y - 1.5f; };
    const float plateau = size.y - 1.5f - 0.1f;
    // Under the whole runway (30 m wide, 15 m in from the −x shore) the ground is flat.
    for (float z : {-200.0f, -100.0f, 0.0f, 100.0f, 190.0f})
        for (float x : {-44.0f, -30.0f, -16.0f}) EXPECT_NEAR(height(x, z), plateau, 0.01f) << x << ", " << z;
    // Across each shore the ground climbs from under the water, over the beach, to the plateau.
    struct Cut {
        tw::Vec2 edge, in;  // a point at the collider's edge and the way inland
    };
    for (const Cut& c : {Cut{{-60, 0}, {1, 0}}, Cut{{60, 50}, {-1, 0}}, Cut{{10, 230}, {0, -1}}, Cut{{-10, -230}, {0, 1}}}) {
        SCOPED_TRACE(testing::Message() << c.edge.x << ", " << c.edge.y);
        float last = -10;
        for (float d : {0.2f, 2.0f, 5.0f, 9.0f, 13.0f, 16.0f}) {
            const float h = height(c.edge.x + c.in.x * d, c.edge.y + c.in.y * d);
            EXPECT_GT(h, last) << d << " m in";
            last = h;
        }
        EXPECT_LT(height(c.edge.x + c.in.x * 0.2f, c.edge.y + c.in.y * 0.2f), -0.5f) << "the edge lies under the water";
        EXPECT_NEAR(last, plateau, 0.01f);
    }
    // The corners are rounded off: the box's corner is open sea.
    EXPECT_LT(height(-59, -229), -1.0f);
    // Sand along the shore, a yellow taxi line on the paving.
    int sand = 0, taxiLine = 0;
    for (const MeshVertex& v : m.vertices) {
        sand += v.a == 1 && v.r > 0.8f && v.g > 0.7f && v.b < 0.65f && v.b > 0.5f;
        taxiLine += v.a == 1 && v.r > 0.9f && v.g > 0.7f && v.b < 0.2f && v.py > 0.49f;
    }
    EXPECT_GT(sand, 100);
    EXPECT_GT(taxiLine, 8);
}

TEST(AirportMesh, HangarIsAnArchWithItsDoorInTheFrontEnd) {
    const MeshData m = MeshBuilder::build("hangar@24x10x30");
    float ridge = -1, eaves = -1;
    int door = 0;
    for (const MeshVertex& v : m.vertices) {
        if (std::fabs(v.px) < 0.05f) ridge = std::max(ridge, v.py);
        if (std::fabs(v.px) > 0.45f) eaves = std::max(eaves, v.py);
        door += v.pz < -0.49f && v.nz < -0.9f && v.r < 0.3f && v.a == 1;
    }
    EXPECT_NEAR(ridge, 0.5f, 1e-3f);
    EXPECT_LT(eaves, 0.0f) << "the roof curves down to low side walls";
    EXPECT_GE(door, 4);
}
