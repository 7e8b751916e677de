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
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool has(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

Color contrast(Color c) { return {c.r * 0.3f, c.g * 0.3f, c.b * 0.3f, c.a}; }

}  // namespace

SpriteIcons::Icon SpriteIcons::match(std::string_view sprite) {
    const std::string s = lower(sprite);
    if (s.empty()) return Icon::None;
    // Order matters where one word holds another: "restart" before "start", "start" before
    // "star", "cancel" before "can".
    struct Rule {
        const char* word;
        Icon icon;
    };
    static const Rule rules[] = {
        {"close", Icon::Close},    {"cross", Icon::Close},     {"cancel", Icon::Close},  {"exit", Icon::Close},
        {"pause", Icon::Pause},    {"retry", Icon::Retry},     {"restart", Icon::Retry}, {"replay", Icon::Retry},
        {"reload", Icon::Retry},   {"again", Icon::Retry},     {"play", Icon::Play},     {"next", Icon::Play},
        {"resume", Icon::Play},    {"continue", Icon::Play},   {"start", Icon::Play},    {"star", Icon::Star},
        {"back", Icon::Back},      {"prev", Icon::Back},       {"home", Icon::Home},     {"setting", Icon::Settings},
        {"gear", Icon::Settings},  {"option", Icon::Settings}, {"camera", Icon::Camera}, {"cam", Icon::Camera},
        {"horn", Icon::Horn},      {"sound", Icon::Sound},     {"music", Icon::Sound},   {"audio", Icon::Sound},
        {"speaker", Icon::Sound},  {"volume", Icon::Sound},    {"mute", Icon::Sound},    {"lock", Icon::Lock},
        {"coin", Icon::Coin},      {"fuel", Icon::Fuel},       {"petrol", Icon::Fuel},   {"jerry", Icon::Fuel},
        {"wheel", Icon::Wheel},    {"steer", Icon::Wheel},     {"heart", Icon::Heart},   {"like", Icon::Heart},
        {"share", Icon::Share},    {"check", Icon::Check},     {"tick", Icon::Check},    {"done", Icon::Check},
        {"radar", Icon::Radar},    {"compass", Icon::Radar},   {"arrow", Icon::Up},      {"up_", Icon::Up},
        {"down", Icon::Down},      {"circle", Icon::Circle},   {"dot", Icon::Circle},    {"info", Icon::Info},
        {"help", Icon::Info},      {"shop", Icon::Cart},       {"cart", Icon::Cart},     {"store", Icon::Cart},
        {"buy", Icon::Cart},
    };
    for (const Rule& r : rules)
        if (has(s, r.word)) return r.icon;
    return Icon::None;
}

bool SpriteIcons::isButton(std::string_view sprite) {
    const std::string s = lower(sprite);
    return has(s, "btn") || has(s, "button");
}

void SpriteIcons::draw(UiRenderer& ui, std::string_view sprite, Rect r, Color c) {
    const Icon icon = match(sprite);
    const float side = std::min(r.width, r.height);
    const Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    if (icon == Icon::None) {
        ui.roundedRect(r, side * 0.18f, c);
        return;
    }
    if (!isButton(sprite)) {
        glyph(ui, icon, centre, side, c);
        return;
    }
    const float aspect = r.height > 0 ? r.width / r.height : 1;
    if (aspect > 0.77f && aspect < 1.3f) ui.circle(centre, side * 0.5f, c);
    else ui.roundedRect(r, side * 0.3f, c);
    const float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const Color ink = lum < 0.6f ? Color{1, 1, 1, c.a} : Color{0.12f, 0.14f, 0.18f, c.a};
    glyph(ui, icon, centre, side * 0.62f, ink);
}

void SpriteIcons::glyph(UiRenderer& ui, Icon icon, Vec2 o, float s, Color c) {
    auto P = [&](float u, float v) { return Vec2{o.x + u * s, o.y + v * s}; };
    auto box = [&](float u0, float v0, float u1, float v1, Color col) {
        ui.rect({o.x + u0 * s, o.y + v0 * s, (u1 - u0) * s, (v1 - v0) * s}, col);
    };
    auto poly = [&](Vec2 centre, std::initializer_list<Vec2> pts, Color col) {
        std::vector<Vec2> out;
        for (Vec2 p : pts) out.push_back(P(p.x, p.y));
        ui.fan(P(centre.x, centre.y), out, col);
    };
    constexpr float pi = tw::kPi;
    switch (icon) {
        case Icon::None: break;
        case Icon::Star: {
            std::vector<Vec2> pts;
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
            box(-0.11f, -0.38f, 0.11f, -0.03f, c);
            break;
        case Icon::Down:
            ui.triangle(P(-0.34f, 0.04f), P(0, -0.38f), P(0.34f, 0.04f), c);
            box(-0.11f, 0.03f, 0.11f, 0.38f, c);
            break;
        case Icon::Circle: ui.circle(o, 0.45f * s, c); break;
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
