#include "desktop/AppIcon.h"

#include <algorithm>
#include <cmath>

namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba over(Rgba dst, Rgba src) {
    const float a = src.a + dst.a * (1 - src.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

bool inRoundedSquare(float x, float y, float inset, float radius) {
    const float lo = inset + radius, hi = 1 - inset - radius;
    const float dx = std::max({lo - x, 0.0f, x - hi}), dy = std::max({lo - y, 0.0f, y - hi});
    return x >= inset && x <= 1 - inset && y >= inset && y <= 1 - inset && dx * dx + dy * dy <= radius * radius;
}

bool inBox(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }

// A five-pointed star: inside when the point is within the star's polar outline.
bool inStar(float x, float y, float cx, float cy, float rOut, float rIn) {
    const float dx = x - cx, dy = cy - y, r = std::sqrt(dx * dx + dy * dy);
    if (r > rOut) return false;
    const float pi = 3.14159265f, sector = 2 * pi / 10;
    float a = std::atan2(dx, dy);  // 0 at the top point
    if (a < 0) a += 2 * pi;
    const int k = static_cast<int>(a / sector);
    const float t = (a - k * sector) / sector;
    // Between a point (rOut) and a notch (rIn) the outline is a straight edge; near enough
    // with the radii blended along the angle, at icon sizes.
    const float r0 = k % 2 == 0 ? rOut : rIn, r1 = k % 2 == 0 ? rIn : rOut;
    const float edge = 1 / ((1 - t) / r0 + t / r1);
    return r <= edge;
}

// The colour at one point of the unit square, y down.
Rgba sample(float x, float y) {
    Rgba c{0, 0, 0, 0};
    if (!inRoundedSquare(x, y, 0.02f, 0.2f)) return c;
    const float horizon = 0.62f;
    // Sky darkening towards the top, sea darkening towards the bottom.
    if (y < horizon) c = {0.36f + 0.3f * y, 0.62f + 0.25f * y, 0.92f, 1};
    else c = {0.04f, 0.28f - 0.15f * (y - horizon), 0.52f - 0.2f * (y - horizon), 1};
    // Wave crests on the sea.
    for (float row : {0.78f, 0.9f}) {
        const float crest = row + 0.015f * std::sin(x * 6.2832f * 3 + row * 20);
        if (y > crest && y < crest + 0.025f && y > horizon) c = over(c, {0.55f, 0.8f, 0.95f, 0.8f});
    }
    const Rgba white{0.97f, 0.97f, 0.95f, 1}, red{0.85f, 0.16f, 0.14f, 1}, dark{0.1f, 0.12f, 0.18f, 1};
    // Hull: a long body with a raked bow on the right and a red waterline band.
    const float hullTop = 0.56f, hullBottom = 0.7f;
    if (y >= hullTop && y <= hullBottom) {
        const float t = (y - hullTop) / (hullBottom - hullTop);
        const float left = 0.14f + 0.04f * t, right = 0.88f - 0.1f * t;
        if (x >= left && x <= right) c = over(c, y > hullBottom - 0.04f ? red : white);
    }
    // Decks and funnel.
    if (inBox(x, y, 0.26f, 0.47f, 0.7f, 0.56f)) c = over(c, white);
    if (inBox(x, y, 0.32f, 0.4f, 0.6f, 0.47f)) c = over(c, white);
    for (float wx = 0.3f; wx < 0.66f; wx += 0.07f)
        if (inBox(x, y, wx, 0.5f, wx + 0.035f, 0.53f)) c = over(c, dark);
    if (inBox(x, y, 0.44f, 0.28f, 0.53f, 0.4f)) c = over(c, y < 0.31f ? dark : red);
    // The star the player collects.
    if (inStar(x, y, 0.77f, 0.22f, 0.12f, 0.05f)) c = over(c, {1.0f, 0.8f, 0.18f, 1});
    return c;
}

}  // namespace

std::vector<uint8_t> AppIcon::draw(int size) {
    std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4, 0);
    constexpr int kSub = 4;  // samples per pixel side: smooth edges at every size
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const Rgba s = sample((px + (sx + 0.5f) / kSub) / size, (py + (sy + 0.5f) / kSub) / size);
                    r += s.r * s.a, g += s.g * s.a, b += s.b * s.a, a += s.a;
                }
            }
            uint8_t* p = &out[(static_cast<size_t>(py) * size + px) * 4];
            auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
            p[0] = byte(a > 0 ? r / a : 0), p[1] = byte(a > 0 ? g / a : 0), p[2] = byte(a > 0 ? b / a : 0);
            p[3] = byte(a / (kSub * kSub));
        }
    }
    return out;
}
