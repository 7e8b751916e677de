#include "desktop/SeaMesh.h"

#include <epoxy/gl.h>

#include <cmath>

#include "platform/Ocean.h"

SeaMesh::SeaMesh(int resolution, float nearHalfExtent) : n_(std::max(8, resolution)), nearHalf_(nearHalfExtent) {}

SeaMesh::~SeaMesh() {
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

float SeaMesh::offset(float t, float nearHalf, float radius) {
    // Linear near the centre, cubic growth towards the edge: f(±1) = ±radius.
    const float far = std::max(0.0f, radius - nearHalf);
    return nearHalf * t + far * t * t * t;
}

void SeaMesh::init() {
    std::vector<uint32_t> idx;
    idx.reserve(static_cast<size_t>((n_ - 1) * (n_ - 1) * 6));
    for (int j = 0; j + 1 < n_; ++j)
        for (int i = 0; i + 1 < n_; ++i) {
            uint32_t a = static_cast<uint32_t>(j * n_ + i), b = a + 1, c = a + static_cast<uint32_t>(n_), d = c + 1;
            // Seen from above (y up, z forward) with the renderer's clockwise front faces.
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
    indexCount_ = static_cast<int>(idx.size());
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(static_cast<size_t>(n_ * n_) * 6 * sizeof(float)), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

void SeaMesh::update(const tw::Ocean& ocean, tw::Vec3 eye, tw::Vec3 forward, float radius) {
    fill(ocean, eye, forward, radius);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Orphan the old store so the driver need not wait for last frame's draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data());
}

void SeaMesh::fill(const tw::Ocean& ocean, tw::Vec3 eye, tw::Vec3 forward, float radius) {
    if (offsetsRadius_ != radius) {
        offsets_.resize(static_cast<size_t>(n_));
        for (int i = 0; i < n_; ++i) {
            float t = -1 + 2 * static_cast<float>(i) / static_cast<float>(n_ - 1);
            offsets_[static_cast<size_t>(i)] = offset(t, nearHalf_, radius);
        }
        offsetsRadius_ = radius;
    }
    // Centre a little ahead of the camera, where the eye spends the fine vertices, snapped to
    // the near spacing.
    tw::Vec3 flat{forward.x, 0, forward.z};
    flat = flat.sqrLength() > 1e-6f ? flat.normalized() : tw::Vec3{};
    const float step = 2 * nearHalf_ / static_cast<float>(n_ - 1);
    const float cx = std::round((eye.x + flat.x * nearHalf_ * 0.5f) / step) * step;
    const float cz = std::round((eye.z + flat.z * nearHalf_ * 0.5f) / step) * step;

    vertices_.resize(static_cast<size_t>(n_ * n_) * 6);
    const bool live = ocean.enabled();
    float* out = vertices_.data();
    for (int j = 0; j < n_; ++j) {
        const float z = cz + offsets_[static_cast<size_t>(j)];
        for (int i = 0; i < n_; ++i) {
            const float x = cx + offsets_[static_cast<size_t>(i)];
            // A disabled ocean is flat water at height 0, as the buoyancy takes it.
            tw::Vec3 p = live ? ocean.surfacePoint(x, z) : tw::Vec3{x, 0, z};
            tw::Vec3 nrm = live ? ocean.surfaceNormal(x, z) : tw::Vec3{0, 1, 0};
            *out++ = p.x, *out++ = p.y, *out++ = p.z;
            *out++ = nrm.x, *out++ = nrm.y, *out++ = nrm.z;
        }
    }
}

void SeaMesh::draw() const {
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}
