/*
 * Generates land as coloured triangles appended to a MeshBuilder. shore() and terrain() work in
 * metres, remember where their vertices start, and finally squeeze just those into the unit box;
 * rock() shapes a sphere in a builder of its own and appends the result. All variation comes from
 * hash() or fixed sine waves, so equal sizes give equal land. Sizes are divisors here and must be
 * above zero, which sizedName() checks when it parses them from a name.
 */
#include "desktop/LandMesh.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "desktop/MeshBuilder.h"

using tw::Color;
using tw::Vec3;

namespace {
constexpr Color kSand{0.86f, 0.79f, 0.60f, 1};
constexpr Color kWetSand{0.55f, 0.50f, 0.40f, 1};
constexpr Color kGrass{0.33f, 0.54f, 0.27f, 1};
constexpr Color kMeadow{0.50f, 0.62f, 0.30f, 1};
constexpr Color kCliff{0.50f, 0.47f, 0.42f, 1};
constexpr Color kPine{0.13f, 0.32f, 0.17f, 1};
constexpr Color kLeaf{0.22f, 0.42f, 0.18f, 1};
constexpr Color kRock{0.45f, 0.43f, 0.41f, 1};

float hash(uint32_t k) {
    k ^= k >> 16, k *= 0x7feb352du, k ^= k >> 15, k *= 0x846ca68bu, k ^= k >> 16;
    // Keeps 24 bits, which a float holds exactly, giving 0 to 1 with both ends included.
    return static_cast<float>(k & 0xffffffu) / static_cast<float>(0xffffff);
}

Color mix(Color a, Color b, float t) {
    return {tw::lerp(a.r, b.r, t), tw::lerp(a.g, b.g, t), tw::lerp(a.b, b.b, t), 1};
}

// Positions in metres into the unit box of that size; normals take the inverse stretch.
void intoUnitBox(MeshData& m, size_t from, Vec3 size) {
    for (size_t i = from; i < m.vertices.size(); ++i) {
        MeshVertex& v = m.vertices[i];
        v.px /= size.x, v.py /= size.y, v.pz /= size.z;
        // Positions are divided by the size, so normals are multiplied by it to stay perpendicular
        // to the squashed surface.
        const Vec3 n = Vec3{v.nx * size.x, v.ny * size.y, v.nz * size.z}.normalized();
        v.nx = n.x, v.ny = n.y, v.nz = n.z;
    }
}

// A grid of heights (metres) over the box, drawn with normals from its neighbours.
template <class Height, class Paint>
void heightGrid(MeshBuilder& b, Vec3 size, int nx, int nz, Height height, Paint paint) {
    const uint32_t first = static_cast<uint32_t>(b.data.vertices.size());
    auto at = [&](int i, int k) {
        const float x = (static_cast<float>(i) / static_cast<float>(nx) - 0.5f) * size.x;
        const float z = (static_cast<float>(k) / static_cast<float>(nz) - 0.5f) * size.z;
        return Vec3{x, height(x, z), z};
    };
    for (int k = 0; k <= nz; ++k)
        for (int i = 0; i <= nx; ++i) {
            const Vec3 p = at(i, k);
            // Slopes span both neighbours; at the border the index is clamped, so the difference
            // becomes one-sided instead of reading outside the box.
            const Vec3 dx = at(std::min(i + 1, nx), k) - at(std::max(i - 1, 0), k);
            const Vec3 dz = at(i, std::min(k + 1, nz)) - at(i, std::max(k - 1, 0));
            Vec3 n = cross(dz, dx).normalized();
            if (n.y < 0) n = -n;
            const Color c = paint(p, n, static_cast<uint32_t>(k * (nx + 1) + i));
            b.data.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
        }
    const uint32_t row = static_cast<uint32_t>(nx + 1);
    for (int k = 0; k < nz; ++k)
        for (int i = 0; i < nx; ++i) {
            // Vertices lie row by row, so c is the one straight across in the next row: with nx =
            // 6 a row has 7, and vertex 2 pairs with 9. Adding first skips what the builder
            // already held.
            const uint32_t a = first + static_cast<uint32_t>(k) * row + static_cast<uint32_t>(i), c = a + row;
            b.data.indices.insert(b.data.indices.end(), {a, a + 1, c + 1, a, c + 1, c});
        }
}
}  // namespace

bool LandMesh::sizedName(std::string_view full, std::string_view& name, Vec3& size) {
    const size_t at = full.find('@');
    if (at == std::string_view::npos) return false;
    // The name is set before the size has been parsed, so it changes even when the result is
    // false; size is written only on success.
    name = full.substr(0, at);
    float v[3] = {};
    const char* p = full.data() + at + 1;
    const char* end = full.data() + full.size();
    for (int i = 0; i < 3; ++i) {
        auto r = std::from_chars(p, end, v[i]);
        // Written as a negated test so that NaN is rejected along with zero and negative numbers.
        if (r.ec != std::errc() || !(v[i] > 0)) return false;
        p = r.ptr;
        if (i < 2) {
            if (p == end || *p != 'x') return false;
            ++p;
        }
    }
    // Trailing text makes the whole name invalid, so "shore@155x3x610m" fails.
    if (p != end) return false;
    size = {v[0], v[1], v[2]};
    return true;
}

void LandMesh::shore(MeshBuilder& b, Vec3 s) {
    // Sides straight down from the waterline (the box's middle) at the collider's edge, then
    // a beach up to the plateau a few metres in.
    const float beach = std::min({5.0f, s.x * 0.2f, s.z * 0.2f});
    const float hx = s.x * 0.5f, hz = s.z * 0.5f, top = s.y * 0.5f, bottom = -s.y * 0.5f;
    const size_t from = b.data.vertices.size();
    const Vec3 mid{0, 0, 0};
    const Vec3 edge[4] = {{-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz}};
    const Vec3 inner[4] = {{-hx + beach, top, -hz + beach}, {hx - beach, top, -hz + beach}, {hx - beach, top, hz - beach},
                           {-hx + beach, top, hz - beach}};
    for (int i = 0; i < 4; ++i) {
        const Vec3 a = edge[i], c = edge[(i + 1) % 4];
        b.quad({a.x, bottom, a.z}, {c.x, bottom, c.z}, c, a, mid, kWetSand);
        b.quad(a, c, inner[(i + 1) % 4], inner[i], {0, -s.y * 4, 0}, kSand);
    }
    b.quad(inner[0], inner[1], inner[2], inner[3], {0, bottom, 0}, kSand);
    intoUnitBox(b.data, from, s);
}

void LandMesh::terrain(MeshBuilder& b, Vec3 s) {
    // Hills from a few broad swells, seeded by the size; they fall to the plateau at the edges.
    const uint32_t seed = static_cast<uint32_t>(s.x * 7 + s.z * 13);
    float fx[4], fz[4], ph[4];
    for (int i = 0; i < 4; ++i) {
        // Each swell makes 0.8 to 3 full waves across the box, whatever its size. Three hash keys
        // per swell keep its two frequencies and its phase independent.
        fx[i] = (0.8f + 2.2f * hash(seed + static_cast<uint32_t>(i) * 3)) * 2 * tw::kPi / s.x;
        fz[i] = (0.8f + 2.2f * hash(seed + static_cast<uint32_t>(i) * 3 + 1)) * 2 * tw::kPi / s.z;
        ph[i] = 6.28f * hash(seed + static_cast<uint32_t>(i) * 3 + 2);
    }
    const float rim = std::min({30.0f, s.x * 0.25f, s.z * 0.25f});
    auto height = [&](float x, float z) {
        float h = 0;
        for (int i = 0; i < 4; ++i) h += std::sin(x * fx[i] + ph[i]) * std::cos(z * fz[i] - ph[i] * 0.7f) * (1.0f - 0.18f * static_cast<float>(i));
        h = std::max(0.0f, h * 0.45f + 0.35f);  // 0 … about 1, flat meadows between the hills
        // The distance to the nearest edge, as a share of the rim: 0 on the edge, 1 once past the
        // rim.
        const float e = std::clamp(std::min(s.x * 0.5f - std::fabs(x), s.z * 0.5f - std::fabs(z)) / rim, 0.0f, 1.0f);
        // The smoothstep in e flattens the slope at both ends of the rim. Heights run from 0.02 m
        // above the box's floor to 0.03 m below its top, so for a 20 m box from -9.98 to 9.97.
        return -s.y * 0.5f + (s.y - 0.05f) * std::min(1.0f, h) * e * e * (3 - 2 * e) + 0.02f;
    };
    auto paint = [&](Vec3 p, Vec3 n, uint32_t k) {
        const float up = (p.y + s.y * 0.5f) / s.y;
        Color c = mix(kGrass, kMeadow, hash(k * 17 + seed) * 0.6f);
        // Steepness and altitude add up to the share of cliff: n.y = 0.6 at up = 0.5 gives 1 -
        // 0.75 = 0.25. A level summit has a negative sum, clamped to 0, and stays green.
        if (n.y < 0.8f || up > 0.75f) c = mix(c, kCliff, std::clamp((0.85f - n.y) * 4 + (up - 0.75f) * 3, 0.0f, 1.0f));
        return c;
    };
    const size_t from = b.data.vertices.size();
    // Cells of about 8 m, between 6 and 40 a side: 200 m gives 25 cells, while 610 m stops at 40
    // cells of some 15 m.
    const int nx = std::clamp(static_cast<int>(s.x / 8), 6, 40), nz = std::clamp(static_cast<int>(s.z / 8), 6, 40);
    heightGrid(b, s, nx, nz, height, paint);
    // Trees on gentle ground: pines and round crowns, upright in metres.
    const int trees = std::clamp(static_cast<int>(s.x * s.z / 500), 4, 120);
    for (int t = 0; t < trees; ++t) {
        // Trees stay inside the rim, which takes at most a quarter from each side, so at least
        // half the width is left for them.
        const float x = (hash(seed * 31 + static_cast<uint32_t>(t) * 2) - 0.5f) * (s.x - 2 * rim);
        const float z = (hash(seed * 31 + static_cast<uint32_t>(t) * 2 + 1) - 0.5f) * (s.z - 2 * rim);
        const float y = height(x, z), tall = 4 + 4 * hash(seed + static_cast<uint32_t>(t) * 5);
        if (y + tall > s.y * 0.5f) continue;  // would poke out of the box
        // Two trees in three are pines. Their foot is sunk 0.3 m because height() is exact while
        // the drawn ground is flat between grid points and can lie lower; the floor of the box
        // limits it.
        if (t % 3) b.cylinderY({x, std::max(y - 0.3f, -s.y * 0.5f), z}, y + tall, tall * 0.3f, 0.0f, kPine, 6, true);
        else b.sphere({x, y + tall * 0.5f, z}, {tall * 0.35f, tall * 0.45f, tall * 0.35f}, kLeaf, 7, 4);
    }
    intoUnitBox(b.data, from, s);
}

void LandMesh::rock(MeshBuilder& b) {
    // A boulder: a sphere pushed in and out, its foot under the water.
    MeshBuilder own;
    constexpr int kSlices = 14, kStacks = 8;
    own.sphere({0, 0, 0}, {0.5f, 0.5f, 0.5f}, kRock, kSlices, kStacks);
    for (MeshVertex& v : own.data.vertices) {
        const float a = std::atan2(v.pz, v.px), e = v.py;
        // The angle is multiplied by whole numbers only, here and below, so the waves meet again
        // where atan2 jumps from π to -π and no seam opens.
        const float bump = 1 + 0.16f * std::sin(a * 3 + 1.3f) * std::cos(e * 7) + 0.08f * std::sin(a * 7 + e * 5);
        // Raising everything lower than -0.35 to that height gives the boulder a flat foot.
        v.px *= bump, v.pz *= bump, v.py = std::max(v.py * (1 + 0.1f * std::sin(a * 5)), -0.35f);
        const Color c = mix(kRock, kCliff, 0.5f + 0.5f * std::sin(a * 11 + e * 9));
        v.r = c.r, v.g = c.g, v.b = c.b;
    }
    Vec3 centre, size;
    MeshBuilder::fitUnitBox(own.data, centre, size);
    b.append(own.data);
}
