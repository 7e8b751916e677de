// The wake and the bow spray by shape: where their foam lies and how it fades.
#include "desktop/FoamMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "desktop/MeshBuilder.h"

namespace {

tw::Vec3 pos(const MeshVertex& v) { return {v.px, v.py, v.pz}; }

// Brightness (the paint's grey) of the drawn triangles' corners inside a box of the unit box.
struct Sample {
    float sum = 0, sumSq = 0, most = 0;
    int n = 0;
    float mean() const { return n ? sum / static_cast<float>(n) : 0; }
    float spread() const { return n ? std::sqrt(std::max(0.0f, sumSq / static_cast<float>(n) - mean() * mean())) : 0; }
};
Sample brightness(const MeshData& m, float x0, float x1, float z0, float z1) {
    Sample s;
    for (uint32_t i : m.indices) {
        const MeshVertex& v = m.vertices[i];
        if (v.px < x0 || v.px > x1 || v.pz < z0 || v.pz > z1) continue;
        s.sum += v.r, s.sumSq += v.r * v.r, s.most = std::max(s.most, v.r), ++s.n;
    }
    return s;
}

}  // namespace

TEST(FoamMesh, WakeAndSprayAreSheetsOfFoamInsideTheirBox) {
    struct Case {
        const char* name;
        int minTriangles, maxTriangles;  // what a frame pays for each ship's foam
        bool flat;                       // lies on the water
    };
    for (const Case& c : {Case{"wake", 300, 3200, true}, Case{"spray", 40, 300, false}}) {
        SCOPED_TRACE(c.name);
        const MeshData m = MeshBuilder::build(c.name);
        const int triangles = static_cast<int>(m.indices.size() / 3);
        EXPECT_GE(triangles, c.minTriangles);
        EXPECT_LE(triangles, c.maxTriangles);
        EXPECT_TRUE(m.twoSided) << "seen from above and below the crests";
        tw::Vec3 lo{1, 1, 1}, hi{-1, -1, -1};
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &d = m.vertices[m.indices[t + 2]];
            EXPECT_GT(cross(pos(b) - pos(a), pos(d) - pos(a)).length(), 1e-6f) << "a triangle of no area at " << t;
            for (const MeshVertex* v : {&a, &b, &d}) {
                lo = {std::min(lo.x, v->px), std::min(lo.y, v->py), std::min(lo.z, v->pz)};
                hi = {std::max(hi.x, v->px), std::max(hi.y, v->py), std::max(hi.z, v->pz)};
                EXPECT_TRUE(v->r == v->g && v->g == v->b && v->r >= 0 && v->r <= 1) << "foam is grey: its paint is its brightness";
            }
        }
        EXPECT_GE(lo.x, -0.5f - 1e-4f);
        EXPECT_LE(hi.x, 0.5f + 1e-4f);
        EXPECT_GE(lo.z, -0.5f - 1e-4f);
        EXPECT_LE(hi.z, 0.5f + 1e-4f);
        EXPECT_LT(lo.x, -0.3f) << "foam on both sides";
        EXPECT_GT(hi.x, 0.3f);
        if (c.flat) EXPECT_LT(hi.y - lo.y, 1e-4f);
        else EXPECT_GT(hi.y - lo.y, 0.8f) << "thrown up the height of its box";
    }
}

TEST(FoamMesh, WakeIsChurnedInTheMiddleAndFadesAft) {
    const MeshData m = MeshBuilder::build("wake");
    // z runs from the stern (+0.5) aft to the trail's end (−0.5).
    const Sample stern = brightness(m, -0.1f, 0.1f, 0.3f, 0.5f), middle = brightness(m, -0.15f, 0.15f, -0.1f, 0.1f);
    const Sample end = brightness(m, -0.5f, 0.5f, -0.5f, -0.45f);
    EXPECT_GT(stern.mean(), 0.4f) << "white water just aft of the screws";
    EXPECT_GT(stern.mean(), 2 * middle.mean()) << "thinning aft";
    EXPECT_LT(end.most, 0.05f) << "and gone by the trail's end, no hard edge";
    EXPECT_GT(middle.spread(), 0.3f * middle.mean()) << "in clumps, not an even sheen";
    // Beside the churned strip, half way back: the faint arms of the V, dimmer than the strip.
    const Sample arm = brightness(m, 0.25f, 0.4f, -0.1f, 0.1f), outside = brightness(m, 0.45f, 0.5f, 0.3f, 0.5f);
    EXPECT_GT(arm.most, 0.05f);
    EXPECT_LT(arm.mean(), middle.mean());
    EXPECT_LT(outside.most, 0.05f) << "no foam out at the sides by the stern";
}

TEST(FoamMesh, SprayCurlsOutFromTheStemAndFadesAlongTheHull) {
    const MeshData m = MeshBuilder::build("spray");
    const Sample stem = brightness(m, -0.5f, 0.5f, 0.2f, 0.5f), aft = brightness(m, -0.5f, 0.5f, -0.5f, -0.3f);
    EXPECT_GT(stem.mean(), 2 * aft.mean());
    // The sheets lean out: the higher a point, the farther from the centre line.
    float lowX = 0, highX = 0;
    int low = 0, high = 0;
    for (const MeshVertex& v : m.vertices) {
        if (v.py < -0.3f) lowX += std::fabs(v.px), ++low;
        if (v.py > 0.3f) highX += std::fabs(v.px), ++high;
    }
    ASSERT_GT(low, 0);
    ASSERT_GT(high, 0);
    EXPECT_GT(highX / static_cast<float>(high), 2 * lowX / static_cast<float>(low));
}

TEST(FoamMesh, LongTrailFollowsThePathTakenWideningAndFadingWithAge) {
    // A ship that went 60 m north at 10 m/s and then turned east: a point every 2.5 m, the
    // last at its stern now.
    std::vector<FoamMesh::WakePoint> path;
    const double now = 10;
    for (int i = 0; i <= 24; ++i) path.push_back({{0, 0.4f, 2.5f * static_cast<float>(i)}, now - 9.0 + 0.25 * i, 1});
    for (int i = 1; i <= 12; ++i) path.push_back({{2.5f * static_cast<float>(i), 0.4f, 60}, now - 3.0 + 0.25 * i, 1});
    MeshBuilder b;
    FoamMesh::trail(b, path, now, 3, 10, path.back().at);
    const MeshData& m = b.data;
    ASSERT_FALSE(m.indices.empty());
    EXPECT_TRUE(m.twoSided);
    // Three across each point, centre brightest; the band follows the turn.
    ASSERT_EQ(m.vertices.size(), path.size() * 3);
    auto centre = [&](size_t i) { return m.vertices[i * 3 + 1]; };
    auto width = [&](size_t i) { return (pos(m.vertices[i * 3]) - pos(m.vertices[i * 3 + 2])).length(); };
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_LT((pos(centre(i)) - path[i].at).length(), 1e-4f);
        EXPECT_EQ(m.vertices[i * 3].r, 0.0f) << "soft edges";
    }
    const size_t oldest = 0, middle = 20, last = path.size() - 1, corner = 24;
    EXPECT_GT(width(oldest), 2 * width(last)) << "old foam has spread";
    EXPECT_NEAR(std::fabs(pos(m.vertices[corner * 3]).z - pos(m.vertices[corner * 3 + 2]).z), width(corner) * 0.7f, width(corner) * 0.35f)
        << "across the path at the turn";
    EXPECT_GT(std::fabs(pos(m.vertices[12 * 3]).x - pos(m.vertices[12 * 3 + 2]).x), 0.99f * width(12)) << "across the northbound leg";
    EXPECT_GT(centre(middle).r, 1.5f * centre(oldest).r) << "it fades with age";
    EXPECT_EQ(centre(last).r, 0.0f) << "dark at the stern, where the ship's own wake lies";
    EXPECT_GT(centre(last - 8).r, 0.1f) << "bright past it";
    // Older than its life: gone, and dark cells cost no triangles.
    std::vector<FoamMesh::WakePoint> stale = path;
    for (auto& p : stale) p.clock -= FoamMesh::kTrailLife;
    MeshBuilder gone;
    FoamMesh::trail(gone, stale, now, 3, 10, path.back().at);
    EXPECT_TRUE(gone.data.indices.empty());
    MeshBuilder single;
    FoamMesh::trail(single, {path.back()}, now, 3, 10, path.back().at);
    EXPECT_TRUE(single.data.indices.empty());
}

// A far ship's wake lies edge-on across the water: drawn at its near width it would be a
// hairline, so seen from afar at a low eye the same trail is drawn wider and brighter (never
// more than three times as wide); from high above, looking down on it, as it is.
TEST(FoamMesh, FarOffTrailsAreDrawnWiderAndBrighterWhereSeenEdgeOn) {
    std::vector<FoamMesh::WakePoint> path;
    const double now = 10;
    for (int i = 0; i <= 24; ++i) path.push_back({{0, 0.4f, 2.5f * static_cast<float>(i)}, now - 6.0 + 0.25 * i, 0.6f});
    struct Seen {
        float width = 0, bright = 0;
    };
    auto seenFrom = [&](tw::Vec3 eye) {
        MeshBuilder b;
        FoamMesh::trail(b, path, now, 3, 10, eye);
        Seen s;
        for (size_t i = 0; i < path.size(); ++i) {
            s.width = std::max(s.width, (pos(b.data.vertices[i * 3]) - pos(b.data.vertices[i * 3 + 2])).length());
            s.bright = std::max(s.bright, b.data.vertices[i * 3 + 1].r);
        }
        return s;
    };
    const Seen near = seenFrom({10, 20, 30}), far = seenFrom({150, 6, 30}), farther = seenFrom({2000, 6, 30}),
               above = seenFrom({60, 80, 30});
    EXPECT_GT(far.width, 2.5f * near.width) << "wider from afar";
    EXPECT_GT(far.bright, 1.3f * near.bright) << "and brighter";
    EXPECT_LE(far.bright, 1.0f);
    EXPECT_NEAR(farther.width, 3 * near.width, 0.05f * near.width) << "at most three times as wide";
    EXPECT_NEAR(above.width, near.width, 0.01f * near.width) << "looked down on, as it is";
    const tw::Vec3 foam{0, 0.4f, 0};
    for (auto [across, boost] : {std::pair{0.0f, 1.0f}, {FoamMesh::kEdgeOn * 5, 1.0f}, {FoamMesh::kEdgeOn * 10, 2.0f}, {1e4f, 3.0f}})
        EXPECT_FLOAT_EQ(FoamMesh::farOff({across, 5.4f, 0}, foam), boost) << across;
}
