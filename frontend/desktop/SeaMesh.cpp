#include "desktop/SeaMesh.h"

#include <epoxy/gl.h>

#include <cmath>

#include "platform/Ocean.h"

namespace {
constexpr float kFirstRing = 0.4f;  // metres: the finest spacing, under the camera
constexpr float kCentreStep = 0.5f;  // the centre moves in steps of this, metres
}  // namespace

SeaMesh::SeaMesh(int spokes, int rings) : spokes_(std::max(8, spokes)), rings_(std::max(8, rings)) {}

SeaMesh::~SeaMesh() {
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void SeaMesh::resize(int spokes, int rings) {
    spokes = std::max(8, spokes), rings = std::max(8, rings);
    if (spokes == spokes_ && rings == rings_) return;
    spokes_ = spokes, rings_ = rings;
    if (!vao_) return;  // init() builds at the new size
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    vao_ = vbo_ = ibo_ = 0;
    init();
}

float SeaMesh::ringRadius(int k, int rings, float radius) {
    if (k <= 0) return 0;
    const float growth = std::pow(std::max(radius, kFirstRing * 2) / kFirstRing, 1.0f / static_cast<float>(rings - 2));
    return kFirstRing * std::pow(growth, static_cast<float>(k - 1));
}

void SeaMesh::init() {
    const int cols = spokes_ + 1;
    std::vector<uint32_t> idx;
    idx.reserve(static_cast<size_t>(spokes_ * (rings_ - 1) * 6));
    for (int k = 0; k + 1 < rings_; ++k)
        for (int i = 0; i < spokes_; ++i) {
            uint32_t a = static_cast<uint32_t>(k * cols + i), b = a + 1, c = a + static_cast<uint32_t>(cols), d = c + 1;
            // Spokes turn from +x towards +z (anticlockwise seen from above) and rings grow
            // outwards; this winding faces up with the renderer's clockwise front faces.
            idx.insert(idx.end(), {a, b, c, b, d, c});
        }
    indexCount_ = static_cast<int>(idx.size());
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(static_cast<size_t>(vertexCount()) * 6 * sizeof(float)), nullptr,
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

namespace {
// The patch of sea all four corner rays meet, as an origin and two edges (in the view's
// bearing), or false when some ray misses it (looks above the horizon or too far).
bool footprint(const SeaMesh::View& v, float seaY, tw::Vec3& origin, tw::Vec3& alongCols, tw::Vec3& alongRows) {
    if (!v.corners) return false;
    tw::Vec3 flat{v.forward.x, 0, v.forward.z};
    flat = flat.sqrLength() > 1e-6f ? flat.normalized() : tw::Vec3{0, 0, 1};
    const tw::Vec3 side{flat.z, 0, -flat.x};
    float u0 = 1e30f, u1 = -1e30f, w0 = 1e30f, w1 = -1e30f;
    for (int c = 0; c < 4; ++c) {
        const tw::Vec3 d = v.corners[c];
        if (d.y > -0.05f * d.length()) return false;
        const float t = (seaY - v.eye.y) / d.y;
        const tw::Vec3 hit = v.eye + d * t - tw::Vec3{v.eye.x, 0, v.eye.z};
        if (tw::Vec3{hit.x, 0, hit.z}.length() > v.radius) return false;
        const float u = dot(hit, side), w = dot(hit, flat);
        u0 = std::min(u0, u), u1 = std::max(u1, u), w0 = std::min(w0, w), w1 = std::max(w1, w);
    }
    // A margin for waves that rise into view at the edges.
    const float mu = 0.08f * (u1 - u0) + 3, mw = 0.08f * (w1 - w0) + 3;
    u0 -= mu, u1 += mu, w0 -= mw, w1 += mw;
    origin = tw::Vec3{v.eye.x, 0, v.eye.z} + side * u0 + flat * w0;
    alongCols = flat * (w1 - w0);  // columns run along the view, rows across it
    alongRows = side * (u1 - u0);
    return true;
}
}  // namespace

bool SeaMesh::seesOnlySea(const View& v, float seaLevel) {
    tw::Vec3 o, a, b;
    return footprint(v, seaLevel, o, a, b);
}

void SeaMesh::fill(const tw::Ocean& ocean, const View& v) {
    vertices_.resize(static_cast<size_t>(vertexCount()) * 6);
    const bool live = ocean.enabled();
    float* out = vertices_.data();
    auto put = [&](float x, float z) {
        // A disabled ocean is flat water at height 0, as the buoyancy takes it.
        const tw::Vec3 p = live ? ocean.surfacePoint(x, z) : tw::Vec3{x, 0, z};
        const tw::Vec3 n = live ? ocean.surfaceNormal(x, z) : tw::Vec3{0, 1, 0};
        *out++ = p.x, *out++ = p.y, *out++ = p.z;
        *out++ = n.x, *out++ = n.y, *out++ = n.z;
    };

    tw::Vec3 origin, cols, rows;
    if (footprint(v, live ? ocean.seaLevel() : 0.0f, origin, cols, rows)) {
        // Row k steps across the view, column i along it: the same turn as the polar grid's
        // rings (outwards) and spokes (anticlockwise), so the same winding faces up.
        const tw::Vec3 di = cols / static_cast<float>(spokes_), dk = rows / static_cast<float>(rings_ - 1);
        const float sx = std::round(origin.x / kCentreStep) * kCentreStep, sz = std::round(origin.z / kCentreStep) * kCentreStep;
        for (int k = 0; k < rings_; ++k)
            for (int i = 0; i <= spokes_; ++i) {
                const tw::Vec3 p = tw::Vec3{sx, 0, sz} + dk * static_cast<float>(k) + di * static_cast<float>(i);
                put(p.x, p.z);
            }
        return;
    }

    const bool full = v.halfAngle >= tw::kPi;
    const float span = full ? 2 * tw::kPi : 2 * v.halfAngle;
    const float step = span / static_cast<float>(spokes_);
    // Bearing of the view on the sea plane (0 along +x, anticlockwise towards +z), snapped to
    // whole spoke steps so the spokes stay put while the camera turns a little.
    const float bearing = std::atan2(v.forward.z, v.forward.x);
    const float start = full ? 0.0f : std::round((bearing - v.halfAngle) / step) * step;
    const float cx = std::round(v.eye.x / kCentreStep) * kCentreStep, cz = std::round(v.eye.z / kCentreStep) * kCentreStep;
    std::vector<float> cosA(static_cast<size_t>(spokes_ + 1)), sinA(static_cast<size_t>(spokes_ + 1));
    for (int i = 0; i <= spokes_; ++i) {
        const float a = start + step * static_cast<float>(i);
        cosA[static_cast<size_t>(i)] = std::cos(a);
        sinA[static_cast<size_t>(i)] = std::sin(a);
    }
    for (int k = 0; k < rings_; ++k) {
        const float r = ringRadius(k, rings_, v.radius);
        for (int i = 0; i <= spokes_; ++i) put(cx + r * cosA[static_cast<size_t>(i)], cz + r * sinA[static_cast<size_t>(i)]);
    }
}

void SeaMesh::update(const tw::Ocean& ocean, const View& v) {
    fill(ocean, v);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Orphan the old store so the driver need not wait for last frame's draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data());
}

void SeaMesh::draw() const {
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}
