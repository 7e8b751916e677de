#pragma once
// The sea as a moving mesh around the camera, placed on the ocean service's own surface
// (surfacePoint / surfaceNormal) every frame, so what a ship floats on is what the player
// sees. The mesh is a polar grid centred under the camera: rings whose spacing grows
// geometrically with distance (half a metre close by, tens of metres at the horizon)
// and spokes across the view's horizontal field (the full circle when the camera looks
// steeply down). A view thus spends its vertices where it sees them, at a roughly even
// density on screen, which matters most to a software rasteriser. A view that sees only
// water (the top view) gets the same vertices as an even grid over what it sees instead.
// The grid turns and moves in whole steps, so the near water does not swim as the camera
// moves.
#include <vector>

#include "platform/Math.h"

namespace tw { class Ocean; }

class SeaMesh {
public:
    /// `spokes` segments across the field, `rings` circles out to the edge (at least 8 each).
    explicit SeaMesh(int spokes = 48, int rings = 80);
    ~SeaMesh();
    SeaMesh(const SeaMesh&) = delete;
    SeaMesh& operator=(const SeaMesh&) = delete;

    /// GL buffers and the (fixed) index list.
    void init();
    /// What a view shows of the sea.
    struct View {
        tw::Vec3 eye, forward;
        float radius = 1500;    ///< how far the mesh reaches, metres
        float halfAngle = 3.2f;  ///< bearing either side of the view, radians; π or more: all round
        /// Directions through the viewport's four corners; when all four meet the sea within
        /// `radius`, the mesh is an even grid over that patch.
        const tw::Vec3* corners = nullptr;
    };
    /// Whether all four corner rays meet the sea within the radius: the view shows only water
    /// (and no horizon to hide in fog).
    static bool seesOnlySea(const View& v, float seaLevel);
    /// Places the mesh for the view and uploads it.
    void update(const tw::Ocean& ocean, const View& v);
    /// The placing alone, into vertices() (no GL needed).
    void fill(const tw::Ocean& ocean, const View& v);
    void draw() const;
    int indexCount() const { return indexCount_; }
    /// A finer or coarser grid; rebuilds the GL buffers when the size changes.
    void resize(int spokes, int rings);

    int vertexCount() const { return (spokes_ + 1) * rings_; }
    /// Interleaved position and normal, 6 floats per vertex, after the last fill.
    const std::vector<float>& vertices() const { return vertices_; }
    /// Distance of ring k (0 … rings − 1) from the centre: 0, then geometric out to `radius`.
    static float ringRadius(int k, int rings, float radius);

private:
    int spokes_, rings_;
    std::vector<float> vertices_;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int indexCount_ = 0;
};
