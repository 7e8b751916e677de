// A generated mesh is drawn stretched to its renderer's box: it must span the unit box exactly.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "desktop/MeshBuilder.h"

namespace twtest {

/// Checks that the mesh reaches every face of the unit box (−0.5 … 0.5 on each axis).
inline void expectSpansTheUnitBox(const MeshData& m) {
    float lo[3] = {1, 1, 1}, hi[3] = {-1, -1, -1};
    for (const MeshVertex& v : m.vertices) {
        const float p[3] = {v.px, v.py, v.pz};
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(lo[k], -0.5f, 1e-3f) << "axis " << k;
        EXPECT_NEAR(hi[k], 0.5f, 1e-3f) << "axis " << k;
    }
}

}  // namespace twtest
