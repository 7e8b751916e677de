#include "desktop/CabinMesh.h"

#include <cmath>

#include "desktop/MeshBuilder.h"

using tw::Color;
using tw::Vec3;

namespace {
constexpr Color kConsole{0.16f, 0.19f, 0.23f, 1};
constexpr Color kPanel{0.08f, 0.10f, 0.13f, 1};
constexpr Color kFrame{0.88f, 0.88f, 0.85f, 1};
constexpr Color kTrim{0.55f, 0.42f, 0.28f, 1};
constexpr Color kRoof{0.72f, 0.72f, 0.70f, 1};
constexpr Color kBrass{0.80f, 0.66f, 0.30f, 1};
constexpr Color kGlass{0.07f, 0.12f, 0.13f, 1};
constexpr Color kEtch{0.18f, 0.30f, 0.30f, 1};
constexpr Color kBezel{0.42f, 0.45f, 0.48f, 1};

// A flat ring facing the eye (−z) in the plane z.
void ringXY(MeshBuilder& b, tw::Vec2 o, float rIn, float rOut, float z, Color paint) {
    constexpr int kSegments = 32;
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2 * tw::kPi * static_cast<float>(i) / kSegments, a1 = 2 * tw::kPi * static_cast<float>(i + 1) / kSegments;
        auto at = [&](float r, float a) { return Vec3{o.x + r * std::cos(a), o.y + r * std::sin(a), z}; };
        b.quad(at(rIn, a0), at(rOut, a0), at(rOut, a1), at(rIn, a1), {o.x, o.y, z + 1}, paint);
    }
}
}  // namespace

void CabinMesh::addTo(MeshBuilder& b) {
    // Placed for the cabin camera's 65° height of view at 16:9: the radar's screen on the desk
    // right of centre (where the radar viewport lies), above the screen's bottom edge. No wheel
    // or lever of its own: the desk holds the HUD's, the ones the player works (drawn ones
    // stood beside them, or under them on narrower screens).
    // The console, then the sloping desk. The sill lies low enough (about 62 % down the
    // screen) that the captain's box, shown above it, leaves a band of sea below the horizon.
    constexpr float kConsoleTop = -0.18f, kSill = -0.15f;
    b.box({-1.7f, -1.3f, 0.78f}, {1.7f, kConsoleTop, 1.3f}, kConsole);
    b.box({-1.7f, kConsoleTop - 0.01f, 1.0f}, {1.7f, kSill, 1.12f}, kTrim);  // the sill under the glass
    b.quad({-1.7f, kConsoleTop, 0.78f}, {1.7f, kConsoleTop, 0.78f}, {1.7f, -0.5f, 0.36f}, {-1.7f, -0.5f, 0.36f}, {0, -2, 2}, kPanel);
    b.quad({-1.7f, -0.5f, 0.36f}, {1.7f, -0.5f, 0.36f}, {1.7f, -1.3f, 0.36f}, {-1.7f, -1.3f, 0.36f}, {0, -1, 2}, kConsole);
    // The radar's screen: a housing standing on the desk, its face where the viewport lands.
    // Until the radar is switched on (the tutorial does so late) the face shows as a set
    // that is off: dark glass in a light bezel, its range rings and cross etched on it.
    b.box({0.11f, -0.335f, 0.565f}, {0.45f, -0.125f, 0.64f}, kConsole);
    b.box({0.12f, -0.325f, 0.562f}, {0.44f, -0.135f, 0.566f}, kGlass);
    constexpr float kBezelWidth = 0.012f, kFront = 0.5605f;
    b.box({0.12f, -0.135f - kBezelWidth, kFront}, {0.44f, -0.135f, 0.563f}, kBezel);
    b.box({0.12f, -0.325f, kFront}, {0.44f, -0.325f + kBezelWidth, 0.563f}, kBezel);
    b.box({0.12f, -0.325f, kFront}, {0.12f + kBezelWidth, -0.135f, 0.563f}, kBezel);
    b.box({0.44f - kBezelWidth, -0.325f, kFront}, {0.44f, -0.135f, 0.563f}, kBezel);
    const tw::Vec2 scope{0.28f, -0.23f};
    constexpr float kEtched = 0.5612f;
    for (float r : {0.035f, 0.07f}) ringXY(b, scope, r - 0.0025f, r, kEtched, kEtch);
    b.quad({scope.x - 0.07f, scope.y - 0.001f, kEtched}, {scope.x + 0.07f, scope.y - 0.001f, kEtched},
           {scope.x + 0.07f, scope.y + 0.001f, kEtched}, {scope.x - 0.07f, scope.y + 0.001f, kEtched}, {scope.x, scope.y, 1}, kEtch);
    b.quad({scope.x - 0.001f, scope.y - 0.07f, kEtched}, {scope.x + 0.001f, scope.y - 0.07f, kEtched},
           {scope.x + 0.001f, scope.y + 0.07f, kEtched}, {scope.x - 0.001f, scope.y + 0.07f, kEtched}, {scope.x, scope.y, 1}, kEtch);
    // Gauges on the console's top, between the screen and the sill.
    for (float x : {0.17f, 0.3f, 0.43f}) b.cylinderZ(0.79f, 0.82f, 0.026f, 0.026f, {x, kConsoleTop + 0.026f}, kBrass, 12);
    // Window frame: header, mullions, corner posts; the roof above.
    b.box({-1.8f, 0.52f, 1.05f}, {1.8f, 0.9f, 1.16f}, kFrame);
    for (float x : {-0.58f, 0.58f}) b.box({x - 0.035f, kSill - 0.01f, 1.06f}, {x + 0.035f, 0.53f, 1.12f}, kFrame);
    for (float side : {-1.0f, 1.0f}) {
        b.box({side * 1.28f - 0.07f, kSill - 0.01f, 1.02f}, {side * 1.28f + 0.07f, 0.53f, 1.14f}, kFrame);
        b.box({side * 1.72f - 0.06f, -1.3f, -0.9f}, {side * 1.72f + 0.06f, 0.9f, 1.16f}, kFrame);  // side walls
    }
    b.box({-1.8f, 0.9f, -0.9f}, {1.8f, 0.98f, 1.16f}, kRoof);
}

void CabinMesh::extent(Vec3& centre, Vec3& size) {
    MeshBuilder b;
    addTo(b);
    MeshBuilder::fitUnitBox(b.data, centre, size);
}

void CabinMesh::build(MeshBuilder& b) {
    MeshBuilder own;
    addTo(own);
    Vec3 centre, size;
    MeshBuilder::fitUnitBox(own.data, centre, size);
    b.append(own.data);
}
