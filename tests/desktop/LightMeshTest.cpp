// The halo and the beam by shape: bright at the lamp, nothing at their edges.
#include "desktop/LightMesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "desktop/MeshBuilder.h"

namespace {
// The share of the renderer's colour a vertex shows: its paint is black with share 1 − light.
float light(const MeshVertex& v) { return v.r == 0 && v.g == 0 && v.b == 0 ? 1 - v.a : -1; }
}  // namespace

TEST(LightMesh, HaloAndBeamAreBrightAtTheLampAndFadeToNothing) {
    struct Case {
        const char* name;
        int minTriangles, maxTriangles;
        float (*fromLamp)(const MeshVertex&);  // 0 at the lamp, 1 at the far edge
    };
    const Case cases[] = {
        {"halo", 32, 200, [](const MeshVertex& v) { return std::hypot(v.px, v.py) / 0.5f; }},
        {"beam", 60, 400, [](const MeshVertex& v) { return std::fabs(v.pz) / 0.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData m = MeshBuilder::build(c.name);
        const int triangles = static_cast<int>(m.indices.size() / 3);
        EXPECT_GE(triangles, c.minTriangles);
        EXPECT_LE(triangles, c.maxTriangles);
        EXPECT_TRUE(m.twoSided);
        int atLamp = 0, atEdge = 0;
        for (const MeshVertex& v : m.vertices) {
            const float k = light(v), d = c.fromLamp(v);
            ASSERT_GE(k, 0) << "the paint only scales the renderer's colour, so the light keeps its tint";
            EXPECT_LE(std::fabs(v.px), 0.5f + 1e-4f);
            EXPECT_LE(std::fabs(v.py), 0.5f + 1e-4f);
            EXPECT_LE(std::fabs(v.pz), 0.5f + 1e-4f);
            if (d < 0.01f) atLamp += k > 0.99f;
            if (d > 0.99f) {
                ++atEdge;
                EXPECT_LT(k, 0.01f) << "no hard edge";
            }
        }
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &d = m.vertices[m.indices[t + 2]];
            const tw::Vec3 pa{a.px, a.py, a.pz}, pb{b.px, b.py, b.pz}, pd{d.px, d.py, d.pz};
            EXPECT_GT(cross(pb - pa, pd - pa).length(), 1e-6f) << "a triangle of no area at " << t;
        }
        EXPECT_GT(atLamp, 0) << "full light at the lamp";
        EXPECT_GT(atEdge, 8) << "a whole rim";
    }
    // The beam shines both ways from the lantern.
    const MeshData beam = MeshBuilder::build("beam");
    int fore = 0, aft = 0;
    for (const MeshVertex& v : beam.vertices) fore += v.pz > 0.4f, aft += v.pz < -0.4f;
    EXPECT_GT(fore, 0);
    EXPECT_GT(aft, 0);
}
