// The airport's family by shape: each piece fills its box, and shows what makes it read as
// what it is from the sea: the runway's paint, the terminal's glass, the tower's cab.
#include "desktop/AirportMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "desktop/MeshBuilder.h"

namespace {
tw::Vec3 pos(const MeshVertex& v) { return {v.px, v.py, v.pz}; }
bool white(const MeshVertex& v) { return v.a == 1 && v.r > 0.9f && v.g > 0.9f && v.b > 0.85f; }
bool glass(const MeshVertex& v) { return v.a == 1 && v.b > v.r + 0.1f && v.b < 0.7f; }
}  // namespace

TEST(AirportMesh, EveryPieceFillsItsBoxWithoutSlivers) {
    struct Case {
        const char* name;
        int minTriangles, maxTriangles;
    };
    for (const Case& c : {Case{"runway@30x0.1x440", 60, 600}, Case{"terminal@30x12x60", 80, 800}, Case{"controltower@6x24x6", 80, 800}}) {
        SCOPED_TRACE(c.name);
        const MeshData m = MeshBuilder::build(c.name);
        const int triangles = static_cast<int>(m.indices.size() / 3);
        EXPECT_GE(triangles, c.minTriangles);
        EXPECT_LE(triangles, c.maxTriangles);
        tw::Vec3 lo{1, 1, 1}, hi{-1, -1, -1};
        for (const MeshVertex& v : m.vertices) {
            lo = {std::min(lo.x, v.px), std::min(lo.y, v.py), std::min(lo.z, v.pz)};
            hi = {std::max(hi.x, v.px), std::max(hi.y, v.py), std::max(hi.z, v.pz)};
        }
        // Touching every face of the unit box: drawn at the renderer's size it is not stretched.
        for (float e : {lo.x, lo.y, lo.z}) EXPECT_NEAR(e, -0.5f, 1e-3f);
        for (float e : {hi.x, hi.y, hi.z}) EXPECT_NEAR(e, 0.5f, 1e-3f);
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
