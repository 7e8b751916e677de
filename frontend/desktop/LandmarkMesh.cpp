#include "desktop/LandmarkMesh.h"

#include "desktop/MeshBuilder.h"

#include <cmath>

using tw::Color;

namespace {
constexpr Color kRed{0.78f, 0.14f, 0.12f, 1};
constexpr Color kDark{0.12f, 0.12f, 0.13f, 1};
constexpr Color kLantern{1.0f, 0.9f, 0.55f, 1};
constexpr Color kStone{0.55f, 0.53f, 0.5f, 1};
}  // namespace

void LandmarkMesh::lighthouse(MeshBuilder& b) {
    // The tower in bands, the renderer's colour between red rings.
    constexpr int kBands = 5;
    const float y0 = -0.5f, y1 = 0.28f;
    b.cylinderY({0, y0, 0}, y0 + 0.06f, 0.5f, 0.48f, kStone, 20);  // plinth
    for (int i = 0; i < kBands; ++i) {
        const float a = y0 + 0.06f + (y1 - y0 - 0.06f) * static_cast<float>(i) / kBands;
        const float c = y0 + 0.06f + (y1 - y0 - 0.06f) * static_cast<float>(i + 1) / kBands;
        auto radius = [&](float y) { return 0.4f - 0.14f * (y - y0) / (y1 - y0); };
        b.cylinderY({0, a, 0}, c, radius(a), radius(c), i % 2 ? kRed : MeshBuilder::kTint, 20, false);
    }
    b.cylinderY({0, y1, 0}, y1 + 0.025f, 0.36f, 0.36f, kDark, 20);  // gallery floor
    for (int k = 0; k < 12; ++k) {  // gallery railing posts
        const float a = 2 * tw::kPi * static_cast<float>(k) / 12;
        b.bar({0.34f * std::cos(a), y1, 0.34f * std::sin(a)}, {0.34f * std::cos(a), y1 + 0.06f, 0.34f * std::sin(a)}, 0.015f, kDark);
    }
    b.cylinderY({0, y1 + 0.025f, 0}, y1 + 0.14f, 0.2f, 0.2f, kLantern, 16);  // the lit lantern
    for (int k = 0; k < 6; ++k) {  // its glazing bars
        const float a = 2 * tw::kPi * static_cast<float>(k) / 6;
        b.bar({0.205f * std::cos(a), y1 + 0.025f, 0.205f * std::sin(a)}, {0.205f * std::cos(a), y1 + 0.14f, 0.205f * std::sin(a)}, 0.012f,
              kDark);
    }
    b.cylinderY({0, y1 + 0.14f, 0}, 0.5f, 0.24f, 0.0f, kRed, 16);  // cap
}
