#include "desktop/LightMesh.h"

#include <cmath>

#include "desktop/MeshBuilder.h"

using tw::Vec3;

namespace {
// Paint black with share 1 − k: the renderer's colour scaled by k, so the light keeps its tint.
void put(MeshBuilder& b, Vec3 p, Vec3 n, float k) { b.data.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, 0, 0, 0, 1 - k}); }
}  // namespace

void LightMesh::halo(MeshBuilder& b) {
    // Rings at falling brightness: the glow's fall-off is a curve, not the one slope a fan gives.
    constexpr int kSides = 16;
    constexpr float kRings[] = {0, 0.12f, 0.25f, 0.5f};
    constexpr float kBright[] = {1, 0.55f, 0.22f, 0};
    const Vec3 n{0, 0, -1};
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < kSides; ++i) {
            const float a = 2 * tw::kPi * static_cast<float>(i) / kSides;
            put(b, {kRings[r] * std::cos(a), kRings[r] * std::sin(a), 0}, n, kBright[r]);
        }
    for (uint32_t r = 0; r < 3; ++r)
        for (uint32_t i = 0; i < kSides; ++i) {
            const uint32_t j = (i + 1) % kSides, a = r * kSides + i, c = a + kSides;
            if (r == 0) b.data.indices.insert(b.data.indices.end(), {i, c, (r + 1) * kSides + j});  // the centre ring is one point
            else b.data.indices.insert(b.data.indices.end(), {a, c, (r + 1) * kSides + j, a, (r + 1) * kSides + j, r * kSides + j});
        }
    b.data.twoSided = true;
}

void LightMesh::beam(MeshBuilder& b) {
    // Stations along the cone: bright at the lantern, fading as the light spreads.
    constexpr int kSides = 10, kStations = 6;
    for (int dir = -1; dir <= 1; dir += 2) {
        const auto first = static_cast<uint32_t>(b.data.vertices.size());
        for (int s = 0; s <= kStations; ++s) {
            const float t = static_cast<float>(s) / kStations;
            const float z = 0.5f * t * static_cast<float>(dir), r = 0.5f * t, k = (1 - t) * (1 - t);
            for (int i = 0; i < kSides; ++i) {
                const float a = 2 * tw::kPi * static_cast<float>(i) / kSides;
                put(b, {r * std::cos(a), r * std::sin(a), z}, Vec3{std::cos(a), std::sin(a), -0.5f * static_cast<float>(dir)}.normalized(), k);
            }
        }
        // The first station is the tip: fan it, then quads between stations.
        for (uint32_t s = 0; s < kStations; ++s)
            for (uint32_t i = 0; i < kSides; ++i) {
                const uint32_t j = (i + 1) % kSides, a = first + s * kSides, c = a + kSides;
                if (s == 0) b.data.indices.insert(b.data.indices.end(), {a, c + i, c + j});
                else b.data.indices.insert(b.data.indices.end(), {a + i, c + i, c + j, a + i, c + j, a + j});
            }
    }
    b.data.twoSided = true;
}
