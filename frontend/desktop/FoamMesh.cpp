#include "desktop/FoamMesh.h"

#include <algorithm>
#include <cmath>

#include "desktop/MeshBuilder.h"

using tw::Color;
using tw::Vec3;

namespace {
float hash(int i, int j) {
    uint32_t h = static_cast<uint32_t>(i) * 73856093u ^ static_cast<uint32_t>(j) * 19349663u;
    h ^= h >> 13, h *= 0x5bd1e995u, h ^= h >> 15;
    return static_cast<float>(h & 1023u) / 1023.0f;
}

// Smooth value noise, 0 … 1: clumps of foam rather than a speckle per vertex.
float noise(float x, float y) {
    const int i = static_cast<int>(std::floor(x)), j = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(i), fy = y - static_cast<float>(j);
    fx = fx * fx * (3 - 2 * fx), fy = fy * fy * (3 - 2 * fy);
    const float a = hash(i, j), b = hash(i + 1, j), c = hash(i, j + 1), d = hash(i + 1, j + 1);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

// A grid over the x/z plane, its height and brightness given per point.
template <class Height, class Bright>
void sheet(MeshBuilder& b, int cols, int rows, Height height, Bright bright, Vec3 (*place)(float, float, float), Vec3 n) {
    const uint32_t first = static_cast<uint32_t>(b.data.vertices.size());
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(cols), v = static_cast<float>(j) / static_cast<float>(rows);
            const float k = std::clamp(bright(u, v), 0.0f, 1.0f);
            const Vec3 p = place(u, v, height(u, v));
            b.data.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, k, k, k, 1});
        }
    const uint32_t row = static_cast<uint32_t>(cols + 1);
    // Cells without foam are left out: blended pixels that add nothing still cost their fill.
    auto lit = [&](uint32_t v) { return b.data.vertices[v].r > 0.02f; };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const uint32_t a = first + static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i), c = a + row;
            if (!lit(a) && !lit(a + 1) && !lit(c) && !lit(c + 1)) continue;
            b.data.indices.insert(b.data.indices.end(), {a, a + 1, c + 1, a, c + 1, c});
        }
}
}  // namespace

void FoamMesh::wake(MeshBuilder& b) {
    // v runs from the stern (0) to the trail's end (1), u across it. Churned water from the
    // screws in clumps that spread, thin out and fade; two faint broken arms of the V.
    auto bright = [](float u, float v) {
        const float x = std::fabs(u - 0.5f) * 2;  // 0 on the centre line, 1 at the sides
        const float fade = std::pow(1 - v, 1.6f);
        const float clumps = 0.5f * noise(u * 9, v * 11) + 0.3f * noise(u * 21 + 3, v * 29 + 5) + 0.2f * noise(u * 43 + 7, v * 61 + 1);
        const float width = 0.16f + 0.34f * v, across = x / width;
        // Dense white just aft of the screws; further back the clumps part and dark water shows.
        const float churn = std::max(0.0f, 1 - across * across) * std::clamp(2.6f * clumps - 1.0f + 0.9f * (1 - v) * (1 - v), 0.0f, 1.0f);
        const float armAt = 0.22f + 0.78f * v;
        const float arm = std::max(0.0f, 1 - std::fabs(x - armAt) / (0.05f + 0.08f * v)) * 0.45f * (0.3f + clumps);
        const float wash = std::min(1.0f, v * 10 + 0.35f);  // the stern's own edge, not a hard line
        return fade * wash * std::max(churn, arm);
    };
    sheet(b, 28, 56, [](float, float) { return 0.0f; }, bright,
          [](float u, float v, float y) { return Vec3{u - 0.5f, y, 0.5f - v}; }, {0, 1, 0});
    b.data.twoSided = true;
}

void FoamMesh::spray(MeshBuilder& b) {
    // Each side: u along the hull from the stem (0) aft (1), v outwards and up; the sheet
    // curls away from the hull.
    for (int side = -1; side <= 1; side += 2) {
        auto bright = [](float u, float v) { return (1 - u) * (1 - v * v) * std::min(1.0f, u * 8 + 0.2f) * (0.5f + 0.6f * noise(u * 9, v * 5)); };
        if (side < 0)
            sheet(b, 10, 6, [](float, float v) { return v; }, bright,
                  [](float u, float v, float y) { return Vec3{-(0.08f + 0.42f * v * (0.4f + 0.6f * u)), y - 0.5f, 0.5f - u}; }, Vec3{-1, -0.4f, 0}.normalized());
        else
            sheet(b, 10, 6, [](float, float v) { return v; }, bright,
                  [](float u, float v, float y) { return Vec3{0.08f + 0.42f * v * (0.4f + 0.6f * u), y - 0.5f, 0.5f - u}; }, Vec3{1, -0.4f, 0}.normalized());
    }
    b.data.twoSided = true;
}

float FoamMesh::farOff(tw::Vec3 eye, tw::Vec3 at) {
    const float across = std::hypot(at.x - eye.x, at.z - eye.z), above = std::max(eye.y - at.y, 0.5f);
    return std::clamp(across / (kEdgeOn * above), 1.0f, 3.0f);
}

void FoamMesh::trail(MeshBuilder& b, const std::vector<WakePoint>& path, double now, float beam, float skip, tw::Vec3 eye) {
    const size_t n = path.size();
    if (n < 2) return;
    // From the stern back: the distance along the path, for the dark start.
    std::vector<float> along(n, 0);
    for (size_t i = n - 1; i-- > 0;) along[i] = along[i + 1] + (path[i + 1].at - path[i].at).length();
    const uint32_t first = static_cast<uint32_t>(b.data.vertices.size());
    std::vector<float> bright(n);
    for (size_t i = 0; i < n; ++i) {
        const WakePoint& p = path[i];
        const float age = static_cast<float>(now - p.clock), life = std::clamp(1 - age / kTrailLife, 0.0f, 1.0f);
        const float start = std::clamp(along[i] / std::max(skip, 0.01f), 0.0f, 1.0f);
        const float clumps = 0.6f + 0.4f * noise(p.at.x * 0.21f, p.at.z * 0.21f);
        const float far = farOff(eye, p.at);
        bright[i] = std::min(1.0f, 0.42f * std::sqrt(far) * p.strength * life * std::sqrt(life) * start * start * (3 - 2 * start) * clumps);
        const Vec3 d = path[std::min(i + 1, n - 1)].at - path[i > 0 ? i - 1 : 0].at;
        Vec3 right{d.z, 0, -d.x};
        right = right.sqrLength() > 1e-8f ? right.normalized() : Vec3{1, 0, 0};
        const float half = beam * (0.45f + 0.09f * age) * far;
        for (float s : {-1.0f, 0.0f, 1.0f}) {
            const Vec3 q = p.at + right * (s * half);
            const float k = s == 0 ? bright[i] : 0.0f;  // soft edges: the band is brightest down its middle
            b.data.vertices.push_back({q.x, q.y, q.z, 0, 1, 0, k, k, k, 1});
        }
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        if (bright[i] < 0.01f && bright[i + 1] < 0.01f) continue;  // dark: adds nothing but its fill
        const uint32_t a = first + static_cast<uint32_t>(i) * 3, c = a + 3;
        b.data.indices.insert(b.data.indices.end(), {a, a + 1, c + 1, a, c + 1, c, a + 1, a + 2, c + 2, a + 1, c + 2, c + 1});
    }
    b.data.twoSided = true;
}
