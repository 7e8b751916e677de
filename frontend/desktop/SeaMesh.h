#pragma once
// The sea as a moving grid around the camera: N × N vertices placed on the ocean service's
// own surface (surfacePoint / surfaceNormal) every frame, so what a ship floats on is what
// the player sees. Spacing grows with distance from the centre (about 2 m near the camera,
// tens of metres at the edge), and the grid moves in whole near-spacing steps so the near
// water does not swim as the camera moves.
#include <vector>

#include "platform/Math.h"

namespace tw { class Ocean; }

class SeaMesh {
public:
    /// `resolution` vertices along each side (at least 8).
    explicit SeaMesh(int resolution = 128, float nearHalfExtent = 120);
    ~SeaMesh();
    SeaMesh(const SeaMesh&) = delete;
    SeaMesh& operator=(const SeaMesh&) = delete;

    /// GL buffers and the (fixed) index list.
    void init();
    /// Places the grid around the point the camera looks at, out to `radius` metres, and
    /// uploads it.
    void update(const tw::Ocean& ocean, tw::Vec3 eye, tw::Vec3 forward, float radius);
    /// The placing alone, into vertices() (no GL needed).
    void fill(const tw::Ocean& ocean, tw::Vec3 eye, tw::Vec3 forward, float radius);
    void draw() const;

    int resolution() const { return n_; }
    /// Interleaved position and normal, 6 floats per vertex, after the last update.
    const std::vector<float>& vertices() const { return vertices_; }
    /// Offset from the grid centre of grid line t ∈ [−1, 1]: nearHalf·t near the centre,
    /// reaching `radius` at the edges.
    static float offset(float t, float nearHalf, float radius);

private:
    int n_;
    float nearHalf_;
    std::vector<float> vertices_;
    std::vector<float> offsets_;
    float offsetsRadius_ = -1;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int indexCount_ = 0;
};
