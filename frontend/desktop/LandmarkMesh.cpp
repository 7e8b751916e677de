#include "desktop/LandmarkMesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "desktop/MeshBuilder.h"

using tw::Color;

namespace {
constexpr Color kRed{0.78f, 0.14f, 0.12f, 1};
constexpr Color kDark{0.12f, 0.12f, 0.13f, 1};
constexpr Color kLantern{0.42f, 0.5f, 0.52f, 1};  // glass by day; the renderer lights it after dark
constexpr Color kStone{0.55f, 0.53f, 0.5f, 1};
constexpr Color kFender{0.08f, 0.08f, 0.09f, 1};
constexpr Color kCoping{0.85f, 0.84f, 0.8f, 1};
constexpr Color kCraneYellow{0.93f, 0.7f, 0.1f, 1};
constexpr Color kWindow{0.12f, 0.15f, 0.2f, 1};
constexpr Color kWalls[4] = {{0.62f, 0.3f, 0.22f, 1}, {0.45f, 0.52f, 0.6f, 1}, {0.86f, 0.82f, 0.7f, 1}, {0.55f, 0.6f, 0.5f, 1}};
constexpr Color kRoofs[2] = {{0.62f, 0.2f, 0.15f, 1}, {0.35f, 0.37f, 0.4f, 1}};
constexpr Color kContainers[5] = {{0.7f, 0.18f, 0.12f, 1}, {0.15f, 0.3f, 0.6f, 1}, {0.2f, 0.5f, 0.3f, 1}, {0.85f, 0.5f, 0.12f, 1}, {0.55f, 0.56f, 0.58f, 1}};

// A building: walls, a row of windows on the long sides, a pitched roof along x.
void building(MeshBuilder& b, tw::Vec3 lo, tw::Vec3 hi, Color wall, Color roof) {
    const float eaves = lo.y + (hi.y - lo.y) * 0.72f;
    b.box(lo, {hi.x, eaves, hi.z}, wall);
    const float wy0 = lo.y + (eaves - lo.y) * 0.45f, wy1 = lo.y + (eaves - lo.y) * 0.75f;
    for (float x = lo.x + 1.5f; x + 1.2f < hi.x - 0.8f; x += 3)
        for (float z : {lo.z - 0.01f, hi.z + 0.01f})
            b.quad({x, wy0, z}, {x + 1.2f, wy0, z}, {x + 1.2f, wy1, z}, {x, wy1, z}, {x + 0.6f, wy0, (lo.z + hi.z) * 0.5f}, kWindow);
    // The roof as a prism along x: its gable a triangle in the y/z plane.
    MeshBuilder prism;
    prism.extrudeXY({{lo.z, eaves}, {hi.z, eaves}, {(lo.z + hi.z) * 0.5f, hi.y}}, {(lo.z + hi.z) * 0.5f, (2 * eaves + hi.y) / 3}, lo.x, hi.x, roof);
    for (MeshVertex& v : prism.data.vertices) {  // (z, y, x) → (x, y, z)
        std::swap(v.px, v.pz);
        std::swap(v.nx, v.nz);
    }
    prism.orient();
    b.append(prism.data);
}
}  // namespace

void LandmarkMesh::lighthouse(MeshBuilder& b) {
    // The tower in bands, the renderer's colour between red rings.
    constexpr int kBands = 5;
    const float y0 = -0.5f, y1 = 0.28f;
    b.cylinderY({0, y0, 0}, y0 + 0.06f, 0.5f, 0.48f, kStone, 20);  // plinth
    for (int i = 0; i < kBands; ++i) {
        const float a = y0 + 0.06f + (y1 - y0 - 0.06f) * static_cast<float>(i) / kBands;
        const float c = y0 + 0.06f + (y1 - y0 - 0.06f) * static_cast<float>(i + 1) / kBands;
        auto radius = [&](float y) { return 0.4f - 0.14f * (y - y0) / (y1 - y0); };
        b.cylinderY({0, a, 0}, c, radius(a), radius(c), i % 2 ? kRed : MeshBuilder::kTint, 20, false);
    }
    b.cylinderY({0, y1, 0}, y1 + 0.025f, 0.36f, 0.36f, kDark, 20);  // gallery floor
    for (int k = 0; k < 12; ++k) {  // gallery railing posts
        const float a = 2 * tw::kPi * static_cast<float>(k) / 12;
        b.bar({0.34f * std::cos(a), y1, 0.34f * std::sin(a)}, {0.34f * std::cos(a), y1 + 0.06f, 0.34f * std::sin(a)}, 0.015f, kDark);
    }
    // The lantern on the gallery floor, centred where the renderer puts its light.
    const float l0 = y1 + 0.025f, l1 = 2 * kLanternCentre.y - l0, r = kLanternRadius;
    b.cylinderY({0, l0, 0}, l1, r, r, kLantern, 16);
    for (int k = 0; k < 6; ++k) {  // its glazing bars
        const float a = 2 * tw::kPi * static_cast<float>(k) / 6;
        b.bar({(r + 0.005f) * std::cos(a), l0, (r + 0.005f) * std::sin(a)}, {(r + 0.005f) * std::cos(a), l1, (r + 0.005f) * std::sin(a)},
              0.012f, kDark);
    }
    b.cylinderY({0, l1, 0}, 0.5f, 0.24f, 0.0f, kRed, 16);  // cap
}

void LandmarkMesh::quay(MeshBuilder& b, tw::Vec3 s) {
    const float hx = s.x * 0.5f, hz = s.z * 0.5f, y0 = -s.y * 0.5f, deck = y0 + 3;
    // The quay wall stands a fender's depth behind the box's water side, the fenders at it.
    const float front = -hz + 0.3f;
    b.box({-hx, y0, front}, {hx, deck, hz}, MeshBuilder::kTint);
    b.box({-hx, deck - 0.25f, front - 0.05f}, {hx, deck + 0.05f, front + 0.8f}, kCoping);
    for (float x = -hx + 4; x < hx - 2; x += 8) b.box({x - 0.4f, y0 + 0.4f, -hz}, {x + 0.4f, deck - 0.3f, front}, kFender);
    for (float x = -hx + 8; x < hx - 4; x += 10) {
        // Boxes, not turned posts: at harbour distances the difference is a pixel, the cost is not.
        b.box({x - 0.2f, deck, front + 1.0f}, {x + 0.2f, deck + 0.5f, front + 1.4f}, kFender);
        b.box({x - 0.3f, deck + 0.5f, front + 0.9f}, {x + 0.3f, deck + 0.62f, front + 1.5f}, kFender);
    }
    // Cranes on rails at the edge, their booms over the water: one to every 110 m or so.
    const float top = s.y * 0.5f;
    const int cranes = std::max(1, static_cast<int>(std::lround(s.x / 110)));
    for (int i = 0; i < cranes; ++i) {
        const float cx = -hx + s.x * (static_cast<float>(i) + 0.5f) / static_cast<float>(cranes) + (i % 2 ? 6.0f : -6.0f);
        const float z0 = front + 2, z1 = std::min(front + 11, hz - 1), beam = std::min(top - 2, deck + 14);
        for (float x : {cx - 4, cx + 4})
            for (float z : {z0, z1}) b.bar({x, deck, z}, {x, beam, z}, 0.5f, kCraneYellow);
        for (float z : {z0, z1}) b.bar({cx - 4, beam, z}, {cx + 4, beam, z}, 0.5f, kCraneYellow);
        b.box({cx - 1.5f, beam, z0 - 0.5f}, {cx + 1.5f, beam + 2.5f, z1}, kCraneYellow);  // machinery house
        b.bar({cx, beam + 1.2f, z1}, {cx, beam + 1.2f, -hz + 0.3f}, 0.6f, kCraneYellow);       // boom
        b.bar({cx, beam + 2.5f, z0}, {cx, top - 0.3f, z0 + 2}, 0.3f, kCraneYellow);           // mast
        b.bar({cx, top - 0.3f, z0 + 2}, {cx, beam + 1.5f, -hz + 1}, 0.12f, kFender);           // stay
    }
    // Behind the cranes, a run of warehouses, container yards and open quay of varied sizes,
    // the same for the same quay; a cluster of houses at the far end.
    const float back0 = std::min(front + 14, hz - 8), back1 = std::min(back0 + 16, hz - 1), room = top - deck - 0.1f;
    const float housesFrom = hx - std::min(34.0f, s.x * 0.25f);
    uint32_t seed = static_cast<uint32_t>(s.x * 7 + s.z * 13);
    auto pick = [&](uint32_t n) { seed = seed * 1664525u + 1013904223u; return (seed >> 16) % n; };
    int k = 0;
    for (float x = -hx + 6; x < housesFrom - 12; ++k) {
        const uint32_t kind = k == 0 ? 0 : pick(5);  // warehouses and yards alike, now and then open quay
        if (kind <= 1) {
            const float length = std::min(housesFrom - 4 - x, 20.0f + 4.0f * static_cast<float>(pick(4)));
            const float h = std::min(room, 8.0f + 2.0f * static_cast<float>(pick(4)));
            building(b, {x, deck, back0}, {x + length, deck + h, back1}, kWalls[pick(4)], kRoofs[pick(2)]);
            x += length + 4;
        } else if (kind <= 3) {
            // A container yard: rows of stacks one to three high.
            const float length = std::min(housesFrom - 4 - x, 26.0f);
            for (float cx = x; cx + 12 <= x + length; cx += 13)
                for (float cz = back0 + 1; cz + 2.5f <= back1; cz += 3.2f) {
                    const int high = 1 + static_cast<int>(pick(3));
                    for (int level = 0; level < high; ++level)
                        b.box({cx, deck + 2.6f * static_cast<float>(level), cz}, {cx + 12, deck + 2.6f * static_cast<float>(level) + 2.5f, cz + 2.4f},
                              kContainers[pick(5)]);
                }
            x += length + 4;
        } else {
            x += 12 + 2.0f * static_cast<float>(pick(4));  // open quay
        }
    }
    for (float x = housesFrom; x + 6 <= hx - 1; x += 7.5f) {
        const float h = std::min(room, 5.0f + static_cast<float>(pick(3)));
        building(b, {x, deck, hz - 9}, {x + 6, deck + h, hz - 2}, kWalls[pick(4)], kRoofs[pick(2)]);
    }
}

void LandmarkMesh::berth(MeshBuilder& b) {
    constexpr Color kMark{1, 1, 1, 1};
    const tw::Vec3 below{0, -1, 0};
    auto flat = [&](float x0, float z0, float x1, float z1, Color c) { b.quad({x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, below, c); };
    constexpr float e = 0.07f;  // border width, a share of the box
    flat(-0.5f + e, -0.5f + e * 0.5f, 0.5f - e, 0.5f - e * 0.5f, MeshBuilder::kTint);
    flat(-0.5f, -0.5f, 0.5f, -0.5f + e * 0.5f, kMark);
    flat(-0.5f, 0.5f - e * 0.5f, 0.5f, 0.5f, kMark);
    flat(-0.5f, -0.5f + e * 0.5f, -0.5f + e, 0.5f - e * 0.5f, kMark);
    flat(0.5f - e, -0.5f + e * 0.5f, 0.5f, 0.5f - e * 0.5f, kMark);
    // Chevrons a little above the fill, so the two never fight over depth.
    for (float z : {-0.25f, 0.0f, 0.25f})
        for (int side = -1; side <= 1; side += 2) {
            const float sx = static_cast<float>(side);
            b.quad({0, 0.01f, z + 0.08f}, {sx * 0.3f, 0.01f, z - 0.06f}, {sx * 0.3f, 0.01f, z - 0.12f}, {0, 0.01f, z + 0.02f}, {0, -1, z},
                   kMark);
        }
    b.data.twoSided = true;
}

void LandmarkMesh::lattice(MeshBuilder& b, tw::Vec3 s) {
    using tw::Vec3;
    // Laid out along x in metres, then turned so x is the box's longest side.
    const int axis = s.x >= s.y && s.x >= s.z ? 0 : (s.y >= s.z ? 1 : 2);
    const float length = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
    const float across0 = axis == 0 ? s.y : s.x, across1 = axis == 2 ? s.y : s.z;
    const float t = std::max(0.2f, std::min(across0, across1) * 0.16f);  // chords thick enough to show far off
    const float h0 = across0 * 0.5f - t * 0.5f, h1 = across1 * 0.5f - t * 0.5f, half = length * 0.5f - t * 0.5f;
    auto at = [&](float along, float u, float v) {
        if (axis == 0) return Vec3{along, u, v};
        if (axis == 1) return Vec3{u, along, v};
        return Vec3{u, v, along};
    };
    const float corners[4][2] = {{-h0, -h1}, {h0, -h1}, {h0, h1}, {-h0, h1}};
    for (const auto& c : corners) b.bar(at(-half - t * 0.5f, c[0], c[1]), at(half + t * 0.5f, c[0], c[1]), t, MeshBuilder::kTint);
    const int panels = std::max(1, static_cast<int>(std::lround(2 * half / std::max(across0, across1))));
    for (int i = 0; i <= panels; ++i) {
        const float a = -half + 2 * half * static_cast<float>(i) / static_cast<float>(panels);
        for (int k = 0; k < 4; ++k) {
            const auto &c = corners[k], &d = corners[(k + 1) % 4];
            b.bar(at(a, c[0], c[1]), at(a, d[0], d[1]), t * 0.6f, MeshBuilder::kTint);
            if (i == panels) continue;
            const float next = -half + 2 * half * static_cast<float>(i + 1) / static_cast<float>(panels);
            // Braces zig-zag from panel to panel.
            if ((i + k) % 2) b.bar(at(a, c[0], c[1]), at(next, d[0], d[1]), t * 0.5f, MeshBuilder::kTint);
            else b.bar(at(a, d[0], d[1]), at(next, c[0], c[1]), t * 0.5f, MeshBuilder::kTint);
        }
    }
}
