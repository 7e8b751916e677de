#include "desktop/AirportMesh.h"

#include <algorithm>
#include <cmath>

#include "desktop/MeshBuilder.h"

using tw::Color;
using tw::Vec3;

namespace {
constexpr Color kMark{0.95f, 0.95f, 0.92f, 1};
constexpr Color kGlass{0.28f, 0.4f, 0.5f, 1};  // light enough to read as glass in the shade
constexpr Color kFrame{0.3f, 0.32f, 0.35f, 1};
constexpr Color kRoof{0.55f, 0.56f, 0.58f, 1};
constexpr Color kPlant{0.7f, 0.7f, 0.68f, 1};
constexpr Color kRed{0.8f, 0.15f, 0.12f, 1};

// A flat mark lying on the surface at height y.
void mark(MeshBuilder& b, float x0, float z0, float x1, float z1, float y) {
    b.quad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {(x0 + x1) * 0.5f, y - 1, (z0 + z1) * 0.5f}, kMark);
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
