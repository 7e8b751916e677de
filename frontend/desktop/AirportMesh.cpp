#include "desktop/AirportMesh.h"

#include <algorithm>
#include <cmath>

#include "desktop/MeshBuilder.h"

using tw::Color;
using tw::Vec3;

namespace {
constexpr Color kMark{0.95f, 0.95f, 0.92f, 1};
constexpr Color kGlass{0.42f, 0.55f, 0.66f, 1};  // sky-pale: reads as glass, not a black wall, in the shade
constexpr Color kFrame{0.3f, 0.32f, 0.35f, 1};
constexpr Color kRoof{0.55f, 0.56f, 0.58f, 1};
constexpr Color kPlant{0.7f, 0.7f, 0.68f, 1};
constexpr Color kRed{0.8f, 0.15f, 0.12f, 1};
constexpr Color kWetSand{0.55f, 0.50f, 0.40f, 1};
constexpr Color kSand{0.86f, 0.79f, 0.60f, 1};
constexpr Color kBank{0.40f, 0.50f, 0.28f, 1};
constexpr Color kGrass{0.33f, 0.54f, 0.27f, 1};
constexpr Color kMown{0.40f, 0.60f, 0.31f, 1};
constexpr Color kAsphalt{0.30f, 0.30f, 0.32f, 1};
constexpr Color kConcrete{0.62f, 0.62f, 0.60f, 1};
constexpr Color kTaxiLine{0.95f, 0.78f, 0.15f, 1};
constexpr Color kDoor{0.25f, 0.27f, 0.30f, 1};

// A flat mark lying on the surface at height y.
void mark(MeshBuilder& b, float x0, float z0, float x1, float z1, float y, Color paint = kMark) {
    b.quad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {(x0 + x1) * 0.5f, y - 1, (z0 + z1) * 0.5f}, paint);
}

// Positions laid out in metres around `centre` into the unit box of that size.
void intoBox(MeshData& m, Vec3 centre, Vec3 size) {
    for (MeshVertex& v : m.vertices) {
        v.px = (v.px - centre.x) / size.x, v.py = (v.py - centre.y) / size.y, v.pz = (v.pz - centre.z) / size.z;
        const Vec3 n = Vec3{v.nx * size.x, v.ny * size.y, v.nz * size.z}.normalized();
        v.nx = n.x, v.ny = n.y, v.nz = n.z;
    }
}
}  // namespace

void AirportMesh::runway(MeshBuilder& b, Vec3 s) {
    const float hx = s.x * 0.5f, hz = s.z * 0.5f, y0 = -s.y * 0.5f, top = s.y * 0.5f;
    // The asphalt a hair below the box's top; the paint lies on it.
    b.box({-hx, y0, -hz}, {hx, top - 0.01f, hz}, MeshBuilder::kTint);
    const float line = std::max(0.3f, s.x * 0.02f);
    for (float side : {-1.0f, 1.0f}) mark(b, side * (hx - 1.5f * line) - line * 0.5f, -hz + 2, side * (hx - 1.5f * line) + line * 0.5f, hz - 2, top);
    // Both ends: threshold bars across, touchdown marks in pairs beyond, then the centre line.
    const float barLength = std::min(30.0f, s.z * 0.07f), dash = std::min(30.0f, s.z * 0.06f);
    const int bars = std::max(2, static_cast<int>(s.x / 4.5f)) & ~1;
    for (float end : {-1.0f, 1.0f}) {
        const float z0 = end * (hz - 6), z1 = end * (hz - 6 - barLength);
        const float pitch = (s.x - 6 * line) / static_cast<float>(bars + 1);
        for (int i = 0; i < bars; ++i) {
            if (i == bars / 2 - 1 || i == bars / 2) continue;  // a gap on the centre line
            const float x = -hx + 3 * line + pitch * static_cast<float>(i + 1);
            mark(b, x - pitch * 0.3f, std::min(z0, z1), x + pitch * 0.3f, std::max(z0, z1), top);
        }
        for (int k = 0; k < 3; ++k) {
            const float za = end * (hz - 12 - barLength - 25.0f * static_cast<float>(k)), zb = za - end * std::min(22.0f, s.z * 0.05f);
            for (float side : {-1.0f, 1.0f})
                mark(b, side * s.x * 0.25f - s.x * 0.05f, std::min(za, zb), side * s.x * 0.25f + s.x * 0.05f, std::max(za, zb), top);
        }
    }
    const float clear = hz - 12 - barLength;
    for (float z = -clear; z + dash <= clear; z += dash * 1.8f) mark(b, -line * 0.5f, z, line * 0.5f, z + dash, top);
}

void AirportMesh::terminal(MeshBuilder& b, Vec3 s) {
    const float hx = s.x * 0.5f, hz = s.z * 0.5f, y0 = -s.y * 0.5f, y1 = s.y * 0.5f;
    // The hall stands between the gate pier on the runway side and the entrance canopy on the
    // land side, all inside the box.
    const float pier = std::min(6.0f, s.x * 0.2f), front = -hx + pier, back = hx - std::min(4.0f, s.x * 0.15f);
    const float roof = y1 - std::min(1.5f, s.y * 0.12f), hz0 = hz - 0.05f;
    b.box({front, y0, -hz0}, {back, roof, hz0}, MeshBuilder::kTint);
    b.box({front - 0.6f, roof, -hz}, {back + 0.3f, roof + 0.5f, hz}, kRoof);  // the roof slab overhangs the glass
    // The runway side glazed from the ground floor's top to the roof, mullions every 3 m.
    const float g0 = y0 + (roof - y0) * 0.3f;
    b.quad({front - 0.02f, g0, -hz0 + 1}, {front - 0.02f, g0, hz0 - 1}, {front - 0.02f, roof - 0.3f, hz0 - 1}, {front - 0.02f, roof - 0.3f, -hz0 + 1},
           {0, g0, 0}, kGlass);
    for (float z = -hz0 + 1; z <= hz0 - 1 + 0.01f; z += 3) b.box({front - 0.15f, g0, z - 0.1f}, {front, roof - 0.3f, z + 0.1f}, kFrame);
    // Window bands along the other sides, two floors.
    for (float f : {0.28f, 0.62f}) {
        const float w0 = y0 + (roof - y0) * f, w1 = w0 + (roof - y0) * 0.16f;
        b.quad({back + 0.02f, w0, -hz0 + 1}, {back + 0.02f, w0, hz0 - 1}, {back + 0.02f, w1, hz0 - 1}, {back + 0.02f, w1, -hz0 + 1}, {0, w0, 0}, kGlass);
        for (float z : {-hz0 - 0.02f, hz0 + 0.02f})
            b.quad({front + 1, w0, z}, {back - 1, w0, z}, {back - 1, w1, z}, {front + 1, w1, z}, {(front + back) * 0.5f, w0, 0}, kGlass);
    }
    // The entrance canopy on the land side, on posts.
    const float c0 = y0 + (roof - y0) * 0.22f;
    b.box({back, c0, -hz * 0.5f}, {hx, c0 + 0.4f, hz * 0.5f}, kRoof);
    for (float z : {-hz * 0.5f + 0.5f, hz * 0.5f - 0.5f}) b.box({hx - 0.8f, y0, z - 0.2f}, {hx - 0.4f, c0, z + 0.2f}, kFrame);
    // Plant on the roof, up to the box's top.
    for (float z : {-hz * 0.5f, 0.0f, hz * 0.4f}) b.box({(front + back) * 0.5f, roof + 0.5f, z - 2}, {(front + back) * 0.5f + 4, y1, z + 1.5f}, kPlant);
    // A low gate pier on the apron with two jet bridges reaching out from it.
    const float py = y0 + (roof - y0) * 0.3f, pz = hz * 0.45f;
    b.box({-hx + 0.5f, y0, -pz}, {front, py, pz}, kRoof);
    b.quad({-hx + 0.48f, y0 + (py - y0) * 0.35f, -pz + 1}, {-hx + 0.48f, y0 + (py - y0) * 0.35f, pz - 1}, {-hx + 0.48f, py - 0.4f, pz - 1},
           {-hx + 0.48f, py - 0.4f, -pz + 1}, {0, py, 0}, kGlass);
    for (float z : {-pz * 0.6f, pz * 0.6f}) b.box({-hx, py - 2.2f, z - 1.2f}, {-hx + 0.5f, py - 0.2f, z + 1.2f}, kFrame);
}

void AirportMesh::tower(MeshBuilder& b, Vec3 s) {
    const float y0 = -s.y * 0.5f, y1 = s.y * 0.5f, r = std::min(s.x, s.z) * 0.5f;
    // Shaft, a balcony ring under the cab, the cab leaning out with its glazing, the roof and a mast.
    const float cab0 = y1 - std::min(6.0f, s.y * 0.28f), cab1 = cab0 + std::min(3.6f, s.y * 0.16f), roof = cab1 + 0.5f;
    b.cylinderY({0, y0, 0}, cab0 - 1.2f, r * 0.5f, r * 0.4f, MeshBuilder::kTint, 16);
    b.cylinderY({0, cab0 - 1.2f, 0}, cab0, r * 0.4f, r * 0.85f, MeshBuilder::kTint, 16);  // the flare up to the cab
    b.cylinderY({0, cab0, 0}, cab0 + 0.4f, r * 0.9f, r * 0.9f, kFrame, 16);
    b.cylinderY({0, cab0 + 0.4f, 0}, cab1, r * 0.82f, r * 0.95f, kGlass, 8, false);
    for (int k = 0; k < 8; ++k) {  // the glazing bars
        const float a = 2 * tw::kPi * (static_cast<float>(k) + 0.5f) / 8;
        b.bar({r * 0.83f * std::cos(a), cab0 + 0.4f, r * 0.83f * std::sin(a)}, {r * 0.96f * std::cos(a), cab1, r * 0.96f * std::sin(a)}, 0.12f, kFrame);
    }
    b.cylinderY({0, cab1, 0}, roof, r, r * 0.9f, kRoof, 16);
    b.cylinderY({0, roof, 0}, y1, 0.08f, 0.05f, kRed, 6);
}

void AirportMesh::island(MeshBuilder& b, Vec3 s) {
    const float hx = s.x * 0.5f, hz = s.z * 0.5f, bottom = -std::min(1.5f, s.y * 0.4f), top = bottom + s.y, plateau = top - 0.1f;
    // The shore: rings round a rounded rectangle, each a little further in and higher, the beach
    // wider in some places than others. All rings share their corners' centres, so they never cross.
    constexpr float kR = 25, kIn = 14;  // outer corner radius; the plateau starts this far in
    struct Spot {
        float cx, cz, dx, dz;  // where a ring point starts from, and the way out
    };
    std::vector<Spot> spots;
    const float ex = hx - kR, ez = hz - kR;
    auto side = [&](float x0, float z0, float x1, float z1, float dx, float dz, int n) {
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            spots.push_back({tw::lerp(x0, x1, t), tw::lerp(z0, z1, t), dx, dz});
        }
    };
    auto corner = [&](float cx, float cz, float a0) {
        for (int k = 0; k < 6; ++k) {
            const float a = a0 + tw::kPi * 0.5f * static_cast<float>(k) / 6;
            spots.push_back({cx, cz, std::cos(a), std::sin(a)});
        }
    };
    const int alongZ = std::max(2, static_cast<int>(2 * ez / 20)), alongX = std::max(2, static_cast<int>(2 * ex / 18));
    side(ex, -ez, ex, ez, 1, 0, alongZ);
    corner(ex, ez, 0);
    side(ex, ez, -ex, ez, 0, 1, alongX);
    corner(-ex, ez, tw::kPi * 0.5f);
    side(-ex, ez, -ex, -ez, -1, 0, alongZ);
    corner(-ex, -ez, tw::kPi);
    side(-ex, -ez, ex, -ez, 0, -1, alongX);
    corner(ex, -ez, tw::kPi * 1.5f);
    constexpr int kRings = 6;
    const Color bands[kRings - 1] = {kWetSand, kWetSand, kSand, kBank, kGrass};
    auto ring = [&](size_t i, int k) {
        const Spot& p = spots[i % spots.size()];
        const float f = static_cast<float>(i % spots.size());
        const float n = 0.5f + 0.5f * std::sin(f * 0.7f) * std::cos(f * 0.23f + 1.0f);
        const float inset[kRings] = {0, 0.8f + 0.6f * n, 3.5f + 2 * n, 6.5f + 3 * n, 9.5f + 2.5f * n, kIn};
        const float y[kRings] = {bottom, -0.15f, 0.35f, 0.8f, 1.6f, plateau};
        const float r = kR - inset[k];
        return Vec3{p.cx + p.dx * r, y[k], p.cz + p.dz * r};
    };
    const Vec3 under{0, bottom - 100, 0};
    for (size_t i = 0; i < spots.size(); ++i)
        for (int k = 0; k + 1 < kRings; ++k) b.quad(ring(i, k), ring(i + 1, k), ring(i + 1, k + 1), ring(i, k + 1), under, bands[k]);
    // The plateau, mown in bands across it (they show the ship's speed from above), its edges
    // on the innermost ring's points so nothing cracks open between them.
    const float ix = hx - kIn, iz = hz - kIn, ir = kR - kIn;
    for (int i = 0; i < alongZ; ++i) {
        const float z0 = tw::lerp(-ez, ez, static_cast<float>(i) / alongZ), z1 = tw::lerp(-ez, ez, static_cast<float>(i + 1) / alongZ);
        b.quad({-ix, plateau, z0}, {ix, plateau, z0}, {ix, plateau, z1}, {-ix, plateau, z1}, under, i % 2 ? kMown : kGrass);
    }
    for (float end : {-1.0f, 1.0f})
        for (int i = 0; i < alongX; ++i) {
            const float x0 = tw::lerp(-ex, ex, static_cast<float>(i) / alongX), x1 = tw::lerp(-ex, ex, static_cast<float>(i + 1) / alongX);
            b.quad({x0, plateau, end * ez}, {x1, plateau, end * ez}, {x1, plateau, end * iz}, {x0, plateau, end * iz}, under, kGrass);
        }
    // The corners, a fan each round its centre.
    for (size_t i = 0; i < spots.size(); ++i) {
        const Spot &p = spots[i], &q = spots[(i + 1) % spots.size()];
        if (p.cx != q.cx || p.cz != q.cz) continue;
        b.triangle({p.cx, plateau, p.cz}, {p.cx + p.dx * ir, plateau, p.cz + p.dz * ir}, {q.cx + q.dx * ir, plateau, q.cz + q.dz * ir}, under,
                   kGrass);
    }
    // The taxiway beside the runway with its links to it, and the apron before the terminal.
    const float runwayEdge = -hx + 15 + 30, tw0 = runwayEdge + 4, tw1 = tw0 + 6;
    const float tz0 = -hz + 35, tz1 = hz - 45;
    auto paved = [&](float x0, float z0, float x1, float z1, Color paint) { b.box({x0, plateau - 0.05f, z0}, {x1, top - 0.01f, z1}, paint); };
    paved(tw0, tz0, tw1, tz1, kAsphalt);
    for (float z : {tz0, tz1 - 12, -hz * 0.43f}) paved(runwayEdge, z, tw0, z + 12, kAsphalt);
    const float az0 = -hz * 0.72f, az1 = -hz * 0.24f, ax1 = runwayEdge + 27;
    paved(tw1, az0, ax1, az1, kConcrete);
    mark(b, (tw0 + tw1) * 0.5f - 0.15f, tz0 + 6, (tw0 + tw1) * 0.5f + 0.15f, tz1 - 6, top, kTaxiLine);
    for (int k = 0; k < 3; ++k) {
        const float z = tw::lerp(az0, az1, (static_cast<float>(k) + 0.5f) / 3);
        mark(b, (tw0 + tw1) * 0.5f, z - 0.15f, ax1 - 2, z + 0.15f, top, kTaxiLine);
    }
    intoBox(b.data, {0, (bottom + top) * 0.5f, 0}, s);
}

void AirportMesh::hangar(MeshBuilder& b, Vec3 s) {
    // An arched roof along z on low side walls; the wide dark door is in the −z end wall.
    const float hx = s.x * 0.5f, hz = s.z * 0.5f, y0 = -s.y * 0.5f, wall = y0 + s.y * 0.25f;
    constexpr int kSegs = 12;
    auto arch = [&](int i, float z) {
        const float a = tw::kPi * static_cast<float>(i) / kSegs;
        return Vec3{hx * std::cos(a), wall + (s.y * 0.75f) * std::sin(a), z};
    };
    const Vec3 inside{0, y0, 0};
    for (int i = 0; i < kSegs; ++i) b.quad(arch(i, -hz), arch(i + 1, -hz), arch(i + 1, hz), arch(i, hz), inside, MeshBuilder::kTint);
    for (float x : {-hx, hx}) b.quad({x, y0, -hz}, {x, y0, hz}, {x, wall, hz}, {x, wall, -hz}, inside, MeshBuilder::kTint);
    for (float z : {-hz, hz}) {
        b.quad({-hx, y0, z}, {hx, y0, z}, {hx, wall, z}, {-hx, wall, z}, inside, kPlant);
        for (int i = 0; i < kSegs; ++i) b.triangle({0, wall, z}, arch(i, z), arch(i + 1, z), inside, kPlant);
    }
    const float dz = -hz - 0.02f, dx = hx * 0.75f, dy = wall + s.y * 0.35f;
    b.quad({-dx, y0, dz}, {dx, y0, dz}, {dx, dy, dz}, {-dx, dy, dz}, inside, kDoor);
}
