/*
 * Turns a mesh name into triangles. build() lowercases the name, picks a branch and fills a
 * temporary builder, through the primitives here or the specialised mesh builders; orient() then
 * matches winding to normals and the data is moved out. The primitives append to the one `data`
 * member, so a shape is made by stacking calls. They set normals but leave index order open, so a
 * mesh assembled without build() needs its own orient() call. The shapes drawn here are laid out
 * around a unit box centred on the origin.
 */
#include "desktop/MeshBuilder.h"

#include "desktop/AirportMesh.h"
#include "desktop/BridgeMesh.h"
#include "desktop/CabinMesh.h"
#include "desktop/FireMesh.h"
#include "desktop/FoamMesh.h"
#include "desktop/LandMesh.h"
#include "desktop/LandmarkMesh.h"
#include "desktop/LightMesh.h"
#include "desktop/ShipMesh.h"

#include <algorithm>
#include <cmath>
#include <string>

using tw::Color;
using tw::Vec2;
using tw::Vec3;

namespace {
constexpr Color kWhite{0.93f, 0.93f, 0.90f, 1};
constexpr Color kWindow{0.10f, 0.13f, 0.18f, 1};
constexpr Color kBottom{0.22f, 0.07f, 0.06f, 1};  // dark antifouling below the waterline
constexpr Color kPlanks{0.62f, 0.55f, 0.45f, 1};
constexpr Color kDark{0.14f, 0.14f, 0.15f, 1};
constexpr Color kLamp{1.0f, 0.88f, 0.35f, 1};
constexpr Color kArrowRim{0.10f, 0.06f, 0.02f, 1};

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower() is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast to unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

// Appends without looking for an equal vertex, so faces that meet at an edge can keep different
// normals and colours. The returned index stays valid because the primitives only add to the list.
uint32_t MeshBuilder::vertex(Vec3 p, Vec3 n, Color c) {
    data.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
    return static_cast<uint32_t>(data.vertices.size() - 1);
}

// Adds one flat-shaded face with three vertices of its own. `inside` is a point behind the face:
// the normal is flipped if it points towards it, so callers may give the corners in either order.
// Only the normal is corrected here; the index order waits for orient().
void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 inside, Color paint) {
    Vec3 n = cross(b - a, c - a);
    // The cross product's length is twice the area, so this drops faces whose doubled area is
    // below 1e-7. Normalising such a vector would give a meaningless direction.
    if (n.sqrLength() < 1e-14f) return;  // degenerate (a pointed bow's tip)
    n = n.normalized();
    if (dot(n, (a + b + c) * (1.0f / 3) - inside) < 0) n = -n;
    data.indices.push_back(vertex(a, n, paint));
    data.indices.push_back(vertex(b, n, paint));
    data.indices.push_back(vertex(c, n, paint));
}

// Corners must run round the outline, since the split is along a–c. Each half finds its own
// normal, so a slightly bent quad gets a crease there.
void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside, Color paint) {
    triangle(a, b, c, inside, paint);
    triangle(a, c, d, inside, paint);
}

// Makes each triangle's winding agree with its stored normals: afterwards cross(b − a, c − a) does
// not point against their sum. Swapping two indices turns the face without touching vertices,
// which may be shared. Run it once the normals are final, because they are what decides. Triangles
// without area give a dot product of 0 and stay as they are.
void MeshBuilder::orient() {
    for (size_t t = 0; t + 2 < data.indices.size(); t += 3) {
        const MeshVertex& a = data.vertices[data.indices[t]];
        const MeshVertex& b = data.vertices[data.indices[t + 1]];
        const MeshVertex& c = data.vertices[data.indices[t + 2]];
        Vec3 pa{a.px, a.py, a.pz}, pb{b.px, b.py, b.pz}, pc{c.px, c.py, c.pz};
        Vec3 n = cross(pb - pa, pc - pa);
        Vec3 avg{a.nx + b.nx + c.nx, a.ny + b.ny + c.ny, a.nz + b.nz + c.nz};
        if (dot(n, avg) < 0) std::swap(data.indices[t + 1], data.indices[t + 2]);
    }
}

// A square bar of thickness t along the line from a to c, with four sides and open ends. Lines
// shorter than about 1e-4 are dropped, since they have no usable direction.
void MeshBuilder::bar(Vec3 a, Vec3 c, float t, Color paint) {
    const Vec3 axis = c - a;
    if (axis.sqrLength() < 1e-8f) return;
    const Vec3 dir = axis.normalized();
    // A helper axis that is nearly parallel to the bar would give a cross product close to zero,
    // so steep bars use x instead of y.
    const Vec3 side = cross(dir, std::fabs(dir.y) > 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0}).normalized() * (t * 0.5f);
    const Vec3 up = cross(side, dir).normalized() * (t * 0.5f);
    const Vec3 mid = (a + c) * 0.5f;
    // The offsets go round the square, so neighbours i and i + 1 share a side. Each is half a
    // thickness off along both directions.
    const Vec3 o[4] = {side + up, side - up, -side - up, -side + up};
    for (int i = 0; i < 4; ++i) quad(a + o[i], c + o[i], c + o[(i + 1) % 4], a + o[(i + 1) % 4], mid, paint);
}

// Moves and scales the mesh to fill −0.5..0.5 on each axis and reports the former centre and
// extent. The mesh needs some extent on all three axes, because each coordinate is divided by it;
// an empty mesh skips that and reports a negative size.
void MeshBuilder::fitUnitBox(MeshData& m, Vec3& centre, Vec3& size) {
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const MeshVertex& v : m.vertices) {
        lo = {std::min(lo.x, v.px), std::min(lo.y, v.py), std::min(lo.z, v.pz)};
        hi = {std::max(hi.x, v.px), std::max(hi.y, v.py), std::max(hi.z, v.pz)};
    }
    centre = (lo + hi) * 0.5f, size = hi - lo;
    // Normals take the inverse stretch so they stay true once the renderer's size stretches
    // the box back.
    for (MeshVertex& v : m.vertices) {
        v.px = (v.px - centre.x) / size.x, v.py = (v.py - centre.y) / size.y, v.pz = (v.pz - centre.z) / size.z;
        // For a mesh 10 long and 1 high, x is divided by 10 while the normal's x is multiplied by
        // 10. Stretching back divides it again, which restores the slope.
        const Vec3 n = Vec3{v.nx * size.x, v.ny * size.y, v.nz * size.z}.normalized();
        v.nx = n.x, v.ny = n.y, v.nz = n.z;
    }
}

// Copies the vertices and shifts the indices by the count held before, so base must be read first.
// Only vertices and indices are taken, not the twoSided flag. `m` must not be this builder's own
// data, since inserting a vector into itself from its own range is undefined.
void MeshBuilder::append(const MeshData& m) {
    const uint32_t base = static_cast<uint32_t>(data.vertices.size());
    data.vertices.insert(data.vertices.end(), m.vertices.begin(), m.vertices.end());
    for (uint32_t i : m.indices) data.indices.push_back(base + i);
}

void MeshBuilder::box(Vec3 lo, Vec3 hi, Color paint) {
    const Vec3 mid = (lo + hi) * 0.5f;
    Vec3 p[8];
    // The bits of i choose the corner: 1 for x, 2 for y, 4 for z. So p[5] is high x, low y, high
    // z, and the faces below list corners that differ by one bit at a time.
    for (int i = 0; i < 8; ++i) p[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    quad(p[0], p[2], p[6], p[4], mid, paint);  // -x
    quad(p[1], p[3], p[7], p[5], mid, paint);  // +x
    quad(p[0], p[1], p[5], p[4], mid, paint);  // -y
    quad(p[2], p[3], p[7], p[6], mid, paint);  // +y
    quad(p[0], p[1], p[3], p[2], mid, paint);  // -z
    quad(p[4], p[5], p[7], p[6], mid, paint);  // +z
}

// An upright tube or cone from base.y to y1, which is a height in the same frame and not a length.
// r0 is the radius at base.y and r1 at y1; zs scales the section along z, making it an ellipse.
// Side vertices are shared between neighbouring segments, so the curve shades smoothly.
void MeshBuilder::cylinderY(Vec3 base, float y1, float r0, float r1, Color paint, int segs, bool caps, float zs) {
    const float y0 = base.y, h = y1 - y0;
    // The side's normal leans by the taper.
    const float lean = h != 0 ? (r0 - r1) / h : 0;
    const uint32_t first = static_cast<uint32_t>(data.vertices.size());
    // Runs to segs inclusive: the last pair repeats the first position, so the final segment can
    // use the same index arithmetic without wrapping.
    for (int i = 0; i <= segs; ++i) {
        float a = 2 * tw::kPi * static_cast<float>(i) / static_cast<float>(segs);
        float cx = std::cos(a), sz = std::sin(a);
        // lean tilts the normal upwards when the tube narrows: from 0.3 to 0.12 over a height of
        // 0.56 it is about 0.32. Dividing by zs keeps the normal perpendicular to a squeezed
        // section.
        Vec3 n = Vec3{cx, lean, sz / (zs != 0 ? zs : 1)}.normalized();
        vertex({base.x + cx * r0, y0, base.z + sz * r0 * zs}, n, paint);
        vertex({base.x + cx * r1, y1, base.z + sz * r1 * zs}, n, paint);
    }
    for (int i = 0; i < segs; ++i) {
        // Each ring step added a lower and an upper vertex, so a and b are this step's pair and c
        // and d the next one's.
        uint32_t a = first + 2 * static_cast<uint32_t>(i), b = a + 1, c = a + 2, d = a + 3;
        data.indices.insert(data.indices.end(), {a, c, b, b, c, d});
    }
    if (!caps) return;
    for (int end = 0; end < 2; ++end) {
        const float y = end ? y1 : y0, r = end ? r1 : r0;
        // A cone's tip has no disc to close. Other ends get vertices of their own with a vertical
        // normal, which keeps the rim sharp instead of blending into the side.
        if (r <= 0) continue;
        Vec3 n{0, end ? 1.0f : -1.0f, 0};
        uint32_t centre = vertex({base.x, y, base.z}, n, paint);
        uint32_t ring = static_cast<uint32_t>(data.vertices.size());
        for (int i = 0; i <= segs; ++i) {
            float a = 2 * tw::kPi * static_cast<float>(i) / static_cast<float>(segs);
            vertex({base.x + std::cos(a) * r, y, base.z + std::sin(a) * r * zs}, n, paint);
        }
        for (int i = 0; i < segs; ++i)
            data.indices.insert(data.indices.end(), {centre, ring + static_cast<uint32_t>(i), ring + static_cast<uint32_t>(i) + 1});
    }
}

// The same strip-and-fan scheme laid along z, with an elliptical section centred on c. The radii
// do not change along the length, and both ends are closed. rx and ry must not be zero, as the
// normals divide by them.
void MeshBuilder::cylinderZ(float z0, float z1, float rx, float ry, Vec2 c, Color paint, int segs) {
    const uint32_t first = static_cast<uint32_t>(data.vertices.size());
    for (int i = 0; i <= segs; ++i) {
        float a = 2 * tw::kPi * static_cast<float>(i) / static_cast<float>(segs);
        float ca = std::cos(a), sa = std::sin(a);
        Vec3 n = Vec3{ca / rx, sa / ry, 0}.normalized();
        vertex({c.x + ca * rx, c.y + sa * ry, z0}, n, paint);
        vertex({c.x + ca * rx, c.y + sa * ry, z1}, n, paint);
    }
    for (int i = 0; i < segs; ++i) {
        uint32_t a = first + 2 * static_cast<uint32_t>(i), b = a + 1, cc = a + 2, d = a + 3;
        data.indices.insert(data.indices.end(), {a, cc, b, b, cc, d});
    }
    for (int end = 0; end < 2; ++end) {
        const float z = end ? z1 : z0;
        Vec3 n{0, 0, end ? 1.0f : -1.0f};
        uint32_t centre = vertex({c.x, c.y, z}, n, paint);
        uint32_t ring = static_cast<uint32_t>(data.vertices.size());
        for (int i = 0; i <= segs; ++i) {
            float a = 2 * tw::kPi * static_cast<float>(i) / static_cast<float>(segs);
            vertex({c.x + std::cos(a) * rx, c.y + std::sin(a) * ry, z}, n, paint);
        }
        for (int i = 0; i < segs; ++i)
            data.indices.insert(data.indices.end(), {centre, ring + static_cast<uint32_t>(i), ring + static_cast<uint32_t>(i) + 1});
    }
}

// An ellipsoid with radii r, built in rows from the bottom pole to the top. Each row repeats its
// first vertex at the end, and a pole is a whole row of vertices at one spot.
void MeshBuilder::sphere(Vec3 c, Vec3 r, Color paint, int slices, int stacks) {
    const uint32_t first = static_cast<uint32_t>(data.vertices.size());
    for (int j = 0; j <= stacks; ++j) {
        float v = tw::kPi * static_cast<float>(j) / static_cast<float>(stacks);
        for (int i = 0; i <= slices; ++i) {
            float u = 2 * tw::kPi * static_cast<float>(i) / static_cast<float>(slices);
            Vec3 d{std::sin(v) * std::cos(u), -std::cos(v), std::sin(v) * std::sin(u)};
            // An ellipsoid's normal is the unit-sphere direction divided by the radii, so a
            // flattened shape faces mostly along its short axis.
            Vec3 n = Vec3{d.x / r.x, d.y / r.y, d.z / r.z}.normalized();
            vertex({c.x + d.x * r.x, c.y + d.y * r.y, c.z + d.z * r.z}, n, paint);
        }
    }
    const uint32_t row = static_cast<uint32_t>(slices + 1);
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            uint32_t a = first + static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i), b = a + 1, cc = a + row,
                     d = cc + 1;
            // The poles' rows are one point: skip the triangles that would have no area there.
            if (j > 0) data.indices.insert(data.indices.end(), {a, cc, b});
            // At the top row cc and d coincide, as a and b do at the bottom. What is left is
            // slices * 2 * (stacks − 1) triangles, 168 for the buoy lamp's 12 by 8.
            if (j + 1 < stacks) data.indices.insert(data.indices.end(), {b, cc, d});
        }
}

// Raises an outline in the ground plane into a prism; a Vec2's y is the world z. `inside` must see
// every edge in a straight line, because both end faces are fans around it. The outline is closed
// automatically, so the first point is not repeated.
void MeshBuilder::extrudeXZ(const std::vector<Vec2>& poly, Vec2 inside, float y0, float y1, Color paint) {
    const size_t n = poly.size();
    const Vec3 mid{inside.x, (y0 + y1) * 0.5f, inside.y};
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % n];
        // Faces of a non-convex outline are oriented by their own outward side, not `mid`.
        Vec3 edge{b.x - a.x, 0, b.y - a.y};
        Vec3 out = cross(edge, Vec3{0, 1, 0});
        Vec2 centre{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
        // Which side is outside: the polygon's winding decides, taken from its signed area.
        float area = 0;
        for (size_t k = 0; k < n; ++k) area += poly[k].x * poly[(k + 1) % n].y - poly[(k + 1) % n].x * poly[k].y;
        if (area < 0) out = -out;
        Vec3 ref = Vec3{centre.x, (y0 + y1) * 0.5f, centre.y} - out;
        quad({a.x, y0, a.y}, {b.x, y0, b.y}, {b.x, y1, b.y}, {a.x, y1, a.y}, ref, paint);
    }
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % n];
        // Both caps use the middle of the prism as reference, so the upper one faces up and the
        // lower one down. An edge in line with `inside` gives a triangle without area, which
        // triangle() drops.
        triangle({inside.x, y1, inside.y}, {a.x, y1, a.y}, {b.x, y1, b.y}, mid, paint);
        triangle({inside.x, y0, inside.y}, {a.x, y0, a.y}, {b.x, y0, b.y}, mid, paint);
    }
}

// The upright counterpart: the outline lies in x and y and the depth runs from z0 to z1. The same
// visibility rule holds for `inside`.
void MeshBuilder::extrudeXY(const std::vector<Vec2>& poly, Vec2 inside, float z0, float z1, Color paint) {
    const size_t n = poly.size();
    float area = 0;
    for (size_t k = 0; k < n; ++k) area += poly[k].x * poly[(k + 1) % n].y - poly[(k + 1) % n].x * poly[k].y;
    const Vec3 mid{inside.x, inside.y, (z0 + z1) * 0.5f};
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % n];
        Vec3 out = cross(Vec3{0, 0, 1}, Vec3{b.x - a.x, b.y - a.y, 0});
        if (area < 0) out = -out;
        Vec3 ref = Vec3{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (z0 + z1) * 0.5f} - out;
        quad({a.x, a.y, z0}, {b.x, b.y, z0}, {b.x, b.y, z1}, {a.x, a.y, z1}, ref, paint);
    }
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % n];
        triangle({inside.x, inside.y, z1}, {a.x, a.y, z1}, {b.x, b.y, z1}, mid, paint);
        triangle({inside.x, inside.y, z0}, {a.x, a.y, z0}, {b.x, b.y, z0}, mid, paint);
    }
}

// A ring lying flat around the y axis: R reaches to the middle of the tube and r is the tube's own
// radius, so the outer reach is R + r. The first row and column are repeated at the end to avoid
// wrapping the indices.
void MeshBuilder::torusY(float R, float r, Color paint, int segs, int sides) {
    const uint32_t first = static_cast<uint32_t>(data.vertices.size());
    for (int i = 0; i <= segs; ++i) {
        float u = 2 * tw::kPi * static_cast<float>(i) / static_cast<float>(segs);
        for (int j = 0; j <= sides; ++j) {
            float v = 2 * tw::kPi * static_cast<float>(j) / static_cast<float>(sides);
            Vec3 n{std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u)};
            vertex({(R + r * std::cos(v)) * std::cos(u), r * std::sin(v), (R + r * std::cos(v)) * std::sin(u)}, n, paint);
        }
    }
    const uint32_t row = static_cast<uint32_t>(sides + 1);
    for (int i = 0; i < segs; ++i)
        for (int j = 0; j < sides; ++j) {
            uint32_t a = first + static_cast<uint32_t>(i) * row + static_cast<uint32_t>(j), b = a + 1, c = a + row, d = c + 1;
            data.indices.insert(data.indices.end(), {a, c, b, b, c, d});
        }
}

// A hull, bow towards +z: it tapers to a stem, its sheer rises to the bow, it has a red
// bottom and a deck. With the superstructure (the "ship" mesh) the hull takes the lower 40 %
// and three white decks with window bands and a funnel in the renderer's colour stand on it.
void MeshBuilder::hull(bool superstructure) {
    constexpr int kStations = 18;
    // The height of the deck amidships. Either value leaves room for the 0.08 rise at the bow, so
    // the plain hull ends at 0.5.
    const float kDeck = superstructure ? -0.1f : 0.42f;
    // Half the width at z. Ahead of 0.1 it follows a quarter ellipse down to 0 at the stem, for
    // example 0.433 at z = 0.3; aft of −0.42 it narrows to 0.45 at the stern. The max() keeps
    // rounding from putting a negative number under the root.
    auto beam = [](float z) {
        if (z > 0.1f) {
            float t = (z - 0.1f) / 0.4f;
            return 0.5f * std::sqrt(std::max(0.0f, 1 - t * t));
        }
        if (z < -0.42f) return 0.5f * (0.9f + 0.1f * (z + 0.5f) / 0.08f);
        return 0.5f;
    };
    // Flat at −0.5 up to z = 0.2, then curving up to −0.2 at the stem.
    auto keel = [](float z) { float t = std::max(0.0f, (z - 0.2f) / 0.3f); return -0.5f + 0.3f * t * t; };
    auto deck = [&](float z) { float t = std::max(0.0f, (z - 0.05f) / 0.45f); return kDeck + 0.08f * t * t; };
    struct Section { Vec3 p[5]; };  // starboard, deck edge down to the centre of the keel
    auto section = [&](float z) {
        float b = beam(z), k = keel(z), d = deck(z);
        // Five points down one side. The last step runs level from half the beam to the centre
        // line, so the bottom is flat there and the mirrored half meets it at x = 0.
        Section s;
        s.p[0] = {b, d, z};
        s.p[1] = {0.98f * b, tw::lerp(d, k, 0.5f), z};
        s.p[2] = {0.85f * b, tw::lerp(d, k, 0.82f), z};
        s.p[3] = {0.5f * b, k, z};
        s.p[4] = {0, k, z};
        return s;
    };
    std::vector<float> zs;
    for (int i = 0; i <= kStations; ++i) {
        float t = static_cast<float>(i) / kStations;
        // The step shrinks from about 0.087 at the stern to 0.010 at the bow, and the middle
        // station already lies at z = 0.17.
        zs.push_back(0.5f - std::pow(1 - t, 1.6f));  // denser towards the bow, where it curves
    }
    // Pins both ends, so the first strip meets the transom's section and the last one closes at
    // zero width.
    zs.front() = -0.5f;
    zs.back() = 0.5f;
    for (size_t i = 0; i + 1 < zs.size(); ++i) {
        Section a = section(zs[i]), b = section(zs[i + 1]);
        const float zm = (zs[i] + zs[i + 1]) * 0.5f;
        // On the centre line halfway between deck and keel, this point lies behind the plating of
        // both sides, so one reference serves the mirrored quads too.
        Vec3 inside{0, (deck(zm) + keel(zm)) * 0.5f, zm};
        for (int j = 0; j < 4; ++j) {
            // Only the top strip, from the deck edge to halfway down, takes the renderer's colour.
            Color paint = j < 1 ? kTint : kBottom;
            auto mirror = [](Vec3 p) { return Vec3{-p.x, p.y, p.z}; };
            quad(a.p[j], b.p[j], b.p[j + 1], a.p[j + 1], inside, paint);
            quad(mirror(a.p[j]), mirror(b.p[j]), mirror(b.p[j + 1]), mirror(a.p[j + 1]), inside, paint);
        }
        // A point well under the deck makes its normals point up even where the deck slopes to the
        // bow.
        Vec3 below{0, kDeck - 1, inside.z};
        quad({-a.p[0].x, a.p[0].y, a.p[0].z}, a.p[0], b.p[0], {-b.p[0].x, b.p[0].y, b.p[0].z}, below, kPlanks);
    }
    // Transom.
    Section s = section(-0.5f);
    // The stern plate is a fan around tc. `fore` lies inside the hull, ahead of the plate, which
    // turns the normals aft. The halves meet at the keel but not at the deck, so one more triangle
    // closes the top.
    Vec3 tc{0, (s.p[0].y + s.p[4].y) * 0.5f, -0.5f}, fore{0, tc.y, 0};
    for (int j = 0; j < 4; ++j) {
        Color paint = j < 1 ? kTint : kBottom;
        triangle(tc, s.p[j], s.p[j + 1], fore, paint);
        triangle(tc, Vec3{-s.p[j].x, s.p[j].y, s.p[j].z}, Vec3{-s.p[j + 1].x, s.p[j + 1].y, s.p[j + 1].z}, fore, paint);
    }
    triangle(tc, s.p[0], Vec3{-s.p[0].x, s.p[0].y, s.p[0].z}, fore, kTint);

    if (!superstructure) return;
    const float d = kDeck;
    box({-0.38f, d, -0.40f}, {0.38f, d + 0.17f, 0.16f}, kWhite);
    // Window bands are boxes 0.005 wider than the wall they cross, so they show at the sides
    // without sharing a plane with it. They stop short of the deckhouse's ends and stay hidden
    // there.
    box({-0.385f, d + 0.07f, -0.38f}, {0.385f, d + 0.12f, 0.14f}, kWindow);
    box({-0.32f, d + 0.17f, -0.32f}, {0.32f, d + 0.31f, 0.08f}, kWhite);
    box({-0.325f, d + 0.22f, -0.30f}, {0.325f, d + 0.27f, 0.06f}, kWindow);
    box({-0.36f, d + 0.31f, -0.02f}, {0.36f, d + 0.41f, 0.09f}, kWhite);  // bridge with wings
    // This one pokes 0.005 out of the bridge's front at z = 0.09, so its glass faces forward.
    box({-0.30f, d + 0.34f, 0.085f}, {0.30f, d + 0.38f, 0.095f}, kWindow);
    // Funnel: the ship's own colour with a black top.
    // Squeezed along z: the ship's length stretches the unit box several times its beam.
    cylinderY({0, d + 0.31f, -0.2f}, 0.44f, 0.1f, 0.09f, kTint, 20, true, 0.35f);
    // Starts at the height and radius where the coloured part ends, so the two join without a
    // step, and closes the shape at the top of the unit box.
    cylinderY({0, 0.44f, -0.2f}, 0.5f, 0.09f, 0.09f, kDark, 20, true, 0.35f);
}

void MeshBuilder::buoy() {
    cylinderY({0, -0.5f, 0}, -0.28f, 0.5f, 0.45f, kTint);
    cylinderY({0, -0.28f, 0}, 0.28f, 0.3f, 0.12f, kTint, 16);
    // The body is about 0.216 wide in radius at this band's foot and 0.178 at its top; the band
    // stands some 0.03 outside it with the same slope. Its ends are left open.
    cylinderY({0, -0.02f, 0}, 0.1f, 0.248f, 0.212f, kWhite, 16, false);
    sphere(kBuoyLamp, {kBuoyLampRadius, kBuoyLampRadius, kBuoyLampRadius}, kLamp, 12, 8);
}

void MeshBuilder::turntable() {
    // The shop's stage: a plinth in the renderer's colour, a brass rim, and a deck of teak
    // planks (darker than the ship, so the ship stays the brightest thing) on dark seams,
    // shaded towards the middle so the hull seems to stand on it, not float above it.
    constexpr float kDeckY = 0.40f, kRimIn = 0.45f;
    constexpr Color kRim{0.58f, 0.46f, 0.26f, 1}, kSeam{0.15f, 0.11f, 0.07f, 1};
    cylinderY({0, -0.5f, 0}, 0.32f, 0.5f, 0.5f, kTint, 64, false);
    cylinderY({0, 0.32f, 0}, 0.5f, 0.5f, 0.5f, kRim, 64, false);
    for (int i = 0; i < 64; ++i) {
        const float a0 = 2 * tw::kPi * static_cast<float>(i) / 64, a1 = 2 * tw::kPi * static_cast<float>(i + 1) / 64;
        const Vec3 o0{std::cos(a0), 0, std::sin(a0)}, o1{std::cos(a1), 0, std::sin(a1)};
        // The rim's top, and its inner face down to the deck (facing the middle).
        quad(o0 * kRimIn + Vec3{0, 0.5f, 0}, o0 * 0.5f + Vec3{0, 0.5f, 0}, o1 * 0.5f + Vec3{0, 0.5f, 0},
             o1 * kRimIn + Vec3{0, 0.5f, 0}, {0, 0, 0}, kRim);
        // The reference point lies out beyond the rim, which is what turns this face towards the
        // middle. It starts 0.02 below the deck so that no gap shows at the planks' ends.
        quad(o0 * kRimIn + Vec3{0, kDeckY - 0.02f, 0}, o0 * kRimIn + Vec3{0, 0.5f, 0}, o1 * kRimIn + Vec3{0, 0.5f, 0},
             o1 * kRimIn + Vec3{0, kDeckY - 0.02f, 0}, (o0 + o1) * 0.5f, kRim);
    }
    // The seam disc's top is 0.01 below the planks, so it shows only through the gaps between
    // them.
    cylinderY({0, kDeckY - 0.03f, 0}, kDeckY - 0.01f, kRimIn, kRimIn, kSeam, 64, true);
    // Soft contact shade: darkest under the hull, gone by two thirds of the way out.
    auto shade = [](Color c, float x, float z) {
        // The factor is 0.4 at the centre, about 0.78 at 0.2 and 0.94 at 0.3, and close to 1 at
        // the rim.
        const float k = 1 - 0.6f * std::exp(-(x * x + z * z) / (0.2f * 0.2f));
        return Color{c.r * k, c.g * k, c.b * k, 1};
    };
    // Within this function kPlanks is a count and hides the colour of the same name.
    constexpr int kPlanks = 23, kSteps = 24;
    // The gap is taken off both edges of a plank, so a seam is two gaps, a tenth of the pitch.
    constexpr float kPitch = 2 * kRimIn / kPlanks, kGap = kPitch * 0.05f;
    for (int p = 0; p < kPlanks; ++p) {
        const float x0 = -kRimIn + static_cast<float>(p) * kPitch + kGap, x1 = x0 + kPitch - 2 * kGap;
        // Each long edge runs out to the rim, so the plank's end follows the circle.
        auto reach = [](float x) { return std::sqrt(std::max(0.0f, kRimIn * kRimIn - x * x)) - kGap; };
        // Half the chord of the deck circle at each long edge. The two differ, so the plank's ends
        // are cut slanted; a plank left without length is skipped.
        const float h0 = reach(x0), h1 = reach(x1);
        if (h0 <= 0 || h1 <= 0) continue;
        // Neighbouring planks differ a little in tone, as real timber does.
        const float tone = 1 + 0.07f * static_cast<float>((p * 7) % 5 - 2) / 2;
        // tone repeats every five planks as 0.93, 1, 1.07, 0.965, 1.035, so no two neighbours
        // match and the result is the same on each build.
        const Color wood{0.40f * tone, 0.28f * tone, 0.18f * tone, 1};
        const Vec3 up{0, 1, 0};
        for (int s = 0; s < kSteps; ++s) {
            // Cuts the plank lengthwise because the shade is stored per vertex: a single quad
            // would have colours only at its far ends and miss the dark middle. quad() takes one
            // colour, so the vertices are added directly.
            const float t0 = 2 * static_cast<float>(s) / kSteps - 1, t1 = 2 * static_cast<float>(s + 1) / kSteps - 1;
            const Vec3 pa{x0, kDeckY, h0 * t0}, pb{x1, kDeckY, h1 * t0}, pc{x1, kDeckY, h1 * t1}, pd{x0, kDeckY, h0 * t1};
            const uint32_t a = vertex(pa, up, shade(wood, pa.x, pa.z)), b = vertex(pb, up, shade(wood, pb.x, pb.z));
            const uint32_t c = vertex(pc, up, shade(wood, pc.x, pc.z)), d = vertex(pd, up, shade(wood, pd.x, pd.z));
            data.indices.insert(data.indices.end(), {a, b, c, a, c, d});
        }
    }
}

void MeshBuilder::can() {
    box({-0.33f, -0.5f, -0.45f}, {0.33f, 0.3f, 0.45f}, kTint);
    // The band is 0.005 larger than the body in x and z, so it wraps all four sides. The next
    // three boxes form two posts and the bar joining them.
    box({-0.335f, -0.16f, -0.455f}, {0.335f, -0.06f, 0.455f}, kWhite);
    box({-0.07f, 0.3f, -0.35f}, {0.07f, 0.46f, -0.25f}, kDark);
    box({-0.07f, 0.4f, -0.35f}, {0.07f, 0.46f, 0.1f}, kDark);
    box({-0.07f, 0.3f, 0.0f}, {0.07f, 0.46f, 0.1f}, kDark);
    cylinderY({0, 0.3f, 0.3f}, 0.5f, 0.08f, 0.06f, kDark, 12);
}

// The nose points towards +z, where the ellipsoid rounds off the fuselage. Parts overlap freely,
// since hidden surfaces inside the body do no harm to the look.
void MeshBuilder::airplane() {
    cylinderZ(-0.42f, 0.38f, 0.06f, 0.16f, {0, 0}, kWhite);
    sphere({0, 0, 0.38f}, {0.06f, 0.16f, 0.1f}, kWhite, 14, 8);
    cylinderZ(-0.5f, -0.42f, 0.03f, 0.08f, {0, 0.04f}, kWhite, 12);
    box({-0.5f, -0.03f, -0.04f}, {0.5f, 0.01f, 0.12f}, kTint);   // wings
    box({-0.18f, 0.0f, -0.5f}, {0.18f, 0.03f, -0.42f}, kTint);   // tail plane
    box({-0.012f, 0.0f, -0.5f}, {0.012f, 0.5f, -0.4f}, Color{0.85f, 0.15f, 0.12f, 1});  // fin in the airline's red
    // At this height the fuselage's half-width is below 0.06, so the band shows on both sides.
    box({-0.062f, 0.02f, -0.3f}, {0.062f, 0.07f, 0.3f}, kWindow);  // window band
    cylinderZ(-0.08f, 0.1f, 0.035f, 0.08f, {-0.25f, -0.1f}, kDark, 10);  // engines
    cylinderZ(-0.08f, 0.1f, 0.035f, 0.08f, {0.25f, -0.1f}, kDark, 10);
}

// The span runs along x: the railings stand on the deck's two z edges, and the piers reach from
// its underside to the bottom of the box.
void MeshBuilder::bridge() {
    box({-0.5f, 0.3f, -0.5f}, {0.5f, 0.42f, 0.5f}, kTint);           // deck
    box({-0.5f, 0.42f, -0.5f}, {0.5f, 0.5f, -0.46f}, kWhite);        // railings
    box({-0.5f, 0.42f, 0.46f}, {0.5f, 0.5f, 0.5f}, kWhite);
    for (float x : {-0.3f, 0.3f}) box({x - 0.05f, -0.5f, -0.3f}, {x + 0.05f, 0.3f, 0.3f}, kWhite);  // piers
}

// Tells whether build() has a shape of its own for this name, ignoring case. build() never refuses
// a name, so this is the place to notice a misspelt one. A new branch there needs its name added
// here too, either to the list or to the sized names.
bool MeshBuilder::known(std::string_view name) {
    static const char* const names[] = {"box", "cube", "sphere", "cylinder", "capsule", "cone", "hull", "ship",
                                        "boat", "plane", "quad", "arrow", "star", "can", "fuel", "buoy", "ring",
                                        "torus", "airplane", "aeroplane", "aircraft", "bridge", "wake", "spray", "wheelhouse", "lighthouse", "rock", "fire", "smoke", "debris", "berth", "halo", "beam", "turntable"};
    const std::string n = lower(name);
    if (ShipMesh::find(n)) return true;
    std::string_view sized;
    tw::Vec3 size;
    // A name that parses as sized is judged by its stem alone; the plain list is not consulted for
    // it.
    if (LandMesh::sizedName(n, sized, size))
        return sized == "shore" || sized == "terrain" || sized == "bridgedeck" || sized == "liftspan" || sized == "bridgetower" ||
               sized == "quay" || sized == "runway" || sized == "terminal" || sized == "controltower" || sized == "airfield" ||
               sized == "hangar" || sized == "lattice";
    for (const char* k : names)
        if (n == k) return true;
    return false;
}

// Sized names are tested first, then the fixed ones, then ship designs; a design that shares a
// fixed name is therefore not reached. Anything else, including "box", "cube" and a sized name
// with an unknown stem, ends as the unit box.
MeshData MeshBuilder::build(std::string_view rawName) {
    const std::string name = lower(rawName);
    MeshBuilder b;
    std::string_view sized;
    Vec3 size;
    const bool hasSize = LandMesh::sizedName(name, sized, size);
    if (hasSize && sized == "shore") {
        // Shore, terrain and airfield keep the coordinates their builders give them; the other
        // sized shapes are fitted to the unit box afterwards.
        LandMesh::shore(b, size);
    } else if (hasSize && sized == "terrain") {
        LandMesh::terrain(b, size);
    } else if (hasSize && (sized == "quay" || sized == "lattice")) {
        if (sized == "quay") LandmarkMesh::quay(b, size);
        else LandmarkMesh::lattice(b, size);
        Vec3 centre, fitted;
        fitUnitBox(b.data, centre, fitted);
    } else if (hasSize && sized == "airfield") {
        AirportMesh::island(b, size);
    } else if (hasSize && (sized == "runway" || sized == "terminal" || sized == "controltower" || sized == "hangar")) {
        if (sized == "runway") AirportMesh::runway(b, size);
        else if (sized == "terminal") AirportMesh::terminal(b, size);
        else if (sized == "hangar") AirportMesh::hangar(b, size);
        else AirportMesh::tower(b, size);
        Vec3 centre, fitted;
        fitUnitBox(b.data, centre, fitted);
    } else if (hasSize && (sized == "bridgedeck" || sized == "liftspan" || sized == "bridgetower")) {
        // Laid out in metres, then fitted: railings above the deck stay inside the box.
        if (sized == "bridgetower") BridgeMesh::tower(b, size);
        else BridgeMesh::deck(b, size, sized == "liftspan");
        Vec3 centre, fitted;
        fitUnitBox(b.data, centre, fitted);
    } else if (name == "fire" || name == "smoke" || name == "debris") {
        // Each fills its box, whose size the template gives.
        if (name == "fire") FireMesh::fire(b);
        else if (name == "smoke") FireMesh::smoke(b);
        else FireMesh::debris(b);
        Vec3 centre, size;
        fitUnitBox(b.data, centre, size);
    } else if (name == "berth") {
        LandmarkMesh::berth(b);
    } else if (name == "rock") {
        LandMesh::rock(b);
    } else if (name == "sphere") {
        b.sphere({}, {0.5f, 0.5f, 0.5f});
    } else if (name == "cylinder") {
        b.cylinderY({0, -0.5f, 0}, 0.5f, 0.5f, 0.5f);
    } else if (name == "capsule") {
        // A straight middle from −0.25 to 0.25 with an ellipsoid on each end, whose 0.25 height
        // brings the total to ±0.5. The tube needs no caps because the ellipsoids cover its ends.
        b.cylinderY({0, -0.25f, 0}, 0.25f, 0.5f, 0.5f, kTint, 24, false);
        b.sphere({0, 0.25f, 0}, {0.5f, 0.25f, 0.5f});
        b.sphere({0, -0.25f, 0}, {0.5f, 0.25f, 0.5f});
    } else if (name == "cone") {
        b.cylinderY({0, -0.5f, 0}, 0.5f, 0.5f, 0.0f);
    } else if (name == "hull") {
        b.hull(false);
    } else if (name == "ship" || name == "boat") {
        b.hull(true);
    } else if (name == "plane") {
        // A single sheet: the reference point below makes its normal point up, and the flag marks
        // it as visible from both sides.
        b.quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, -1, 0}, kTint);
        b.data.twoSided = true;
    } else if (name == "quad") {
        b.quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, 1}, kTint);
        b.data.twoSided = true;
    } else if (name == "arrow") {
        // A flat sign: the face in the renderer's colour, raised on a dark plate a rim wider
        // (about 0.12 m at the levels' 1.6 × 2.4 m), so its shape reads on bright sky and sea.
        b.extrudeXZ({{-0.2f, -0.5f}, {0.2f, -0.5f}, {0.2f, 0.1f}, {0.5f, 0.1f}, {0, 0.5f}, {-0.5f, 0.1f}, {-0.2f, 0.1f}},
                    {0, 0.12f}, -0.5f, 0.2f, kArrowRim);
        // The fan point lies level with the barbs, so the triangles to their lower edges vanish
        // and the rest still cover the face. The prism starts at −0.2, inside the plate that ends
        // at 0.2, and so stands 0.3 above it.
        b.extrudeXZ({{-0.125f, -0.45f}, {0.125f, -0.45f}, {0.125f, 0.15f}, {0.34f, 0.15f}, {0, 0.422f}, {-0.34f, 0.15f}, {-0.125f, 0.15f}},
                    {0, 0.15f}, -0.2f, 0.5f);
    } else if (name == "star") {
        std::vector<Vec2> pts;
        for (int i = 0; i < 10; ++i) {
            // Ten points 36° apart, starting straight up, alternate between radius 0.5 and 0.2.
            // The centre sees every edge, as the caps require.
            float a = tw::kPi * 0.5f + tw::kPi * static_cast<float>(i) / 5;
            float r = (i % 2) ? 0.2f : 0.5f;
            pts.push_back({std::cos(a) * r, std::sin(a) * r});
        }
        b.extrudeXY(pts, {0, 0}, -0.5f, 0.5f);
    } else if (name == "turntable") {
        b.turntable();
    } else if (name == "can" || name == "fuel") {
        b.can();
    } else if (name == "buoy") {
        b.buoy();
    } else if (name == "ring" || name == "torus") {
        b.torusY(0.4f, 0.1f);
    } else if (name == "airplane" || name == "aeroplane" || name == "aircraft") {
        b.airplane();
    } else if (name == "bridge") {
        b.bridge();
    } else if (name == "lighthouse") {
        LandmarkMesh::lighthouse(b);
    } else if (name == "wheelhouse") {
        CabinMesh::build(b);
    } else if (name == "wake") {
        FoamMesh::wake(b);
    } else if (name == "spray") {
        FoamMesh::spray(b);
    } else if (name == "halo") {
        LightMesh::halo(b);
    } else if (name == "beam") {
        LightMesh::beam(b);
    } else if (const ShipDesign* ship = ShipMesh::find(name)) {
        ShipMesh::build(b, *ship);
    } else {
        b.box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    }
    // Has to come after the last vertex and any fitting, and covers geometry from the other
    // builders as well.
    b.orient();
    // A member of a local object is not moved automatically on return; without std::move both
    // vectors would be copied.
    return std::move(b.data);
}
