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

void SeaMesh::fill(const tw::Ocean& ocean, tw::Vec3 eye, tw::Vec3 forward, float radius, float halfAngle) {
    const bool full = halfAngle >= tw::kPi;
    const float span = full ? 2 * tw::kPi : 2 * halfAngle;
    const float step = span / static_cast<float>(spokes_);
    // Bearing of the view on the sea plane (0 along +x, anticlockwise towards +z), snapped to
    // whole spoke steps so the spokes stay put while the camera turns a little.
    const float bearing = std::atan2(forward.z, forward.x);
    const float start = full ? 0.0f : std::round((bearing - halfAngle) / step) * step;
    const float cx = std::round(eye.x / kCentreStep) * kCentreStep, cz = std::round(eye.z / kCentreStep) * kCentreStep;

    std::vector<float> cosA(static_cast<size_t>(spokes_ + 1)), sinA(static_cast<size_t>(spokes_ + 1));
    for (int i = 0; i <= spokes_; ++i) {
        const float a = start + step * static_cast<float>(i);
        cosA[static_cast<size_t>(i)] = std::cos(a);
        sinA[static_cast<size_t>(i)] = std::sin(a);
    }
    vertices_.resize(static_cast<size_t>(vertexCount()) * 6);
    const bool live = ocean.enabled();
    float* out = vertices_.data();
    for (int k = 0; k < rings_; ++k) {
        const float r = ringRadius(k, rings_, radius);
        for (int i = 0; i <= spokes_; ++i) {
            const float x = cx + r * cosA[static_cast<size_t>(i)], z = cz + r * sinA[static_cast<size_t>(i)];
            // A disabled ocean is flat water at height 0, as the buoyancy takes it.
            const tw::Vec3 p = live ? ocean.surfacePoint(x, z) : tw::Vec3{x, 0, z};
            const tw::Vec3 n = live ? ocean.surfaceNormal(x, z) : tw::Vec3{0, 1, 0};
            *out++ = p.x, *out++ = p.y, *out++ = p.z;
            *out++ = n.x, *out++ = n.y, *out++ = n.z;
        }
    }
}

void SeaMesh::update(const tw::Ocean& ocean, tw::Vec3 eye, tw::Vec3 forward, float radius, float halfAngle) {
    fill(ocean, eye, forward, radius, halfAngle);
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
