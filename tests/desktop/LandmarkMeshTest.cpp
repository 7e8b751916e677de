// The coast's landmarks by layout: a quay's cranes and buildings follow its length.
#include "desktop/LandmarkMesh.h"

#include <gtest/gtest.h>

#include <string>

#include "desktop/MeshBuilder.h"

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
