// The coast's landmarks by layout: a quay's cranes and buildings follow its length.
#include "desktop/LandmarkMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "desktop/MeshBuilder.h"
#include "MeshBounds.h"

TEST(LandmarkMesh, QuayCranesAndBuildingsFollowItsLength) {
    // Crane yellow and roof paint, counted by vertex: a longer quay has more of both, a short
    // one no crowd of three cranes.
    auto count = [](const std::string& name, bool (*what)(const MeshVertex&)) {
        int n = 0;
        for (const MeshVertex& v : MeshBuilder::build(name).vertices) n += what(v);
        return n;
    };
    auto crane = [](const MeshVertex& v) { return v.a == 1 && v.r > 0.9f && v.g > 0.6f && v.g < 0.8f && v.b < 0.2f; };
    auto window = [](const MeshVertex& v) { return v.a == 1 && v.r < 0.15f && v.b > v.r && v.b < 0.25f; };
    const int shortCranes = count("quay@110x24x40", crane), longCranes = count("quay@440x24x40", crane);
    EXPECT_GT(shortCranes, 0);
    EXPECT_GE(longCranes, 3 * shortCranes) << "a crane to every 110 m or so";
    EXPECT_GT(count("quay@440x24x40", window), 2 * count("quay@110x24x40", window)) << "buildings along the whole quay";
    // The same quay is laid out the same every time: a harbour does not change between runs.
    EXPECT_EQ(MeshBuilder::build("quay@300x24x40").vertices.size(), MeshBuilder::build("quay@300x24x40").vertices.size());
}

TEST(LandmarkMesh, LatticeGirderFillsItsBoxAndIsSeeThroughAlongItsLongestSide) {
    // A gantry's leg (tall) and beam (long): chords along the long side, open panels between.
    for (const char* name : {"lattice@6x84x6", "lattice@259x6x6"}) {
        SCOPED_TRACE(name);
        const MeshData m = MeshBuilder::build(name);
        const bool tall = std::string(name) == "lattice@6x84x6";
        twtest::expectSpansTheUnitBox(m);
        const int triangles = static_cast<int>(m.indices.size() / 3);
        EXPECT_GT(triangles, tall ? 400 : 1200) << "braced panel by panel";
        EXPECT_LT(triangles, tall ? 2000 : 5000);
        // Looking through it from the side (along z), down its middle: mostly open sky.
        auto blocked = [&](float along) {
            const float px = tall ? 0.0f : along, py = tall ? along : 0.0f;
            for (size_t t = 0; t < m.indices.size(); t += 3) {
                const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
                const float d = (b.py - c.py) * (a.px - c.px) + (c.px - b.px) * (a.py - c.py);
                if (std::fabs(d) < 1e-12f) continue;
                const float u = ((b.py - c.py) * (px - c.px) + (c.px - b.px) * (py - c.py)) / d;
                const float v = ((c.py - a.py) * (px - c.px) + (a.px - c.px) * (py - c.py)) / d;
                if (u >= 0 && v >= 0 && u + v <= 1) return true;
            }
            return false;
        };
        int open = 0;
        constexpr int kRays = 60;
        for (int i = 0; i < kRays; ++i) open += !blocked(-0.45f + 0.9f * (static_cast<float>(i) + 0.5f) / kRays);
        EXPECT_GT(open, kRays / 2) << "a see-through girder, not a slab";
        EXPECT_LT(open, kRays) << "braced across its faces";
    }
}
