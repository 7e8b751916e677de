/*
 * Turns a sprite name into vector shapes sent to a UiRenderer, so nothing is loaded and no state
 * is kept between calls. The lower-cased name is looked up in a word table, and the result, with a
 * separate test for button words, decides whether a plain plate, a picture, a bare glyph or a
 * button face with a glyph is drawn. Pictures and glyphs share one enum and hand each other the
 * icons they don't draw themselves, so either entry point takes any icon. Shapes are given as
 * fractions of the target with y growing upwards, and are painted back to front, so the order of
 * the calls is part of each drawing.
 */
#include "desktop/SpriteIcons.h"

#include <cmath>
#include <string>
#include <vector>

#include "desktop/UiRenderer.h"

using tw::Color;
using tw::Rect;
using tw::Vec2;

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is required: std::tolower is undefined for negative values, which
    // plain char can hold for bytes above 127.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool has(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

// Darkens to 30% and keeps alpha, so a detail cut into a glyph (a door, a keyhole) fades together
// with the glyph: white becomes 0.3 grey.
Color contrast(Color c) { return {c.r * 0.3f, c.g * 0.3f, c.b * 0.3f, c.a}; }

}  // namespace

// Two passes: unless the name is a button's, a panel word ends the search with None; then the
// first rule word found anywhere in the name decides. So "popup_close" gives None, while
// "popup_close_btn" skips the panel test and gives Close.
SpriteIcons::Icon SpriteIcons::match(std::string_view sprite) {
    const std::string s = lower(sprite);
    if (s.empty()) return Icon::None;
    // Order matters where one word holds another: "restart" before "start", "start" before
    // "star", "cancel" before "can".
    struct Rule {
        const char* word;
        Icon icon;
    };
    // Position is priority, as the search stops at the first hit: "steering" contains both "steer"
    // and "ring" and becomes Wheel because "ring" stands last. Before adding a short word, check
    // which longer words contain it and place it after them.
    static const Rule rules[] = {
        // A promoted game's picture not fetched ("cross_promo_placeholder" is no close button).
        {"placeholder", Icon::Placeholder},
        {"prize", Icon::Prizes},
        {"scope", Icon::Scope},    {"lighthouse", Icon::Lighthouse},
        {"ship", Icon::Ship},      {"boat", Icon::Ship},       {"gull", Icon::Gulls},    {"bird", Icon::Gulls},
        {"sea", Icon::Sea},        {"wave", Icon::Sea},        {"water", Icon::Sea},     {"banner", Icon::Banner},
        {"ribbon", Icon::Banner},  {"title", Icon::Banner},   {"captain", Icon::Captain}, {"face", Icon::Captain},
        {"avatar", Icon::Captain}, {"rain", Icon::Rain},
        {"close", Icon::Close},    {"cross", Icon::Close},     {"cancel", Icon::Close},  {"exit", Icon::Close},
        {"pause", Icon::Pause},    {"retry", Icon::Retry},     {"restart", Icon::Retry}, {"replay", Icon::Retry},
        {"reload", Icon::Retry},   {"again", Icon::Retry},     {"play", Icon::Play},     {"next", Icon::Play},
        {"resume", Icon::Play},    {"continue", Icon::Play},   {"start", Icon::Play},    {"star", Icon::Star},
        {"back", Icon::Back},      {"prev", Icon::Back},       {"home", Icon::Home},     {"setting", Icon::Settings},
        {"gear", Icon::Settings},  {"option", Icon::Settings}, {"camera", Icon::Camera}, {"cam", Icon::Camera},
        {"horn", Icon::Horn},      {"sound", Icon::Sound},     {"music", Icon::Sound},   {"audio", Icon::Sound},
        {"speaker", Icon::Sound},  {"volume", Icon::Sound},    {"mute", Icon::Sound},    {"lock", Icon::Lock},
        {"coin", Icon::Coin},      {"fuel", Icon::Fuel},       {"petrol", Icon::Fuel},   {"jerry", Icon::Fuel},
        {"wheel", Icon::Wheel},    {"steer", Icon::Wheel},     {"loader", Icon::Wheel},  {"truck", Icon::Ship},
        {"heart", Icon::Heart},    {"like", Icon::Heart},
        {"share", Icon::Share},    {"check", Icon::Check},     {"tick", Icon::Check},    {"done", Icon::Check},
        {"radar", Icon::Radar},    {"compass", Icon::Radar},   {"arrow", Icon::Up},      {"up_", Icon::Up},
        {"down", Icon::Down},      {"circle", Icon::Circle},   {"dot", Icon::Circle},    {"info", Icon::Info},
        {"help", Icon::Info},      {"shop", Icon::Cart},       {"cart", Icon::Cart},     {"store", Icon::Cart},
        {"buy", Icon::Cart},       {"ring", Icon::Ring},
    };
    // Panels and backgrounds are plain shapes whatever else their names say ("captain_popup").
    if (!has(s, "btn") && !has(s, "button"))
        for (const char* w : {"popup", "panel", "background", "_bg", "frame", "window", "overlay", "bar"})
            if (has(s, w)) return Icon::None;
    for (const Rule& r : rules)
        if (has(s, r.word)) return r.icon;
    return Icon::None;
}

// Tests the same two words as the panel exception in match(), and the two must change together. A
// button word known only here would leave a name that also holds a panel word at None, and draw()
// would paint it as a plain plate without a glyph.
bool SpriteIcons::isButton(std::string_view sprite) {
    const std::string s = lower(sprite);
    return has(s, "btn") || has(s, "button");
}

// The limits are about each other's reciprocal (1 / 1.3 is 0.77), so tall and wide faces are
// treated alike: 100 by 80 gives 1.25 and a disc, 140 by 100 gives 1.4 and a rounded rectangle. A
// height of zero or less counts as square, which avoids the division. A button name without an
// icon is never round, in step with draw(), which gives it the plain plate.
bool SpriteIcons::isRoundButton(std::string_view sprite, Rect r) {
    const float aspect = r.height > 0 ? r.width / r.height : 1;
    return isButton(sprite) && match(sprite) != Icon::None && aspect > 0.77f && aspect < 1.3f;
}

// Cases are tested from plainest to richest, each returning: no icon, picture, bare glyph, button.
// "pause" thus ends as a glyph in the image's colour, while "pause_btn" falls through to the face
// at the end.
void SpriteIcons::draw(UiRenderer& ui, std::string_view sprite, Rect r, Color c) {
    const Icon icon = match(sprite);
    const float side = std::min(r.width, r.height);
    const Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    if (icon == Icon::None) {
        // Corners grow with the shorter side up to a limit: a side of 100 gives 18, and from about
        // 156 upwards the radius stays at 28, so large panels don't turn into pills.
        const float radius = std::min(side * 0.18f, 28.0f);
        ui.roundedRect(r, radius, c);
        // A caption's dark plate gets a light edge: over a dark sea, and under the dim of the
        // failed and complete screens, the plate alone melted into what lies round it.
        if (has(lower(sprite), "caption")) ui.roundedFrame(r, radius, std::max(1.5f, side * 0.06f), Color{0.72f, 0.8f, 0.9f, 0.6f * c.a});
        return;
    }
    // A button named after a picture ("ship_btn") must not stop here: it goes on to get its face,
    // and glyph() then draws the picture small on top of it.
    if (isPicture(icon) && !isButton(sprite)) {
        picture(ui, icon, r, c);
        return;
    }
    if (!isButton(sprite)) {
        // A rimmed star ("star_rimmed") keeps its shape on a tile of about its own colour: a
        // light rim round a dark (empty) star, a deeper one round a lit star. The HUD's empty
        // slots ("star_blank") get one too: a dark star alone vanished into a storm's sky.
        if (icon == Icon::Star && (has(lower(sprite), "rim") || has(lower(sprite), "blank"))) {
            // Weighted brightness, green counting most. A gold of (1, 0.8, 0.2) gives 0.79 and
            // counts as lit; (0.2, 0.2, 0.3) gives 0.21 and counts as dark.
            const bool dark = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b < 0.5f;
            const Color rim = dark ? Color{0.72f, 0.86f, 1.0f, 0.9f * c.a} : Color{c.r * 0.62f, c.g * 0.5f, c.b * 0.4f, c.a};
            // The rim is a full-size star with the real one laid over it at 78%, so only a border
            // stays visible. In the other order the larger star would cover the smaller.
            glyph(ui, icon, centre, side, rim);
            glyph(ui, icon, centre, side * 0.78f, c);
            return;
        }
        glyph(ui, icon, centre, side, c);
        return;
    }
    // The face goes down before the glyph. Its shape comes from isRoundButton() so that callers
    // asking the same question get the same answer.
    if (isRoundButton(sprite, r)) ui.circle(centre, side * 0.5f, c);
    else ui.roundedRect(r, std::min(side * 0.3f, 28.0f), c);
    // The ink is picked against the face: a blue of (0.2, 0.4, 0.8) has brightness 0.38 and gets
    // white, a gold of (1, 0.8, 0.2) has 0.79 and gets near-black. Alpha is taken from the face so
    // both fade together.
    const float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const Color ink = lum < 0.6f ? Color{1, 1, 1, c.a} : Color{0.12f, 0.14f, 0.18f, c.a};
    // At 0.62 the glyph's whole square fits in a round face: its corners lie 0.31 * 1.41 = 0.44 of
    // the side from the centre, inside the disc's 0.5.
    glyph(ui, icon, centre, side * 0.62f, ink);
}

namespace {
// Alpha is multiplied too, so an opaque white tint leaves a colour as it is and a tint of alpha
// 0.5 turns a 0.3 beam into 0.15.
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

// Points are fractions of the rectangle from its lower left corner, scaled separately in width and
// height, so most pictures stretch with it. Those that must stay round (scope, prize wheel,
// captain) measure from the centre by the shorter side instead.
void SpriteIcons::picture(UiRenderer& ui, Icon icon, Rect r, Color tint) {
    auto P = [&](float u, float v) { return Vec2{r.x + u * r.width, r.y + v * r.height}; };
    // Applies the tint itself, so it takes the raw colour. Direct calls to the renderer must
    // multiply by the tint on their own; a colour already multiplied and passed here would be
    // tinted twice.
    auto box = [&](float u0, float v0, float u1, float v1, Color col) {
        ui.rect({r.x + u0 * r.width, r.y + v0 * r.height, (u1 - u0) * r.width, (v1 - v0) * r.height}, times(col, tint));
    };
    switch (icon) {
        case Icon::Ship: {
            // A passenger ship from the side, bow to the right.
            const Color hull{0.78f, 0.16f, 0.12f, 1}, white{0.96f, 0.96f, 0.94f, 1}, dark{0.12f, 0.16f, 0.22f, 1};
            ui.fan(P(0.5f, 0.28f), {P(0.05f, 0.44f), P(0.12f, 0.1f), P(0.85f, 0.1f), P(0.98f, 0.48f)}, times(hull, tint));
            ui.fan(P(0.5f, 0.215f), {P(0.105f, 0.2f), P(0.88f, 0.2f), P(0.895f, 0.23f), P(0.095f, 0.23f)}, times(white, tint));
            box(0.16f, 0.44f, 0.8f, 0.6f, white);
            box(0.22f, 0.6f, 0.72f, 0.73f, white);
            box(0.6f, 0.73f, 0.74f, 0.8f, white);
            // Windows are 0.025 wide at steps of 0.05. Twelve run from 0.19 to 0.765, inside the
            // lower deck's 0.16 to 0.8; the nine above end at 0.675, inside 0.22 to 0.72. Changing
            // a count or a deck means checking these ends again.
            for (int i = 0; i < 12; ++i) box(0.19f + 0.05f * static_cast<float>(i), 0.5f, 0.215f + 0.05f * static_cast<float>(i), 0.55f, dark);
            for (int i = 0; i < 9; ++i) box(0.25f + 0.05f * static_cast<float>(i), 0.645f, 0.275f + 0.05f * static_cast<float>(i), 0.69f, dark);
            box(0.615f, 0.755f, 0.725f, 0.78f, dark);
            box(0.36f, 0.73f, 0.46f, 0.9f, hull);
            box(0.36f, 0.88f, 0.46f, 0.94f, dark);
            break;
        }
        case Icon::Gulls: {
            const Color ink = times({0.2f, 0.22f, 0.26f, 1}, tint);
            const float w = std::max(2.0f, r.height * 0.06f);
            const Vec2 at[3] = {{0.2f, 0.45f}, {0.5f, 0.7f}, {0.78f, 0.4f}};
            const float size[3] = {0.14f, 0.1f, 0.12f};
            for (int i = 0; i < 3; ++i) {
                Vec2 c = P(at[i].x, at[i].y);
                // Both wing measures come from the width, so a bird keeps its shape in a flat or
                // tall rectangle: at a width of 200 the first spans 28 to each side and its tips
                // rise 11.2.
                float sx = size[i] * r.width, sy = size[i] * r.width * 0.4f;
                ui.line({c.x - sx, c.y + sy}, {c.x - sx * 0.45f, c.y + sy * 0.6f}, w, ink);
                ui.line({c.x - sx * 0.45f, c.y + sy * 0.6f}, c, w, ink);
                ui.line(c, {c.x + sx * 0.45f, c.y + sy * 0.6f}, w, ink);
                ui.line({c.x + sx * 0.45f, c.y + sy * 0.6f}, {c.x + sx, c.y + sy}, w, ink);
            }
            break;
        }
        case Icon::Sea: {
            // A band of water with a rolling top edge and a lighter crest line.
            const int n = 24;
            // The edge is top - amp - amp * sin, so it stays between two amplitudes below the top
            // and the top itself: a height of 100 gives amp 8 and an edge between 84 and 100. The
            // sine runs through four waves over the width, six strips to each.
            const float amp = std::min(r.height * 0.08f, 18.0f);
            const Color crest{std::min(1.0f, tint.r * 1.35f + 0.08f), std::min(1.0f, tint.g * 1.25f + 0.08f), std::min(1.0f, tint.b * 1.15f + 0.08f), tint.a};
            for (int i = 0; i < n; ++i) {
                float u0 = static_cast<float>(i) / n, u1 = static_cast<float>(i + 1) / n;
                float y0 = r.y + r.height - amp - amp * std::sin(u0 * tw::kPi * 8), y1 = r.y + r.height - amp - amp * std::sin(u1 * tw::kPi * 8);
                // Each strip is a quad cut into two triangles. Its right side is computed exactly
                // as the next one's left side, so the strips meet without gaps.
                Vec2 a{r.x + u0 * r.width, r.y}, b{r.x + u1 * r.width, r.y}, c{r.x + u1 * r.width, y1}, d{r.x + u0 * r.width, y0};
                ui.triangle(a, b, c, tint);
                ui.triangle(a, c, d, tint);
                ui.line(d, c, std::max(2.0f, amp * 0.35f), crest);
            }
            break;
        }
        case Icon::Banner: {
            // A white tint carries no colour of its own, so the banner falls back to dark blue and
            // takes only the alpha. The small tolerance lets nearly white tints count as white.
            const bool plain = tint.r > 0.99f && tint.g > 0.99f && tint.b > 0.99f;
            const Color body = plain ? Color{0.07f, 0.24f, 0.45f, tint.a} : tint;
            const Color tail{body.r * 0.7f, body.g * 0.7f, body.b * 0.7f, body.a};
            // The tails come first because the body, starting at 0.07, has to overlap their inner
            // ends, which reach 0.14.
            ui.fan(P(0.06f, 0.35f), {P(0.0f, 0.1f), P(0.14f, 0.1f), P(0.14f, 0.62f), P(0.0f, 0.62f), P(0.05f, 0.36f)}, tail);
            ui.fan(P(0.94f, 0.35f), {P(0.86f, 0.1f), P(1.0f, 0.1f), P(0.95f, 0.36f), P(1.0f, 0.62f), P(0.86f, 0.62f)}, tail);
            ui.roundedRect({r.x + 0.07f * r.width, r.y + 0.2f * r.height, 0.86f * r.width, 0.72f * r.height}, r.height * 0.12f, body);
            const Color edge{1.0f, 0.8f, 0.3f, body.a};
            // The trim lines keep a thickness of at least 2, or they would thin away on a low
            // banner.
            ui.rect({r.x + 0.1f * r.width, r.y + 0.26f * r.height, 0.8f * r.width, std::max(2.0f, 0.02f * r.height)}, edge);
            ui.rect({r.x + 0.1f * r.width, r.y + 0.84f * r.height, 0.8f * r.width, std::max(2.0f, 0.02f * r.height)}, edge);
            break;
        }
        case Icon::Rain: {
            // Streaks over the whole rectangle, in the image's colour (a translucent overlay).
            const float len = std::max(8.0f, r.height * 0.05f), w = std::max(1.0f, r.height * 0.0025f);
            // The generator restarts from the same value on every call, so the streaks stay in
            // place from frame to frame instead of flickering. The start must not be zero, since
            // the shifts and xors below would then yield zero for ever.
            uint32_t n = 2166136261u;
            auto next = [&] {
                n ^= n << 13, n ^= n >> 17, n ^= n << 5;
                return static_cast<float>(n % 10000) / 10000.0f;
            };
            // Thin streaks need more opacity than the overlay's own: alpha 0.2 becomes 0.5, and
            // anything from 0.4 up becomes solid.
            const Color streak{tint.r, tint.g, tint.b, std::min(1.0f, tint.a * 2.5f)};
            for (int i = 0; i < 220; ++i) {
                const Vec2 p = P(next(), next());
                ui.line(p, {p.x - len * 0.2f, p.y - len}, w, streak);
            }
            break;
        }
        case Icon::Scope: {
            // A round screen in a square housing: the housing covers the viewport's corners,
            // a bright ring its edge; range ring and cross hairs on the screen, north marked.
            const float side = std::min(r.width, r.height), hole = side * 0.45f;
            const Vec2 o{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
            const Color housing = times({0.07f, 0.11f, 0.18f, 1}, tint), rim = times({0.62f, 0.7f, 0.78f, 1}, tint);
            const Color grid = times({0.35f, 0.95f, 0.75f, 0.3f}, tint);
            constexpr float pi = tw::kPi;
            constexpr int kSteps = 16;
            // Quadrants go round from the upper right: (+,+), (-,+), (-,-), (+,-). Only the area
            // outside the disc is filled, so what was drawn earlier in the round opening stays
            // visible.
            for (int q = 0; q < 4; ++q) {
                // The quadrant's corner sees all of its part outside the disc.
                const float sx = (q == 0 || q == 3) ? 1.0f : -1.0f, sy = q < 2 ? 1.0f : -1.0f;
                const Vec2 corner{sx > 0 ? r.x + r.width : r.x, sy > 0 ? r.y + r.height : r.y};
                // The outline runs from the side of the rectangle level with the centre, along the
                // quarter circle, to the point above or below the centre. These 19 points make 18
                // triangles from the corner.
                std::vector<Vec2> edge{{corner.x, o.y}};
                for (int i = 0; i <= kSteps; ++i) {
                    const float a = static_cast<float>(i) / kSteps * pi * 0.5f;
                    edge.push_back({o.x + sx * std::cos(a) * hole, o.y + sy * std::sin(a) * hole});
                }
                edge.push_back({o.x, corner.y});
                for (size_t i = 0; i + 1 < edge.size(); ++i) ui.triangle(corner, edge[i], edge[i + 1], housing);
            }
            ui.arc(o, hole * 0.5f - 1, hole * 0.5f + 1, 0, 2 * pi, grid);
            ui.line({o.x - hole, o.y}, {o.x + hole, o.y}, 2, grid);
            ui.line({o.x, o.y - hole}, {o.x, o.y + hole}, 2, grid);
            // Drawn after the housing because the ring reaches slightly inside the opening and so
            // hides the straight steps of the housing's edge.
            ui.arc(o, hole - side * 0.01f, hole + side * 0.025f, 0, 2 * pi, rim);
            const float t = side * 0.035f;
            // The mark's tip points inwards over the rim. Its base lies at 0.45 + 0.035 = 0.485 of
            // the side from the centre, still within the rectangle.
            ui.triangle({o.x, o.y + hole - t * 0.2f}, {o.x - t * 0.6f, o.y + hole + t}, {o.x + t * 0.6f, o.y + hole + t},
                        times({1.0f, 0.82f, 0.2f, 1}, tint));
            break;
        }
        case Icon::Placeholder: {
            // A card at sea: a ship on a swell under a night sky, until the game's own picture
            // comes; a blank white tile looked broken.
            const float radius = std::min(r.width, r.height) * 0.12f;
            ui.roundedRect(r, radius, times({0.1f, 0.22f, 0.4f, 1}, tint));
            const Rect inner{r.x + r.width * 0.08f, r.y + r.height * 0.12f, r.width * 0.84f, r.height * 0.7f};
            // These calls re-enter this method with smaller rectangles and a tint already
            // multiplied by the caller's. The sea goes first so that the hull stands in front of
            // the water, and the frame goes last so that nothing breaks its edge.
            picture(ui, Icon::Sea, {inner.x, inner.y, inner.width, inner.height * 0.35f}, times({0.12f, 0.36f, 0.55f, 1}, tint));
            picture(ui, Icon::Ship, {inner.x + inner.width * 0.1f, inner.y + inner.height * 0.22f, inner.width * 0.8f, inner.height * 0.6f},
                    times({0.75f, 0.8f, 0.88f, 1}, tint));
            ui.roundedFrame(r, radius, std::max(1.5f, r.height * 0.02f), times({0.55f, 0.7f, 0.9f, 0.8f}, tint));
            break;
        }
        case Icon::Prizes: {
            // Eight sectors, the image's colour and a lighter shade of it by turns, each centred
            // on a prize's direction (the first straight up), split by light spokes in a light rim.
            const Vec2 o{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
            const float R = std::min(r.width, r.height) * 0.5f;
            constexpr float pi = tw::kPi;
            constexpr int kSectors = 8, kSteps = 6;
            // Sine for x and cosine for y put angle 0 straight up and make angles grow clockwise.
            const auto at = [&](float a, float rr) { return Vec2{o.x + std::sin(a) * rr, o.y + std::cos(a) * rr}; };
            for (int k = 0; k < kSectors; ++k) {
                // Half a sector back centres the sector on its direction: sector 0 spans -22.5 to
                // 22.5 degrees, and sector 2 is centred on 90, to the right. The spokes below use
                // the same half step to fall on the borders.
                const float a0 = (static_cast<float>(k) - 0.5f) * 2 * pi / kSectors;
                std::vector<Vec2> arc;
                for (int i = 0; i <= kSteps; ++i) arc.push_back(at(a0 + static_cast<float>(i) / kSteps * 2 * pi / kSectors, R));
                const Color lighter{std::min(1.0f, tint.r * 1.5f + 0.04f), std::min(1.0f, tint.g * 1.5f + 0.04f),
                                    std::min(1.0f, tint.b * 1.5f + 0.04f), tint.a};
                // Alternating by odd and even works round the whole wheel only with an even number
                // of sectors; with an odd one the last and the first would share a colour.
                ui.fan(o, arc, k % 2 ? lighter : tint);
            }
            const Color light{0.7f, 0.82f, 0.95f, 0.85f * tint.a};
            for (int k = 0; k < kSectors; ++k) ui.line(o, at((static_cast<float>(k) - 0.5f) * 2 * pi / kSectors, R), std::max(1.5f, R * 0.012f), light);
            std::vector<Vec2> rim;
            // There are 65 points for 64 segments: the last repeats the first and closes the rim.
            for (int i = 0; i <= 64; ++i) rim.push_back(at(static_cast<float>(i) / 64 * 2 * pi, R));
            for (size_t i = 0; i + 1 < rim.size(); ++i) ui.line(rim[i], rim[i + 1], std::max(2.0f, R * 0.03f), light);
            ui.circle(o, R * 0.1f, light);
            break;
        }
        case Icon::Lighthouse: {
            // A banded tower on a rocky headland, its lantern lit, faint beams to both sides.
            const Color rock = times({0.16f, 0.26f, 0.3f, 1}, tint), white{0.95f, 0.95f, 0.92f, 1}, red{0.8f, 0.2f, 0.16f, 1};
            const Color glow = times({1.0f, 0.86f, 0.4f, 1}, tint), beam = times({1.0f, 0.9f, 0.55f, 0.25f}, tint);
            // The beams come first, behind the tower, and reach a fifth of the width beyond the
            // rectangle on both sides.
            ui.triangle(P(0.5f, 0.84f), P(-0.2f, 0.94f), P(-0.2f, 0.74f), beam);
            ui.triangle(P(0.5f, 0.84f), P(1.2f, 0.94f), P(1.2f, 0.74f), beam);
            ui.fan(P(0.5f, 0.08f), {P(0, 0), P(1, 0), P(0.92f, 0.12f), P(0.74f, 0.2f), P(0.5f, 0.22f), P(0.26f, 0.18f),
                                    P(0.08f, 0.1f)},
                   rock);
            // The tower narrows upwards: bands as trapezoids between heights.
            auto band = [&](float v0, float v1, Color col) {
                // Half the tower's width falls evenly from 0.11 at height 0.18 to 0.06 at 0.74.
                // Neighbouring bands share a height and so a width, which keeps the sides straight
                // without steps.
                auto half = [](float v) { return 0.11f - 0.05f * (v - 0.18f) / 0.56f; };
                ui.fan(P(0.5f, (v0 + v1) * 0.5f), {P(0.5f - half(v0), v0), P(0.5f + half(v0), v0), P(0.5f + half(v1), v1),
                                                   P(0.5f - half(v1), v1)},
                       times(col, tint));
            };
            band(0.18f, 0.32f, white);
            band(0.32f, 0.44f, red);
            band(0.44f, 0.58f, white);
            band(0.58f, 0.7f, red);
            band(0.7f, 0.74f, white);
            box(0.4f, 0.74f, 0.6f, 0.77f, {0.15f, 0.17f, 0.2f, 1});
            box(0.44f, 0.77f, 0.56f, 0.89f, {1.0f, 0.86f, 0.4f, 1});
            ui.circle(P(0.5f, 0.83f), std::min(r.width, r.height) * 0.05f, glow);
            ui.triangle(P(0.41f, 0.89f), P(0.59f, 0.89f), P(0.5f, 0.97f), times(red, tint));
            break;
        }
        case Icon::Captain: {
            // The captain: a face under a peaked cap with a gold badge, on a sea-blue disc.
            const float side = std::min(r.width, r.height);
            const Vec2 o{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
            // Origin at the centre and one scale for both axes, so the face isn't distorted in an
            // oblong rectangle.
            auto Q = [&](float u, float v) { return Vec2{o.x + u * side, o.y + v * side}; };
            const Color skin = times({0.96f, 0.78f, 0.62f, 1}, tint), cap = times({0.08f, 0.14f, 0.3f, 1}, tint);
            const Color gold = times({1.0f, 0.8f, 0.25f, 1}, tint), ink = times({0.12f, 0.1f, 0.1f, 1}, tint);
            ui.circle(o, side * 0.48f, times({0.2f, 0.45f, 0.7f, 1}, tint));
            ui.fan(Q(0, -0.36f), {Q(-0.36f, -0.5f), Q(0.36f, -0.5f), Q(0.3f, -0.3f), Q(-0.3f, -0.3f)}, cap);  // jacket
            ui.circle(Q(0, -0.04f), side * 0.25f, skin);
            // The cap has to follow the face: the head reaches up to 0.21 and the cap begins at
            // 0.12, hiding its top. The peak and badge then lie over the cap.
            ui.rect({o.x - side * 0.3f, o.y + side * 0.12f, side * 0.6f, side * 0.16f}, cap);
            ui.rect({o.x - side * 0.34f, o.y + side * 0.1f, side * 0.68f, side * 0.05f}, ink);  // peak
            ui.circle(Q(0, 0.2f), side * 0.045f, gold);
            ui.circle(Q(-0.09f, -0.02f), side * 0.03f, ink);
            ui.circle(Q(0.09f, -0.02f), side * 0.03f, ink);
            ui.line(Q(-0.08f, -0.14f), Q(0.08f, -0.14f), side * 0.025f, ink);
            break;
        }
        // Icons without a case here go to glyph(), which sends the picture icons back. An icon
        // listed as a picture there therefore needs its own case above, or the two methods would
        // call each other without end.
        default: glyph(ui, icon, {r.x + r.width * 0.5f, r.y + r.height * 0.5f}, std::min(r.width, r.height), tint); break;
    }
}

// Works in a square of side s centred on o, with coordinates from about -0.5 to 0.5. A glyph has
// just the colour c, and inner details use contrast(c), drawn after the shape they mark.
void SpriteIcons::glyph(UiRenderer& ui, Icon icon, Vec2 o, float s, Color c) {
    auto P = [&](float u, float v) { return Vec2{o.x + u * s, o.y + v * s}; };
    auto box = [&](float u0, float v0, float u1, float v1, Color col) {
        ui.rect({o.x + u0 * s, o.y + v0 * s, (u1 - u0) * s, (v1 - v0) * s}, col);
    };
    // The outline is filled as a fan, so the given centre must have a straight, unobstructed line
    // to every corner; for bent shapes such as the horn it is chosen by hand.
    auto poly = [&](Vec2 centre, std::initializer_list<Vec2> pts, Color col) {
        std::vector<Vec2> out;
        for (Vec2 p : pts) out.push_back(P(p.x, p.y));
        ui.fan(P(centre.x, centre.y), out, col);
    };
    constexpr float pi = tw::kPi;
    switch (icon) {
        case Icon::None: break;
        case Icon::Ship:
        case Icon::Gulls:
        case Icon::Sea:
        case Icon::Banner:
        case Icon::Captain:
        case Icon::Rain:
        case Icon::Scope:
        case Icon::Placeholder:
        case Icon::Prizes:
        // Glyphs are placed by centre and pictures by rectangle, so the square is rebuilt here
        // from its lower left corner.
        case Icon::Lighthouse: picture(ui, icon, {o.x - s * 0.5f, o.y - s * 0.5f, s, s}, c); break;
        case Icon::Star: {
            std::vector<Vec2> pts;
            // Ten points, 36 degrees apart, start at the top and alternate between radius 0.48 and
            // 0.2. The small shift down balances a star that reaches further up than down.
            for (int i = 0; i < 10; ++i) {
                float a = pi * 0.5f + pi * static_cast<float>(i) / 5;
                float rr = (i % 2) ? 0.2f : 0.48f;
                pts.push_back(P(std::cos(a) * rr, std::sin(a) * rr - 0.02f));
            }
            ui.fan(P(0, -0.02f), pts, c);
            break;
        }
        case Icon::Pause:
            box(-0.28f, -0.32f, -0.08f, 0.32f, c);
            box(0.08f, -0.32f, 0.28f, 0.32f, c);
            break;
        case Icon::Play: ui.triangle(P(-0.22f, -0.32f), P(0.34f, 0), P(-0.22f, 0.32f), c); break;
        case Icon::Back: ui.triangle(P(0.22f, -0.32f), P(0.22f, 0.32f), P(-0.34f, 0), c); break;
        case Icon::Home:
            ui.triangle(P(-0.42f, 0.04f), P(0.42f, 0.04f), P(0, 0.4f), c);
            box(-0.28f, -0.36f, 0.28f, 0.06f, c);
            box(-0.08f, -0.36f, 0.08f, -0.1f, contrast(c));
            break;
        case Icon::Retry:
            // The ring is left open from -0.2 to 0.9 radians, on the right, and the arrowhead
            // fills that gap with its tip at the ring's lower end.
            ui.arc(o, 0.2f * s, 0.32f * s, 0.9f, 2 * pi - 0.2f, c);
            ui.triangle(P(0.12f, 0.16f), P(0.42f, 0.2f), P(0.28f, -0.06f), c);
            break;
        case Icon::Close:
            ui.line(P(-0.3f, -0.3f), P(0.3f, 0.3f), 0.14f * s, c);
            ui.line(P(-0.3f, 0.3f), P(0.3f, -0.3f), 0.14f * s, c);
            break;
        case Icon::Settings:
            ui.arc(o, 0.13f * s, 0.3f * s, 0, 2 * pi, c);
            for (int i = 0; i < 8; ++i) {
                float a = pi * static_cast<float>(i) / 4;
                // The teeth start at 0.24, inside the ring's outer edge of 0.3, so no gap shows
                // between them and the ring.
                ui.line(P(std::cos(a) * 0.24f, std::sin(a) * 0.24f), P(std::cos(a) * 0.42f, std::sin(a) * 0.42f), 0.12f * s, c);
            }
            break;
        case Icon::Camera:
            box(-0.4f, -0.26f, 0.4f, 0.2f, c);
            box(-0.16f, 0.2f, 0.12f, 0.3f, c);
            ui.circle(P(0, -0.03f), 0.17f * s, contrast(c));
            ui.circle(P(0, -0.03f), 0.1f * s, c);
            break;
        case Icon::Horn:
            poly({-0.05f, 0}, {{-0.38f, -0.1f}, {-0.12f, -0.1f}, {0.36f, -0.34f}, {0.36f, 0.34f}, {-0.12f, 0.1f}, {-0.38f, 0.1f}}, c);
            break;
        case Icon::Sound:
            box(-0.36f, -0.12f, -0.16f, 0.12f, c);
            poly({-0.06f, 0}, {{-0.16f, -0.12f}, {0.04f, -0.3f}, {0.04f, 0.3f}, {-0.16f, 0.12f}}, c);
            ui.arc(P(0.06f, 0), 0.14f * s, 0.2f * s, -0.8f, 0.8f, c);
            ui.arc(P(0.06f, 0), 0.27f * s, 0.33f * s, -0.8f, 0.8f, c);
            break;
        case Icon::Lock:
            box(-0.3f, -0.38f, 0.3f, 0.06f, c);
            // The shackle is the upper half of a ring centred on the body's top edge, so both ends
            // stand on the body.
            ui.arc(P(0, 0.06f), 0.13f * s, 0.22f * s, 0, pi, c);
            box(-0.04f, -0.24f, 0.04f, -0.08f, contrast(c));
            break;
        case Icon::Coin:
            ui.circle(o, 0.42f * s, c);
            ui.arc(o, 0.27f * s, 0.32f * s, 0, 2 * pi, contrast(c));
            break;
        case Icon::Fuel:
            poly({0, 0}, {{-0.3f, -0.42f}, {0.3f, -0.42f}, {0.3f, 0.26f}, {0.16f, 0.4f}, {-0.3f, 0.4f}}, c);
            box(-0.22f, 0.24f, 0.0f, 0.32f, contrast(c));
            ui.line(P(-0.2f, -0.3f), P(0.2f, 0.14f), 0.06f * s, contrast(c));
            ui.line(P(-0.2f, 0.14f), P(0.2f, -0.3f), 0.06f * s, contrast(c));
            box(0.18f, 0.36f, 0.3f, 0.46f, c);
            break;
        case Icon::Wheel:
            ui.arc(o, 0.3f * s, 0.4f * s, 0, 2 * pi, c);
            ui.circle(o, 0.09f * s, c);
            for (float a : {pi * 0.5f, pi * 7 / 6, pi * 11 / 6})
                ui.line(o, P(std::cos(a) * 0.33f, std::sin(a) * 0.33f), 0.07f * s, c);
            for (int i = 0; i < 8; ++i) {
                // Half a step of offset keeps the handles out of line with the spokes at 90, 210
                // and 330 degrees. They span 0.4 to 0.5, from the rim's outer edge to the glyph's
                // border.
                float a = pi * static_cast<float>(i) / 4 + pi / 8;
                ui.circle(P(std::cos(a) * 0.45f, std::sin(a) * 0.45f), 0.05f * s, c);
            }
            break;
        case Icon::Heart:
            ui.circle(P(-0.15f, 0.1f), 0.19f * s, c);
            ui.circle(P(0.15f, 0.1f), 0.19f * s, c);
            ui.triangle(P(-0.33f, 0.03f), P(0.33f, 0.03f), P(0, -0.38f), c);
            break;
        case Icon::Share:
            ui.line(P(0.22f, 0.26f), P(-0.22f, 0), 0.05f * s, c);
            ui.line(P(-0.22f, 0), P(0.22f, -0.26f), 0.05f * s, c);
            for (Vec2 p : {Vec2{0.22f, 0.26f}, Vec2{-0.22f, 0}, Vec2{0.22f, -0.26f}}) ui.circle(P(p.x, p.y), 0.11f * s, c);
            break;
        case Icon::Check:
            ui.line(P(-0.32f, 0.0f), P(-0.08f, -0.24f), 0.13f * s, c);
            // Starts a little left of where the first stroke ends, so the two thick lines overlap
            // at the corner.
            ui.line(P(-0.12f, -0.24f), P(0.34f, 0.28f), 0.13f * s, c);
            break;
        case Icon::Radar:
            ui.arc(o, 0.36f * s, 0.42f * s, 0, 2 * pi, c);
            ui.arc(o, 0.17f * s, 0.21f * s, 0, 2 * pi, c);
            ui.line(P(-0.4f, 0), P(0.4f, 0), 0.03f * s, c);
            ui.line(P(0, -0.4f), P(0, 0.4f), 0.03f * s, c);
            ui.arc(o, 0, 0.36f * s, 0.3f, 1.0f, Color{c.r, c.g, c.b, c.a * 0.5f});
            break;
        case Icon::Up:
            ui.triangle(P(-0.34f, -0.04f), P(0.34f, -0.04f), P(0, 0.38f), c);
            // The shaft overlaps the head by 0.01 so that no seam shows between them; the down
            // arrow does the same.
            box(-0.11f, -0.38f, 0.11f, -0.03f, c);
            break;
        case Icon::Down:
            ui.triangle(P(-0.34f, 0.04f), P(0, -0.38f), P(0.34f, 0.04f), c);
            box(-0.11f, 0.03f, 0.11f, 0.38f, c);
            break;
        case Icon::Circle: ui.circle(o, 0.45f * s, c); break;
        // A band round whatever it is laid over: a control's "press me" highlight.
        case Icon::Ring: ui.arc(o, 0.43f * s, 0.5f * s, 0, 2 * pi, c); break;
        case Icon::Info:
            box(-0.07f, -0.34f, 0.07f, 0.08f, c);
            ui.circle(P(0, 0.24f), 0.08f * s, c);
            break;
        case Icon::Cart:
            poly({0.02f, 0.02f}, {{-0.32f, 0.2f}, {0.38f, 0.2f}, {0.26f, -0.16f}, {-0.22f, -0.16f}}, c);
            ui.circle(P(-0.14f, -0.28f), 0.07f * s, c);
            ui.circle(P(0.18f, -0.28f), 0.07f * s, c);
            ui.line(P(-0.32f, 0.2f), P(-0.44f, 0.34f), 0.06f * s, c);
            break;
    }
}
