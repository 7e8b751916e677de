#include "desktop/ShipMesh.h"

#include <algorithm>
#include <cmath>

#include "desktop/MeshBuilder.h"

using tw::Color;
using tw::Vec2;
using tw::Vec3;

namespace {
constexpr Color kWhite{0.94f, 0.94f, 0.91f, 1};
constexpr Color kCream{0.93f, 0.89f, 0.78f, 1};
constexpr Color kGrey{0.62f, 0.65f, 0.68f, 1};
constexpr Color kGlass{0.08f, 0.12f, 0.18f, 1};
constexpr Color kBottom{0.45f, 0.10f, 0.08f, 1};  // antifouling below the waterline
constexpr Color kPlanks{0.66f, 0.55f, 0.42f, 1};
constexpr Color kDark{0.10f, 0.10f, 0.11f, 1};
constexpr Color kRail{0.90f, 0.90f, 0.88f, 1};
constexpr Color kBoat{0.98f, 0.45f, 0.08f, 1};
constexpr Color kRed{0.78f, 0.12f, 0.10f, 1};
constexpr Color kYellow{0.96f, 0.74f, 0.12f, 1};
constexpr Color kNavy{0.10f, 0.16f, 0.32f, 1};
constexpr Color kBlack{0.07f, 0.07f, 0.08f, 1};
constexpr Color kDeckPaint{0.70f, 0.74f, 0.73f, 1};  // upper decks: pale against the white walls
constexpr Color kShade{0.36f, 0.38f, 0.41f, 1};      // the shadow under an overhanging deck

using Tier = ShipDesign::Tier;
using Funnel = ShipDesign::Funnel;

// Hull shape along the ship, u from −0.5 (stern) to 0.5 (bow).
struct Lines {
    const ShipDesign& d;
    float halfBeam(float u) const {
        const float bowStart = 0.5f - d.entrance;
        float f = 1;
        if (u > bowStart) {
            const float t = std::min(1.0f, (u - bowStart) / d.entrance);
            f = std::pow(std::max(0.0f, 1 - t * t), 0.8f);
        }
        if (u < -0.38f) {  // the quarters round in towards the transom
            const float s = (u + 0.5f) / 0.12f;
            f *= tw::lerp(d.sternWidth, 1.0f, std::sqrt(std::max(0.0f, s * (2 - s))));
        }
        return 0.5f * d.beam * f;
    }
    float keel(float u) const {
        float k = -d.draft;
        if (u > 0.5f - d.entrance * 0.5f) {  // the forefoot rises into the stem
            const float t = (u - (0.5f - d.entrance * 0.5f)) / (d.entrance * 0.5f);
            k *= 1 - 0.55f * t * t;
        }
        if (u < -0.36f) {  // cut away over the rudder
            const float t = (-0.36f - u) / 0.14f;
            k *= 1 - 0.55f * t * t;
        }
        return k;
    }
    float deck(float u) const {
        const float f = std::max(0.0f, u) * 2, a = std::max(0.0f, -u) * 2;
        return d.freeboard + d.sheerFore * f * f + d.sheerAft * a * a;
    }
    // z of a hull point at station u and height y: the stem rakes forward towards the deck.
    float z(float u, float y) const {
        const float bowStart = 0.5f - d.entrance;
        if (u <= bowStart) return u * d.length;
        const float h = std::clamp((y - keel(u)) / (deck(u) - keel(u)), 0.0f, 1.0f);
        const float bowLen = d.entrance * d.length;
        const float reach = tw::lerp(bowLen - d.bowRake, bowLen, h);  // bow length at this height
        return bowStart * d.length + (u - bowStart) / d.entrance * reach;
    }
};

struct Section {
    Vec3 p[8];
    Color paint[7];  // of the band below each point
};

// Adds a triangle with its own vertex normals unless it has no area.
void smoothTriangle(MeshBuilder& b, Vec3 a, Vec3 c, Vec3 e, Vec3 na, Vec3 nc, Vec3 ne, Color paint) {
    if (cross(c - a, e - a).sqrLength() < 1e-10f) return;
    for (auto [p, n] : {std::pair{a, na}, std::pair{c, nc}, std::pair{e, ne}}) {
        b.data.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, paint.r, paint.g, paint.b, paint.a});
        b.data.indices.push_back(static_cast<uint32_t>(b.data.vertices.size() - 1));
    }
}

void hull(MeshBuilder& b, const ShipDesign& d) {
    const Lines L{d};
    constexpr int kStations = 26;
    std::vector<float> us;
    for (int i = 0; i <= kStations; ++i) {
        const float t = static_cast<float>(i) / kStations;
        us.push_back(0.5f - std::pow(1 - t, 1.5f));  // denser at the bow, where it curves
    }
    const float wl = d.waterline;
    auto section = [&](float u) {
        const float hb = L.halfBeam(u), k = L.keel(u), dk = L.deck(u);
        const float xs[7] = {hb, hb, hb, hb * 0.985f, hb * 0.9f, hb * 0.62f, 0};
        const float ys[7] = {dk, 0.24f, 0.06f, -0.05f, k * 0.55f, k * 0.9f, k};
        Section s;
        for (int j = 0; j < 7; ++j) s.p[j] = {xs[j], ys[j] + wl, L.z(u, ys[j])};
        const Color bands[6] = {MeshBuilder::kTint, d.boot, d.boot, kBottom, kBottom, kBottom};
        for (int j = 0; j < 6; ++j) s.paint[j] = bands[j];
        return s;
    };
    std::vector<Section> sec;
    for (float u : us) sec.push_back(section(u));
    const size_t n = sec.size();
    // Smooth normals across the grid (flat across the paint bands' edges is not worth it).
    auto normalAt = [&](size_t i, int j) {
        const Vec3 along = sec[std::min(i + 1, n - 1)].p[j] - sec[i > 0 ? i - 1 : 0].p[j];
        const Vec3 down = sec[i].p[std::min(j + 1, 6)] - sec[i].p[std::max(j - 1, 0)];
        Vec3 nn = cross(along, down);
        if (nn.sqrLength() < 1e-12f) nn = {1, 0, 0};
        nn = nn.normalized();
        if (nn.x < 0 && j < 6) nn = -nn;  // starboard side looks to +x
        if (j == 6 && nn.y > 0) nn = -nn;
        return nn;
    };
    for (int side = -1; side <= 1; side += 2) {
        auto m = [&](Vec3 p) { return Vec3{p.x * static_cast<float>(side), p.y, p.z}; };
        for (size_t i = 0; i + 1 < n; ++i)
            for (int j = 0; j < 6; ++j) {
                const Vec3 a = m(sec[i].p[j]), c = m(sec[i + 1].p[j]), e = m(sec[i + 1].p[j + 1]), f = m(sec[i].p[j + 1]);
                const Vec3 na = m(normalAt(i, j)), nc = m(normalAt(i + 1, j)), ne = m(normalAt(i + 1, j + 1)),
                           nf = m(normalAt(i, j + 1));
                smoothTriangle(b, a, c, e, na, nc, ne, sec[i].paint[j]);
                smoothTriangle(b, a, e, f, na, ne, nf, sec[i].paint[j]);
            }
    }
    // Deck, planked, with the bow's sheer.
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec3 a = sec[i].p[0], c = sec[i + 1].p[0];
        b.quad({-a.x, a.y, a.z}, a, c, {-c.x, c.y, c.z}, {0, a.y - 5, a.z}, kPlanks);
    }
    // Transom.
    const Section& s = sec.front();
    const Vec3 centre{0, (s.p[0].y + s.p[6].y) * 0.5f, s.p[0].z};
    const Vec3 fore{0, centre.y, centre.z + 1};
    for (int j = 0; j < 6; ++j)
        for (int side = -1; side <= 1; side += 2) {
            auto m = [&](Vec3 p) { return Vec3{p.x * static_cast<float>(side), p.y, p.z}; };
            b.triangle(centre, m(s.p[j]), m(s.p[j + 1]), fore, s.paint[j]);
        }
    b.triangle(centre, s.p[0], {-s.p[0].x, s.p[0].y, s.p[0].z}, fore, MeshBuilder::kTint);

    // Portholes along the parallel middle body of ships that carry passengers (those with
    // lifeboats): the row of lights that tells a liner from a freighter at a distance.
    if (d.lifeboats > 0) {
        const float u0 = -0.35f, u1 = 0.47f - d.entrance, x = 0.5f * d.beam + 0.006f, pitch = 0.5f, size = 0.16f;
        for (float z = u0 * d.length; z + size < u1 * d.length; z += pitch) {
            const float yc = wl + 0.55f * L.deck(z / d.length) + 0.08f;
            for (int side = -1; side <= 1; side += 2) {
                const float sx = static_cast<float>(side) * x;
                b.quad({sx, yc - size * 0.5f, z}, {sx, yc - size * 0.5f, z + size}, {sx, yc + size * 0.5f, z + size},
                       {sx, yc + size * 0.5f, z}, {0, yc, z}, kGlass);
            }
        }
    }

    if (!d.railings) return;
    // Railings along the deck edge: a top rail and posts.
    const float h = 0.45f;
    float sinceStanchion = 10;
    for (size_t i = 0; i + 1 < n; ++i)
        for (int side = -1; side <= 1; side += 2) {
            auto m = [&](Vec3 p) { return Vec3{p.x * static_cast<float>(side) * 0.97f, p.y, p.z}; };
            const Vec3 a = m(sec[i].p[0]), c = m(sec[i + 1].p[0]);
            b.bar(a + Vec3{0, h, 0}, c + Vec3{0, h, 0}, 0.05f, kRail);
            if (side == 1) sinceStanchion += (c - a).length();
            if (sinceStanchion > 1.1f || i == 0) {
                b.bar(a, a + Vec3{0, h, 0}, 0.04f, kRail);
                if (side == 1) sinceStanchion = 0;
            }
        }
}

// A railing round an upper deck's edge: along both sides from `aft` to `fore` and across the
// aft end, a top rail on posts about a metre apart.
void deckRail(MeshBuilder& b, float x, float aft, float fore, float y, float h) {
    const int posts = std::max(2, static_cast<int>((fore - aft) / 1.0f) + 1);
    for (int side = -1; side <= 1; side += 2) {
        const float sx = static_cast<float>(side) * x;
        b.bar({sx, y + h, aft}, {sx, y + h, fore}, 0.04f, kRail);
        for (int i = 0; i < posts; ++i) {
            const float z = aft + (fore - aft) * static_cast<float>(i) / static_cast<float>(posts - 1);
            b.bar({sx, y, z}, {sx, y + h, z}, 0.03f, kRail);
        }
    }
    b.bar({-x, y + h, aft}, {x, y + h, aft}, 0.04f, kRail);
}

// A tier's outline in the x/z plane, the front corners rounded back by `r`.
std::vector<Vec2> outline(float w, float aft, float fore, float r) {
    std::vector<Vec2> p{{-w, aft}, {w, aft}};
    for (int k = 0; k <= 3; ++k) {
        const float a = tw::kPi * 0.5f * static_cast<float>(k) / 3;
        p.push_back({w - r + r * std::cos(a), fore - r + r * std::sin(a)});
    }
    for (int k = 3; k >= 0; --k) {
        const float a = tw::kPi * 0.5f * static_cast<float>(k) / 3;
        p.push_back({-(w - r + r * std::cos(a)), fore - r + r * std::sin(a)});
    }
    return p;
}

struct Placed {
    float y0, y1, w;
};

std::vector<Placed> superstructure(MeshBuilder& b, const ShipDesign& d) {
    const Lines L{d};
    std::vector<Placed> placed;
    float y = L.deck(0) + d.waterline;
    for (size_t k = 0; k < d.tiers.size(); ++k) {
        const Tier& t = d.tiers[k];
        // Narrow enough to stand inside the hull at both ends.
        float w = 0.5f * d.beam;
        for (float z : {t.aft, t.fore}) w = std::min(w, L.halfBeam(z / d.length));
        w -= t.inset;
        const float r = std::min(t.frontRound, w * 0.9f);
        const float base = k == 0 ? y - 0.3f : y;  // the first tier sinks into the sheer
        b.extrudeXZ(outline(w, t.aft, t.fore, r), {0, (t.aft + t.fore) * 0.5f}, base, y + t.height, d.superstructure);
        // The deck above overhangs a little, a thin plate in deck paint: the layered look of a
        // passenger ship. The shadow line under it parts one deck from the next at a distance.
        const float top = y + t.height, lip = top + 0.035f;
        b.box({-w - 0.06f, top - 0.01f, t.aft - 0.06f}, {w + 0.06f, lip, t.fore - r * 0.5f}, kDeckPaint);
        for (int side = -1; side <= 1; side += 2) {
            const float x = static_cast<float>(side) * (w + 0.012f);
            b.quad({x, top - 0.13f, t.aft}, {x, top - 0.13f, t.fore - r}, {x, top, t.fore - r}, {x, top, t.aft}, {0, top, t.aft}, kShade);
        }
        b.quad({-w, top - 0.13f, t.aft - 0.012f}, {w, top - 0.13f, t.aft - 0.012f}, {w, top, t.aft - 0.012f}, {-w, top, t.aft - 0.012f},
               {0, top, t.aft + 1}, kShade);
        if (d.railings) deckRail(b, w + 0.03f, t.aft - 0.03f, t.fore - r * 0.5f - 0.1f, lip, 0.3f);
        const float wy0 = y + t.height * 0.38f, wy1 = y + t.height * 0.74f;
        // A row of windows across the aft face, and across the straight part of the front.
        const float glassTop = t.windowStyle == 2 ? wy1 + 0.08f : wy1;
        auto across = [&](float z, float halfWidth, float inward) {
            if (t.windowStyle == 2) {
                if (halfWidth > 0.3f)
                    b.quad({-halfWidth + 0.15f, wy0, z}, {halfWidth - 0.15f, wy0, z}, {halfWidth - 0.15f, glassTop, z},
                           {-halfWidth + 0.15f, glassTop, z}, {0, wy0, z + inward}, kGlass);
                return;
            }
            const int n = static_cast<int>((2 * halfWidth - 0.3f) / 0.55f);
            for (int i = 0; i < n; ++i) {
                const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(n - 1)) * 0.55f;
                b.quad({x - 0.16f, wy0, z}, {x + 0.16f, wy0, z}, {x + 0.16f, glassTop, z}, {x - 0.16f, glassTop, z}, {x, wy0, z + inward}, kGlass);
            }
        };
        if (t.windowStyle != 0) across(t.aft - 0.012f, w, 1);
        if (t.windowStyle == 1) across(t.fore + 0.012f, w - r, -1);
        if (t.windowStyle == 1) {
            const float pitch = 0.55f, width = 0.32f;
            for (float z = t.aft + 0.35f; z + width < t.fore - r; z += pitch)
                for (int side = -1; side <= 1; side += 2) {
                    const float x = static_cast<float>(side) * (w + 0.012f);
                    b.quad({x, wy0, z}, {x, wy0, z + width}, {x, wy1, z + width}, {x, wy1, z}, {0, wy0, z}, kGlass);
                }
        } else if (t.windowStyle == 2) {
            for (int side = -1; side <= 1; side += 2) {
                const float x = static_cast<float>(side) * (w + 0.012f);
                b.quad({x, wy0, t.aft + 0.2f}, {x, wy0, t.fore - r}, {x, wy1 + 0.08f, t.fore - r}, {x, wy1 + 0.08f, t.aft + 0.2f},
                       {0, wy0, t.aft}, kGlass);
            }
            // The bridge front: glazing round the rounded corners, and wings out to the sides.
            const std::vector<Vec2> front = outline(w + 0.012f, t.aft, t.fore + 0.012f, r);
            for (size_t i = 2; i + 1 < front.size() - 0; ++i) {
                if (i == 5) continue;  // the seam between the two corner arcs is the straight front
                const Vec2 a = front[i], c = front[i + 1];
                b.quad({a.x, wy0, a.y}, {c.x, wy0, c.y}, {c.x, wy1 + 0.08f, c.y}, {a.x, wy1 + 0.08f, a.y},
                       {0, wy0, (t.aft + t.fore) * 0.5f}, kGlass);
            }
            const float fx = w - r;
            b.quad({-fx, wy0, t.fore + 0.012f}, {fx, wy0, t.fore + 0.012f}, {fx, wy1 + 0.08f, t.fore + 0.012f},
                   {-fx, wy1 + 0.08f, t.fore + 0.012f}, {0, wy0, t.fore - 1}, kGlass);
            const float wing = std::max(w, 0.5f * d.beam - 0.08f);
            b.box({-wing, y + t.height * 0.82f, t.fore - 0.7f}, {wing, y + t.height, t.fore - 0.2f}, d.superstructure);
        }
        placed.push_back({y, y + t.height, w});
        y += t.height;
    }
    return placed;
}

void funnels(MeshBuilder& b, const ShipDesign& d, const std::vector<Placed>& placed) {
    for (const Funnel& f : d.funnels) {
        // On the highest tier under it.
        float base = placed.empty() ? d.freeboard + d.waterline : placed.front().y0;
        for (size_t k = 0; k < d.tiers.size(); ++k)
            if (f.z >= d.tiers[k].aft && f.z <= d.tiers[k].fore) base = placed[k].y1;
        constexpr int kRings = 5, kSegs = 16;
        auto ring = [&](int r) {
            const float t = static_cast<float>(r) / (kRings - 1);
            return Vec3{base - 0.05f + t * f.height, f.z - f.rake * t, 1 - 0.08f * t};  // height, z, scale
        };
        for (int r = 0; r + 1 < kRings; ++r) {
            const Vec3 r0 = ring(r), r1 = ring(r + 1);
            const float y0 = r0.x, z0 = r0.y, s0 = r0.z, y1 = r1.x, z1 = r1.y, s1 = r1.z;
            const float t = (static_cast<float>(r) + 0.5f) / (kRings - 1);
            const Color paint = t > 0.8f ? d.funnelTop : (t > 0.55f && t < 0.7f ? d.boot : d.funnel);
            for (int i = 0; i < kSegs; ++i) {
                const float a0 = 2 * tw::kPi * static_cast<float>(i) / kSegs, a1 = 2 * tw::kPi * static_cast<float>(i + 1) / kSegs;
                auto at = [&](float a, float y, float z, float s) {
                    return Vec3{std::cos(a) * f.radius * s, y, z + std::sin(a) * f.length * 0.5f * s};
                };
                b.quad(at(a0, y0, z0, s0), at(a1, y0, z0, s0), at(a1, y1, z1, s1), at(a0, y1, z1, s1),
                       {0, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f}, paint);
            }
        }
        // The top: the casing's lip in the funnel's own colour round the dark opening, so the
        // view from above sees the funnel's colour and not only a black disc.
        const Vec3 rt = ring(kRings - 1);
        const float yt = rt.x, zt = rt.y, st = rt.z;
        constexpr float kOpening = 0.68f;
        for (int i = 0; i < kSegs; ++i) {
            const float a0 = 2 * tw::kPi * static_cast<float>(i) / kSegs, a1 = 2 * tw::kPi * static_cast<float>(i + 1) / kSegs;
            auto at = [&](float a, float share) {
                return Vec3{std::cos(a) * f.radius * st * share, yt, zt + std::sin(a) * f.length * 0.5f * st * share};
            };
            b.triangle({0, yt, zt}, at(a0, kOpening), at(a1, kOpening), {0, yt - 1, zt}, kDark);
            b.quad(at(a0, kOpening), at(a0, 1), at(a1, 1), at(a1, kOpening), {0, yt - 1, zt}, d.funnel);
        }
    }
}

void fittings(MeshBuilder& b, const ShipDesign& d, const std::vector<Placed>& placed) {
    if (placed.empty()) return;
    const float deck = Lines{d}.deck(0) + d.waterline;
    for (const ShipDesign::Block& k : d.blocks) b.box(k.lo + Vec3{0, deck, 0}, k.hi + Vec3{0, deck, 0}, k.paint);
    const float top = placed.back().y1;
    if (d.mastHeight > 0) {
        b.cylinderY({0, top, d.mastZ}, top + d.mastHeight, 0.07f, 0.04f, kRail, 8);
        b.bar({-0.6f, top + d.mastHeight * 0.7f, d.mastZ}, {0.6f, top + d.mastHeight * 0.7f, d.mastZ}, 0.05f, kRail);
        b.box({-0.25f, top + d.mastHeight * 0.45f, d.mastZ - 0.05f}, {0.25f, top + d.mastHeight * 0.45f + 0.08f, d.mastZ + 0.05f}, kDark);
        b.sphere({0, top + d.mastHeight + 0.04f, d.mastZ}, {0.06f, 0.06f, 0.06f}, kYellow, 8, 5);
    }
    if (d.lifeboats > 0 && placed.size() >= 2) {
        // Hung at the edge of the first tier's roof, alongside the second tier.
        const Tier& t = d.tiers[1];
        const float y = placed[0].y1 + 0.22f, x = std::min(placed[0].w - 0.2f, placed[1].w + 0.32f);
        const float span = t.fore - t.aft - 0.6f, step = span / static_cast<float>(d.lifeboats);
        for (int i = 0; i < d.lifeboats; ++i) {
            const float z = t.aft + 0.3f + step * (static_cast<float>(i) + 0.5f);
            const float len = std::min(step * 0.8f, 1.2f);
            for (int side = -1; side <= 1; side += 2) {
                const float sx = static_cast<float>(side) * x;
                b.sphere({sx, y, z}, {0.2f, 0.14f, len * 0.5f}, kBoat, 10, 6);
                b.box({sx - 0.17f, y + 0.02f, z - len * 0.38f}, {sx + 0.17f, y + 0.12f, z + len * 0.38f}, kWhite);
                for (float dz : {-0.35f, 0.35f}) b.bar({sx * 0.85f, placed[0].y1, z + dz * len}, {sx, y + 0.3f, z + dz * len}, 0.04f, kGrey);
            }
        }
    }
}

std::vector<ShipDesign> makeDesigns() {
    std::vector<ShipDesign> v;
    // Player ships: length and beam are those of their colliders; keels at the colliders' floor.
    // A steady, high-sided ferry: blunt bow, two decks of windows, one squat funnel.
    v.push_back({"ferry", 9.0f, 3.0f, 1.16f, 1.12f, 0.3f, 0.08f, 0.25f, 0.3f, 0.72f, 0.15f, kWhite, kYellow, kBlack, kNavy,
                 {{-3.7f, 2.4f, 1.0f, 0.16f, 0.5f, 1}, {-2.6f, 1.3f, 0.95f, 0.3f, 0.5f, 1}, {-0.6f, 1.1f, 0.85f, 0.55f, 0.4f, 2}},
                 {{-1.4f, 0.9f, 0.36f, 0.8f, 0.1f}},
                 0.3f, 1.2f, 2, true});
    // Longer and sleeker: a raked stem, a long low superstructure, a raked funnel.
    v.push_back({"coastal", 10.0f, 3.2f, 1.17f, 1.05f, 0.45f, 0.05f, 0.9f, 0.36f, 0.6f, 0.15f, kWhite, kWhite, kNavy, kRed,
                 {{-4.0f, 2.9f, 0.9f, 0.18f, 0.9f, 1}, {-3.0f, 2.1f, 0.85f, 0.35f, 0.8f, 1}, {0.2f, 1.9f, 0.8f, 0.6f, 0.5f, 2}},
                 {{-1.8f, 1.1f, 0.34f, 1.1f, 0.45f}},
                 0.8f, 1.5f, 2, true});
    // Big and tall for the long crossings: three decks, two funnels.
    v.push_back({"cruiser", 11.0f, 3.5f, 1.18f, 1.1f, 0.35f, 0.1f, 0.6f, 0.32f, 0.68f, 0.15f, kWhite, kWhite, kBlack, kYellow,
                 {{-4.6f, 3.2f, 0.95f, 0.16f, 0.7f, 1}, {-4.0f, 2.7f, 0.9f, 0.3f, 0.7f, 1}, {-3.2f, 2.0f, 0.85f, 0.45f, 0.6f, 1},
                  {0.4f, 1.7f, 0.75f, 0.7f, 0.4f, 2}},
                 {{-2.4f, 0.85f, 0.3f, 0.8f, 0.25f}, {-0.9f, 0.85f, 0.3f, 0.8f, 0.25f}},
                 1.0f, 1.3f, 3, true});
    // Short, light and fast: a low hull with a sharp stem and a swept cabin, no funnel.
    v.push_back({"sprinter", 8.0f, 2.8f, 1.02f, 0.92f, 0.4f, 0.0f, 1.1f, 0.42f, 0.82f, 0.15f, kWhite, kDark, kDark, kDark,
                 {{-3.0f, 1.6f, 0.85f, 0.25f, 1.1f, 1}, {-1.6f, 1.0f, 0.75f, 0.5f, 0.8f, 2}},
                 {},
                 -0.4f, 1.4f, 0, true});
    // The flagship: long and stately, four decks, three raked funnels and a black hull.
    v.push_back({"queen", 12.0f, 3.8f, 1.26f, 1.2f, 0.4f, 0.12f, 0.8f, 0.3f, 0.55f, 0.15f, kWhite, kRed, kBlack, kRed,
                 {{-5.0f, 3.6f, 0.9f, 0.14f, 0.9f, 1}, {-4.4f, 3.1f, 0.85f, 0.28f, 0.8f, 1}, {-3.8f, 2.6f, 0.8f, 0.42f, 0.7f, 1},
                  {0.6f, 2.3f, 0.75f, 0.7f, 0.5f, 2}},
                 {{-3.1f, 1.05f, 0.32f, 0.9f, 0.35f}, {-1.6f, 1.05f, 0.32f, 0.9f, 0.35f}, {-0.1f, 1.05f, 0.32f, 0.9f, 0.35f}},
                 1.7f, 1.5f, 3, true});

    // Other ships: each the length and beam of its collider.
    constexpr Color kRust{0.55f, 0.25f, 0.12f, 1}, kBlue{0.16f, 0.34f, 0.62f, 1}, kGreen{0.2f, 0.45f, 0.3f, 1};
    // A ferry on a fixed line: tall, boxy, car deck below two decks of windows.
    v.push_back({"lineferry", 11.0f, 3.5f, 1.2f, 1.0f, 0.2f, 0.1f, 0.3f, 0.28f, 0.8f, 0.15f, kWhite, kWhite, kBlack, kWhite,
                 {{-5.0f, 3.6f, 1.2f, 0.1f, 0.8f, 1}, {-4.4f, 3.0f, 0.9f, 0.2f, 0.8f, 1}, {0.8f, 2.6f, 0.8f, 0.5f, 0.5f, 2}},
                 {{-1.8f, 0.9f, 0.38f, 1.2f, 0.15f}},
                 1.6f, 1.2f, 2, true});
    // A freighter: bridge and funnel aft, hatches and containers forward.
    v.push_back({"freighter", 11.0f, 3.5f, 1.2f, 0.95f, 0.35f, 0.05f, 0.5f, 0.3f, 0.75f, 0.15f, kWhite, kRust, kBlack, kRed,
                 {{-5.1f, -2.6f, 1.0f, 0.2f, 0.2f, 1}, {-4.8f, -2.8f, 0.9f, 0.3f, 0.2f, 2}},
                 {{-4.6f, 0.9f, 0.3f, 0.7f, 0.1f}},
                 -3.4f, 1.2f, 0, false,
                 {{{-1.3f, 0, -2.2f}, {1.3f, 0.35f, 3.2f}, kGreen},
                  {{-1.2f, 0.35f, -2.0f}, {-0.05f, 1.15f, 0.2f}, kBlue}, {{0.05f, 0.35f, -2.0f}, {1.2f, 1.15f, 0.2f}, kRust},
                  {{-1.2f, 0.35f, 0.4f}, {-0.05f, 1.15f, 2.6f}, kRed}, {{0.05f, 0.35f, 0.4f}, {1.2f, 0.85f, 2.6f}, kBlue},
                  {{-1.2f, 1.15f, -2.0f}, {-0.05f, 1.95f, 0.2f}, kYellow}}});
    // A coaster: smaller, one hold, a crane.
    v.push_back({"coaster", 10.0f, 3.2f, 1.1f, 0.9f, 0.3f, 0.05f, 0.4f, 0.3f, 0.75f, 0.15f, kCream, kBlue, kBlack, kBlack,
                 {{-4.6f, -2.2f, 1.0f, 0.2f, 0.2f, 1}, {-4.3f, -2.4f, 0.85f, 0.3f, 0.2f, 2}},
                 {{-4.1f, 0.7f, 0.26f, 0.6f, 0.05f}},
                 -3.1f, 1.0f, 0, false,
                 {{{-1.2f, 0, -1.6f}, {1.2f, 0.5f, 3.0f}, kGreen}, {{-0.12f, 0, -1.9f}, {0.12f, 2.4f, -1.7f}, kYellow},
                  {{-0.08f, 2.2f, -1.8f}, {0.08f, 2.35f, 1.4f}, kYellow}}});
    // A trawler: high bow, wheelhouse forward, a gantry aft.
    v.push_back({"trawler", 10.0f, 3.2f, 1.1f, 1.0f, 0.7f, 0.0f, 0.3f, 0.3f, 0.85f, 0.15f, kWhite, kRed, kBlack, kWhite,
                 {{-0.8f, 2.2f, 1.0f, 0.35f, 0.3f, 1}, {0.0f, 1.8f, 0.9f, 0.5f, 0.4f, 2}},
                 {{-0.3f, 0.6f, 0.18f, 0.3f, 0.0f}},
                 1.0f, 1.6f, 0, true,
                 {{{-1.4f, 0, -4.4f}, {-1.2f, 2.6f, -4.2f}, kYellow}, {{1.2f, 0, -4.4f}, {1.4f, 2.6f, -4.2f}, kYellow},
                  {{-1.4f, 2.4f, -4.4f}, {1.4f, 2.6f, -4.2f}, kYellow}, {{-0.6f, 0, -3.2f}, {0.6f, 0.6f, -2.2f}, kGrey}}});
    // A tug: short, a high bow, a wheelhouse forward of a big funnel, fenders round the hull.
    v.push_back({"tug", 8.0f, 2.8f, 1.0f, 0.8f, 0.55f, 0.1f, 0.2f, 0.32f, 0.85f, 0.15f, kWhite, kYellow, kBlack, kBlack,
                 {{-1.8f, 1.6f, 0.9f, 0.3f, 0.3f, 1}, {-0.4f, 1.4f, 0.95f, 0.45f, 0.3f, 2}},
                 {{-1.2f, 1.0f, 0.36f, 0.7f, 0.05f}},
                 0.5f, 1.2f, 0, true,
                 {{{-0.5f, 0, -3.3f}, {0.5f, 0.5f, -2.6f}, kDark}}});
    // A patrol boat: grey, sharp, a mast with radar, a gun forward.
    v.push_back({"patrol", 8.0f, 2.8f, 1.0f, 0.8f, 0.3f, 0.0f, 0.9f, 0.42f, 0.85f, 0.15f, kGrey, kGrey, kDark, kWhite,
                 {{-2.4f, 1.4f, 0.9f, 0.3f, 0.7f, 1}, {-1.2f, 0.9f, 0.8f, 0.55f, 0.6f, 2}},
                 {},
                 -0.4f, 1.9f, 0, true,
                 {{{-0.3f, 0, 2.0f}, {0.3f, 0.35f, 2.6f}, kGrey}, {{-0.05f, 0.2f, 2.5f}, {0.05f, 0.3f, 3.2f}, kDark}}});
    // A yacht: long raked lines and a sleek dark-glazed cabin.
    v.push_back({"yacht", 9.0f, 3.0f, 1.1f, 0.85f, 0.35f, 0.0f, 1.2f, 0.4f, 0.8f, 0.15f, kWhite, kWhite, kWhite, kNavy,
                 {{-3.2f, 2.2f, 0.8f, 0.25f, 1.4f, 2}, {-2.2f, 0.9f, 0.7f, 0.5f, 0.9f, 2}},
                 {},
                 -0.8f, 1.3f, 0, true});
    // A speed boat: low, open, a windscreen.
    v.push_back({"speedboat", 6.0f, 2.2f, 0.7f, 0.7f, 0.3f, 0.0f, 1.0f, 0.45f, 0.85f, 0.1f, kWhite, kWhite, kWhite, kRed,
                 {{-0.6f, 0.7f, 0.45f, 0.25f, 0.6f, 2}},
                 {},
                 0, 0, 0, false,
                 {{{-0.8f, 0, -2.2f}, {0.8f, 0.35f, -1.2f}, kCream}}});
    return v;
}

}  // namespace

const std::vector<ShipDesign>& ShipMesh::designs() {
    static const std::vector<ShipDesign> all = makeDesigns();
    return all;
}

const ShipDesign* ShipMesh::find(std::string_view name) {
    for (const ShipDesign& d : designs())
        if (name == d.name) return &d;
    return nullptr;
}

void ShipMesh::addTo(MeshBuilder& b, const ShipDesign& d) {
    hull(b, d);
    const std::vector<Placed> placed = superstructure(b, d);
    funnels(b, d, placed);
    fittings(b, d, placed);
}

void ShipMesh::extent(const ShipDesign& d, Vec3& centre, Vec3& size) {
    MeshBuilder b;
    addTo(b, d);
    MeshBuilder::fitUnitBox(b.data, centre, size);
}

void ShipMesh::build(MeshBuilder& b, const ShipDesign& d) {
    MeshBuilder own;
    addTo(own, d);
    Vec3 centre, size;
    MeshBuilder::fitUnitBox(own.data, centre, size);
    b.append(own.data);
}
