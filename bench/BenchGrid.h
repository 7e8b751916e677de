#pragma once
// Where body i of n stands in the benchmarks' square grid, centred on the origin.
#include <cmath>

inline void gridXZ(int i, int n, float spacing, float& x, float& z) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    x = (static_cast<float>(i % side) - side * 0.5f) * spacing;
    z = (static_cast<float>(i / side) - side * 0.5f) * spacing;
}
