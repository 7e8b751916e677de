/*
 * Builds the bridge parts from boxes, bars and quads around the origin, with y up and the road
 * running along x. Heights are worked out from the top or bottom of the given size, and details
 * are capped or left out when the part is small.
 */
#include "desktop/BridgeMesh.h"

#include <algorithm>
#include <cmath>

#include "desktop/MeshBuilder.h"

using tw::Color;
using tw::Vec3;

namespace {
constexpr Color kSteel{0.32f, 0.36f, 0.42f, 1};
constexpr Color kRail{0.92f, 0.92f, 0.9f, 1};
constexpr Color kAsphalt{0.22f, 0.22f, 0.24f, 1};
constexpr Color kLine{0.95f, 0.92f, 0.75f, 1};
constexpr Color kStone{0.62f, 0.6f, 0.56f, 1};
constexpr Color kGlass{0.1f, 0.14f, 0.2f, 1};
constexpr Color kRoof{0.45f, 0.18f, 0.14f, 1};

}  // namespace

void BridgeMesh::deck(MeshBuilder& b, Vec3 s, bool truss) {
    const float hx = s.x * 0.5f, hy = s.y * 0.5f, hz = s.z * 0.5f;
    // The railings stand inside the box, so the road lies their height below its top.
    const float top = hy - 0.95f, slab = std::min(0.35f, s.y * 0.3f);
    // For a 30×1.2×8 deck the box spans y −0.6 to 0.6, so the road's top is at −0.35 and the slab
    // is 0.35 thick. Its underside would fall at −0.7, so it is held at the box's floor, −0.6, and
    // no depth is left for the girders below.
    b.box({-hx, std::max(-hy, top - slab), -hz}, {hx, top - 0.02f, hz}, MeshBuilder::kTint);
    b.box({-hx, top - 0.03f, -hz + 0.6f}, {hx, top, hz - 0.6f}, kAsphalt);
    for (float x = -hx + 1; x + 2 < hx; x += 4) b.box({x, top, -0.08f}, {x + 2, top + 0.005f, 0.08f}, kLine);
    if (top - slab > -hy + 0.05f)
        for (float z : {-hz + 0.9f, hz - 0.9f}) b.box({-hx, -hy, z - 0.25f}, {hx, top - slab, z + 0.25f}, kSteel);
    for (float z : {-hz + 0.15f, hz - 0.15f}) {
        b.bar({-hx, hy - 0.04f, z}, {hx, hy - 0.04f, z}, 0.08f, kRail);
        for (float x = -hx + 0.1f; x <= hx; x += 2) b.bar({x, top, z}, {x, hy - 0.04f, z}, 0.07f, kRail);
    }
    if (!truss) return;
    // The lifting span's sides: a Warren truss within its depth.
    for (float z : {-hz + 0.3f, hz - 0.3f}) {
        const float step = 4, lo = top - slab;
        // Only whole 4 m bays are drawn, so a length that is a multiple of 4 is filled end to end.
        // The 0.01 keeps float rounding from dropping the last bay.
        for (float x = -hx; x + step <= hx + 0.01f; x += step) {
            b.bar({x, lo, z}, {x + step * 0.5f, hy - 0.1f, z}, 0.15f, kSteel);
            b.bar({x + step * 0.5f, hy - 0.1f, z}, {x + step, lo, z}, 0.15f, kSteel);
        }
    }
}

void BridgeMesh::tower(MeshBuilder& b, Vec3 s) {
    const float hx = s.x * 0.5f, hz = s.z * 0.5f, y0 = -s.y * 0.5f, y1 = s.y * 0.5f;
    const float base = y0 + s.y * 0.45f, house = y1 - std::min(3.5f, s.y * 0.25f);
    // At a height of 20 the stone runs from −10 to −1, the legs up to 6.5, the house to 9 and the
    // ridge to 10.
    b.box({-hx, y0, -hz}, {hx, base, hz}, kStone);
    b.box({-hx - 0.0f, base - 0.4f, -hz}, {hx, base, hz}, MeshBuilder::kTint);  // a coloured cornice
    // Steel legs and bracing up to the machine house.
    const float ix = hx - 0.4f, iz = hz - 0.4f;
    for (float x : {-ix, ix})
        for (float z : {-iz, iz}) b.box({x - 0.35f, base, z - 0.35f}, {x + 0.35f, house, z + 0.35f}, kSteel);
    for (float x : {-ix, ix}) {
        b.bar({x, base, -iz}, {x, house, iz}, 0.2f, kSteel);
        b.bar({x, base, iz}, {x, house, -iz}, 0.2f, kSteel);
    }
    for (float z : {-iz, iz}) {
        b.bar({-ix, base, z}, {ix, house, z}, 0.2f, kSteel);
        b.bar({ix, base, z}, {-ix, house, z}, 0.2f, kSteel);
    }
    // The machine house with a window band and a pitched roof.
    const float roof = y1 - std::min(1.0f, s.y * 0.06f);
    b.box({-hx, house, -hz}, {hx, roof, hz}, MeshBuilder::kTint);
    const float wy0 = house + (roof - house) * 0.35f, wy1 = house + (roof - house) * 0.75f;
    // The panes stand 1 cm outside the walls, because in the same plane the two would flicker.
    for (float x : {-hx - 0.01f, hx + 0.01f}) b.quad({x, wy0, -hz + 0.5f}, {x, wy0, hz - 0.5f}, {x, wy1, hz - 0.5f}, {x, wy1, -hz + 0.5f}, {0, wy0, 0}, kGlass);
    for (float z : {-hz - 0.01f, hz + 0.01f}) b.quad({-hx + 0.5f, wy0, z}, {hx - 0.5f, wy0, z}, {hx - 0.5f, wy1, z}, {-hx + 0.5f, wy1, z}, {0, wy0, 0}, kGlass);
    // The second argument is the gable triangle's centroid, a point inside the outline.
    b.extrudeXY({{-hx, roof}, {hx, roof}, {0, y1}}, {0, (roof * 2 + y1) / 3}, -hz, hz, kRoof);
}
