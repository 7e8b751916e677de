#include "desktop/CabinMesh.h"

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
    b.box({0.11f, -0.335f, 0.565f}, {0.45f, -0.125f, 0.64f}, kConsole);
    b.box({0.12f, -0.325f, 0.562f}, {0.44f, -0.135f, 0.566f}, kPanel);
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
