/*
 * Builds meshes by name and checks their raw vertices and indices, with no drawing and so no GL
 * context. The first test runs one set of geometric checks over a table of names; the second
 * compares how many vertices of two ship meshes take the renderer's colour.
 */
#include "desktop/MeshBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace {
tw::Vec3 pos(const MeshVertex& v) { return {v.px, v.py, v.pz}; }
}  // namespace

TEST(MeshBuilder, EveryPrimitiveFitsTheUnitBoxAndFacesOutward) {
    // The renderer culls back faces, so a triangle wound the wrong way is a hole in the model.
    struct Case {
        const char* name;
        bool convex;  // every face must then look away from the centre
    };
    // name, convex
    const Case cases[] = {
        {"box", true}, {"sphere", true}, {"cylinder", true}, {"cone", true}, {"hull", false}, {"ship", false},
        {"arrow", false}, {"star", false}, {"can", false}, {"buoy", false}, {"ring", false}, {"airplane", false},
        {"bridge", false}, {"capsule", false}, {"wake", false}, {"spray", false}, {"lighthouse", false}, {"wheelhouse", false}, {"rock", false}, {"fire", false}, {"smoke", false}, {"debris", false}, {"bridgedeck@30x1.2x8", false},
        {"liftspan@64x1.4x8", false}, {"bridgetower@6x14x10", false},
        {"quay@350x24x40", false}, {"berth", false}, {"runway@30x0.1x440", false}, {"terminal@30x12x60", false}, {"controltower@6x24x6", false}, {"halo", false}, {"beam", false},
        {"shore@155x3x610", false}, {"terrain@149x14x604", false}, {"terrain@84x14x134", false},
        {"no-such-mesh", true},  // unknown names draw a box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshData m = MeshBuilder::build(c.name);
        // An empty mesh would pass both loops below unnoticed. A failed ASSERT ends the whole
        // test, so later names then go unchecked.
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        for (const MeshVertex& v : m.vertices) {
            EXPECT_LE(std::fabs(v.px), 0.5f + 1e-4f);
            EXPECT_LE(std::fabs(v.py), 0.5f + 1e-4f);
            EXPECT_LE(std::fabs(v.pz), 0.5f + 1e-4f);
        }
        int wrong = 0, inward = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &cc = m.vertices[m.indices[t + 2]];
            // The winding gives the direction: corners (0,0,0), (1,0,0), (0,1,0) yield (0,0,1),
            // towards a viewer who sees them counter-clockwise. The length is twice the area.
            tw::Vec3 face = cross(pos(b) - pos(a), pos(cc) - pos(a));
            // A sliver has no dependable direction, and a zero face would count as wrong under the
            // <= 0 test below.
            if (face.sqrLength() < 1e-12f) continue;
            // Left unnormalised, as only the sign of the dot product matters.
            tw::Vec3 normals{a.nx + b.nx + cc.nx, a.ny + b.ny + cc.ny, a.nz + b.nz + cc.nz};
            if (dot(face, normals) <= 0) ++wrong;
            // The unit box is centred on the origin, so the triangle's centroid doubles as the
            // direction outward from the centre.
            if (c.convex && dot(face, (pos(a) + pos(b) + pos(cc)) * (1.0f / 3)) < 0) ++inward;
        }
        EXPECT_EQ(wrong, 0) << "triangles wound against their normals";
        EXPECT_EQ(inward, 0) << "faces looking into a convex shape";
    }
}

TEST(MeshBuilder, ShipKeepsItsPaintAndHullTakesTheRenderersColour) {
    // The hull's sides carry the renderer's colour (paint share 0); the ship adds white decks.
    auto shares = [](const char* name, int& tinted, int& painted) {
        MeshData m = MeshBuilder::build(name);
        tinted = painted = 0;
        // Any non-zero share, even a partial one, counts as painted.
        for (const MeshVertex& v : m.vertices) (v.a == 0 ? tinted : painted)++;
    };
    int hullTint, hullPaint, shipTint, shipPaint;
    shares("hull", hullTint, hullPaint);
    shares("ship", shipTint, shipPaint);
    EXPECT_GT(hullTint, 0);
    EXPECT_GT(shipPaint, hullPaint) << "superstructure, windows and funnel top";
    EXPECT_TRUE(MeshBuilder::build("plane").twoSided);
}
