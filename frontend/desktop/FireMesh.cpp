#include "desktop/FireMesh.h"

#include <cmath>

#include "desktop/MeshBuilder.h"

using tw::Color;
using tw::Vec3;

namespace {
float hash(uint32_t k) {
    k ^= k >> 16, k *= 0x7feb352du, k ^= k >> 15, k *= 0x846ca68bu, k ^= k >> 16;
    return static_cast<float>(k & 0xffffffu) / static_cast<float>(0xffffff);
}

// A tongue of flame: rings narrowing to a point, its colour cooling from the root up.
void tongue(MeshBuilder& b, Vec3 base, float height, float radius, float lean) {
    constexpr int kRings = 5, kSegs = 10;
    const Color heat[kRings + 1] = {{1, 0.95f, 0.7f, 1}, {1, 0.8f, 0.35f, 1}, {1, 0.55f, 0.15f, 1},
                                    {0.8f, 0.3f, 0.05f, 1}, {0.4f, 0.12f, 0.02f, 1}, {0.1f, 0.03f, 0, 1}};
    const uint32_t first = static_cast<uint32_t>(b.data.vertices.size());
    for (int k = 0; k <= kRings; ++k) {
        const float t = static_cast<float>(k) / kRings;
        const float r = radius * (1 - t) * (0.6f + 0.4f * std::sin(t * 3.0f + 0.6f));
        const Vec3 c = base + Vec3{lean * t * t, height * t, 0};
        for (int i = 0; i <= kSegs; ++i) {
            const float a = 2 * tw::kPi * static_cast<float>(i) / kSegs;
            const Vec3 n{std::cos(a), 0.3f, std::sin(a)};
            const Vec3 p = c + Vec3{std::cos(a) * r, 0, std::sin(a) * r};
            b.data.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, heat[k].r, heat[k].g, heat[k].b, 1});
        }
    }
    const uint32_t row = kSegs + 1;
    for (int k = 0; k < kRings; ++k)
        for (int i = 0; i < kSegs; ++i) {
            const uint32_t a = first + static_cast<uint32_t>(k) * row + static_cast<uint32_t>(i), c = a + row;
            if (k + 1 == kRings) b.data.indices.insert(b.data.indices.end(), {a, c, a + 1});  // the tip ring is one point
            else b.data.indices.insert(b.data.indices.end(), {a, c, a + 1, a + 1, c, c + 1});
        }
}
}  // namespace

void FireMesh::fire(MeshBuilder& b) {
    tongue(b, {0, -0.5f, 0}, 1.0f, 0.28f, 0.08f);
    for (int i = 0; i < 6; ++i) {
        const float a = 2 * tw::kPi * static_cast<float>(i) / 6 + 0.4f * hash(static_cast<uint32_t>(i));
        const float d = 0.18f + 0.14f * hash(static_cast<uint32_t>(i) + 10);
        tongue(b, {std::cos(a) * d, -0.5f, std::sin(a) * d}, 0.45f + 0.35f * hash(static_cast<uint32_t>(i) + 20),
               0.13f + 0.06f * hash(static_cast<uint32_t>(i) + 30), 0.1f);
    }
    b.data.twoSided = true;
}

void FireMesh::smoke(MeshBuilder& b) {
    // Puffs growing as they rise and drift downwind, darkest near the fire.
    constexpr int kPuffs = 8;
    for (int i = 0; i < kPuffs; ++i) {
        const float t = static_cast<float>(i) / (kPuffs - 1);
        const float r = 0.12f + 0.16f * t;
        const Vec3 c{-0.25f + 0.5f * t * t + 0.06f * (hash(static_cast<uint32_t>(i)) - 0.5f), -0.5f + r + 0.82f * t * (1 - r), 0.08f * (hash(static_cast<uint32_t>(i) + 7) - 0.5f)};
        const float g = 0.12f + 0.3f * t;
        b.sphere(c, {r * (1.1f - 0.2f * t), r * 0.85f, r}, Color{g, g, g * 1.05f, 1}, 12, 7);
    }
}

void FireMesh::debris(MeshBuilder& b) {
    constexpr Color kCharred{0.1f, 0.09f, 0.08f, 1}, kPanel{0.75f, 0.76f, 0.78f, 1};
    for (int i = 0; i < 18; ++i) {
        const float a = 2 * tw::kPi * hash(static_cast<uint32_t>(i) * 3), d = 0.12f + 0.3f * hash(static_cast<uint32_t>(i) * 3 + 1);
        const float len = 0.06f + 0.1f * hash(static_cast<uint32_t>(i) * 3 + 2), turn = 6.28f * hash(static_cast<uint32_t>(i) + 50);
        const Vec3 c{std::cos(a) * d, 0, std::sin(a) * d};
        const Vec3 half{std::cos(turn) * len, 0.3f * (hash(static_cast<uint32_t>(i) + 60) - 0.5f), std::sin(turn) * len};
        b.bar(c - half, c + half, 0.03f + 0.03f * hash(static_cast<uint32_t>(i) + 70), i % 3 ? kCharred : kPanel);
    }
}
