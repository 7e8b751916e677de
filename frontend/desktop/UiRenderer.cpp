/*
 * Turns UI elements and labels into coloured, textured triangles and draws them with OpenGL over
 * whatever the frame already holds. Shapes and glyphs both end up in push(), which appends
 * vertices to one batch; the batch goes to the GPU when use() switches texture and again in end().
 * Shapes sample a fully covered texel of the current texture, so only a change of font texture
 * splits a batch. init() must succeed with a GL context current before anything is drawn, and the
 * primitives belong between begin() and end(), as draw() does it. Since depth testing is off,
 * submission order alone decides what covers what.
 */
#include "desktop/UiRenderer.h"

#include <epoxy/gl.h>

#include <cmath>

#include "desktop/SpriteIcons.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GuiLabels.h"
#include "platform/Image.h"
#include "platform/ScrollBar.h"
#include "platform/Text.h"
#include "platform/UiLayout.h"
#include "platform/World.h"

using tw::Color;
using tw::Rect;
using tw::Vec2;

namespace {

// Positions arrive in pixels and uProj maps them to clip space. The three locations must match the
// attribute indices set up in init().
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// The texture supplies coverage only, from its red channel, and the colour comes from the vertex.
// That is why glyphs and plain shapes can share one shader and one batch.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r);
}
)";

// A disabled component is skipped in favour of a later enabled one of the same type. Null means
// there is nothing of that type to draw.
template <class T>
T* enabledComponent(const tw::GameObject* g) {
    for (T* c : g->getComponents<T>())
        if (c->enabled()) return c;
    return nullptr;
}

}  // namespace

// Needs the GL context that init() used to be current still. Ids stay 0 until init() creates them,
// so an object whose init() never ran or stopped at the shader makes no delete calls here.
UiRenderer::~UiRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (white_) glDeleteTextures(1, &white_);
}

bool UiRenderer::init(const std::string& assetDir, std::string& error) {
    if (!shader_.build(kVertex, kFragment)) {
        error = "UI shader: " + shader_.error();
        return false;
    }
    // The vertex array records the attribute layout and the buffer it reads from, so begin() can
    // restore both with one bind.
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // One vertex is eight floats: position at offset 0, texture coordinate after 2 floats, colour
    // after 4. The order and types must stay in step with the Vertex struct.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);

    // A single fully covered texel lets shapes use the text shader before any font texture is in
    // use: coverage reads as 1 and the vertex colour passes through unchanged.
    const unsigned char px = 255;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    // Rows of one-byte pixels are tightly packed, while GL assumes rows aligned to four bytes by
    // default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &px);
    // The default minifying filter expects mipmaps. With just level 0 uploaded the texture would
    // be incomplete and shapes would not sample as covered.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    const std::string path = FontAtlas::findFont(assetDir);
    if (path.empty()) fontError_ = "no DejaVu font found; texts are not drawn";
    else font_.load(path, fontError_);
    return true;
}

// --- batching ------------------------------------------------------------------------------

void UiRenderer::begin(int width, int height) {
    width_ = width;
    height_ = height;
    batch_.clear();
    // This only records the choice; flush() does the binding. Starting each frame here also
    // forgets the font texture left from the previous one.
    texture_ = white_;
    whiteUv_ = {0.5f, 0.5f};
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that it accumulates as coverage. Drawing alpha 0.5 onto 0
    // leaves 0.5, where the colour factors would square it to 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);
    shader_.use();
    shader_.set("uProj", Mat4::screen(static_cast<float>(width), static_cast<float>(height)));
    shader_.set("uTex", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array state, and flush() uploads to
    // whatever is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void UiRenderer::end() {
    // The last batch must go out while the vertex array and blending are still set. Depth testing
    // and culling stay off afterwards, so a following 3D pass has to enable what it needs.
    flush();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void UiRenderer::use(unsigned texture, Vec2 white) {
    if (texture == texture_) return;
    // Queued vertices belong to the old texture and flush() binds texture_, so they must be drawn
    // before the member changes.
    flush();
    texture_ = texture;
    whiteUv_ = white;
}

void UiRenderer::flush() {
    if (batch_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The whole buffer is respecified for each batch, so the driver can hand out fresh storage
    // instead of waiting for an earlier draw to finish reading.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)), batch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    batch_.clear();
}

void UiRenderer::push(Vec2 p, Vec2 uv, Color c) {
    // Turning happens on the CPU, per vertex, so rotated and upright shapes can share a batch.
    // With pivot (10, 10) and a quarter turn, (14, 10) has offset (4, 0) and lands on (10, 14).
    if (turn_.x != 1 || turn_.y != 0) {
        const Vec2 d{p.x - pivot_.x, p.y - pivot_.y};
        p = {pivot_.x + d.x * turn_.x - d.y * turn_.y, pivot_.y + d.x * turn_.y + d.y * turn_.x};
    }
    batch_.push_back({p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a});
}

void UiRenderer::setTurn(Vec2 pivot, float radians) {
    pivot_ = pivot;
    // An angle of 0 gives exactly (1, 0), the value push() tests for to skip the rotation; the
    // pivot then has no effect.
    turn_ = {std::cos(radians), std::sin(radians)};
}

// --- shapes ----------------------------------------------------------------------------------

// Shapes sample the covered texel of whatever texture is bound, so they never break a batch.
void UiRenderer::triangle(Vec2 a, Vec2 b, Vec2 c, Color col) {
    push(a, whiteUv_, col);
    push(b, whiteUv_, col);
    push(c, whiteUv_, col);
}

void UiRenderer::rect(Rect r, Color c) { rectGradient(r, c, c); }

void UiRenderer::rectGradient(Rect r, Color bottom, Color top) {
    if (r.width <= 0 || r.height <= 0) return;
    // Corners run anticlockwise from the bottom left, so a and b take the bottom colour, c and d
    // the top one.
    Vec2 a{r.x, r.y}, b{r.x + r.width, r.y}, c{r.x + r.width, r.y + r.height}, d{r.x, r.y + r.height};
    const Vec2 uv = whiteUv_;
    push(a, uv, bottom), push(b, uv, bottom), push(c, uv, top);
    push(a, uv, bottom), push(c, uv, top), push(d, uv, top);
}

void UiRenderer::fan(Vec2 centre, const std::vector<Vec2>& outline, Color c) {
    // The modulo joins the last point back to the first. The outline must be fully visible from
    // the centre, or triangles overlap and translucent colours double up.
    for (size_t i = 0; i < outline.size(); ++i) triangle(centre, outline[i], outline[(i + 1) % outline.size()], c);
}

void UiRenderer::roundedRect(Rect r, float radius, Color c) {
    if (r.width <= 0 || r.height <= 0) return;
    // Limiting the radius to half the shorter side keeps corners from crossing; an oversized
    // radius yields a capsule or a disc.
    radius = std::min({radius, r.width * 0.5f, r.height * 0.5f});
    if (radius < 1) {
        rect(r, c);
        return;
    }
    // A slightly lighter top gives the flat shapes some body.
    const Color top{std::min(1.0f, c.r * 1.08f + 0.03f), std::min(1.0f, c.g * 1.08f + 0.03f), std::min(1.0f, c.b * 1.08f + 0.03f), c.a};
    // Colour depends on height alone and linearly, so the GPU's interpolation across the fan below
    // reproduces the gradient without visible spokes.
    auto at = [&](float y) {
        float t = (y - r.y) / r.height;
        return Color{tw::lerp(c.r, top.r, t), tw::lerp(c.g, top.g, t), tw::lerp(c.b, top.b, t), c.a};
    };
    std::vector<Vec2> pts;
    // Steps per corner grow with the radius: radius 10 gives 5 steps, so 6 points per corner and
    // 24 in the outline.
    const int n = std::clamp(static_cast<int>(radius / 2), 3, 12);
    // The order matters: corner k owns the quarter turn starting at k times 90 degrees, so top
    // right comes first and the outline runs anticlockwise without crossing itself.
    const Vec2 corners[4] = {{r.x + r.width - radius, r.y + r.height - radius}, {r.x + radius, r.y + r.height - radius},
                             {r.x + radius, r.y + radius}, {r.x + r.width - radius, r.y + radius}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= n; ++i) {
            float a = tw::kPi * 0.5f * (static_cast<float>(k) + static_cast<float>(i) / static_cast<float>(n));
            pts.push_back({corners[k].x + std::cos(a) * radius, corners[k].y + std::sin(a) * radius});
        }
    const Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        push(centre, whiteUv_, at(centre.y));
        push(a, whiteUv_, at(a.y));
        push(b, whiteUv_, at(b.y));
    }
}

void UiRenderer::circle(Vec2 centre, float radius, Color c) { arc(centre, 0, radius, 0, 2 * tw::kPi, c); }

void UiRenderer::roundedFrame(Rect r, float radius, float width, Color c) {
    if (r.width <= 0 || r.height <= 0 || width <= 0) return;
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    // Straight strips stop where the corner arcs begin, so no area is covered twice and a
    // translucent band keeps an even tone. With a radius of half a side, the strips along that
    // side have no length and are dropped by rect().
    rect({r.x + radius, r.y - width, r.width - 2 * radius, width}, c);
    rect({r.x + radius, r.y + r.height, r.width - 2 * radius, width}, c);
    rect({r.x - width, r.y + radius, width, r.height - 2 * radius}, c);
    rect({r.x + r.width, r.y + radius, width, r.height - 2 * radius}, c);
    const Vec2 corners[4] = {{r.x + r.width - radius, r.y + r.height - radius}, {r.x + radius, r.y + r.height - radius},
                             {r.x + radius, r.y + radius}, {r.x + r.width - radius, r.y + radius}};
    for (int k = 0; k < 4; ++k)
        arc(corners[k], radius, radius + width, tw::kPi * 0.5f * static_cast<float>(k), tw::kPi * 0.5f * static_cast<float>(k + 1), c);
}

void UiRenderer::arc(Vec2 o, float rIn, float rOut, float a0, float a1, Color c) {
    if (rOut <= 0) return;
    // Aims at about 3 pixels of outer edge per segment. A quarter turn at radius 30 gives 15
    // segments; a full circle at radius 100 would want 209 and is capped at 64.
    const int n = std::clamp(static_cast<int>(std::fabs(a1 - a0) * rOut / 3), 8, 64);
    for (int i = 0; i < n; ++i) {
        float t0 = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
        float t1 = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(n);
        Vec2 o0{o.x + std::cos(t0) * rOut, o.y + std::sin(t0) * rOut}, o1{o.x + std::cos(t1) * rOut, o.y + std::sin(t1) * rOut};
        // Without an inner radius each segment is one wedge from the centre, which is how circle()
        // gets a filled disc.
        if (rIn <= 0) {
            triangle(o, o0, o1, c);
            continue;
        }
        Vec2 i0{o.x + std::cos(t0) * rIn, o.y + std::sin(t0) * rIn}, i1{o.x + std::cos(t1) * rIn, o.y + std::sin(t1) * rIn};
        triangle(i0, o0, o1, c);
        triangle(i0, o1, i1, c);
    }
}

void UiRenderer::line(Vec2 a, Vec2 b, float width, Color c) {
    Vec2 d = b - a;
    float len = d.length();
    // A line without length has no direction, and the division below would fail.
    if (len <= 0) return;
    // The normal is half the width long, so the quad is centred on the line. Its ends are cut
    // square at a and b.
    Vec2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
    triangle(a + n, b + n, b - n, c);
    triangle(a + n, b - n, a - n, c);
}

// --- text --------------------------------------------------------------------------------------

tw::Vec2 UiRenderer::measure(std::string_view s, float pixels) {
    if (!font_.loaded() || pixels <= 0) return {};
    const FontAtlas::Face& f = font_.face(pixels);
    // The face may be rasterised at another size than requested; k converts its metrics to the
    // requested pixels.
    const float k = pixels / f.pixelSize;
    float w = 0, best = 0;
    int lines = 1;
    uint32_t prev = 0;
    for (size_t i = 0; i < s.size();) {
        uint32_t cp = FontAtlas::decodeUtf8(s, i);
        if (cp == '\n') {
            best = std::max(best, w);
            w = 0;
            ++lines;
            // Clearing prev stops kerning from reaching across the line break.
            prev = 0;
            continue;
        }
        if (const auto* g = f.glyph(cp)) w += (g->advance + (prev ? font_.kerning(f, prev, cp) : 0)) * k;
        prev = cp;
    }
    // A trailing newline counts as one more line, and an empty string still measures one line
    // high.
    return {std::max(best, w), static_cast<float>(lines) * (f.ascent - f.descent + f.lineGap) * k};
}

void UiRenderer::text(std::string_view s, Rect box, float pixels, Color c, std::string_view align, bool wrap) {
    if (!font_.loaded() || pixels < 2 || s.empty()) return;
    const FontAtlas::Face& f = font_.face(pixels);
    const float k = pixels / f.pixelSize;

    // Break into lines: at newlines, and at spaces where a line would pass the box's width.
    struct Line {
        std::vector<uint32_t> cps;
        float width = 0;
    };
    std::vector<Line> lines(1);
    auto advance = [&](uint32_t prev, uint32_t cp) {
        const auto* g = f.glyph(cp);
        return g ? (g->advance + (prev ? font_.kerning(f, prev, cp) : 0)) * k : 0.0f;
    };
    auto widthOf = [&](const std::vector<uint32_t>& cps) {
        float w = 0;
        for (size_t i = 0; i < cps.size(); ++i) w += advance(i ? cps[i - 1] : 0, cps[i]);
        return w;
    };
    // Holds the pending word together with the spaces in front of it, so "ab cd" is placed as "ab"
    // and then " cd".
    std::vector<uint32_t> word;
    auto placeWord = [&]() {
        Line& cur = lines.back();
        std::vector<uint32_t> trial = cur.cps;
        trial.insert(trial.end(), word.begin(), word.end());
        // The joined line is measured as a whole, so kerning between its last character and the
        // new word counts too.
        float w = widthOf(trial);
        // A word too wide for the box still goes on an empty line and overflows, rather than being
        // broken or pushed down forever. The half pixel of slack keeps text that fits exactly from
        // wrapping through float rounding.
        if (wrap && !cur.cps.empty() && w > box.width + 0.5f) {
            while (!cur.cps.empty() && cur.cps.back() == ' ') cur.cps.pop_back();
            cur.width = widthOf(cur.cps);
            std::vector<uint32_t> next = word;
            while (!next.empty() && next.front() == ' ') next.erase(next.begin());
            lines.push_back({next, widthOf(next)});
        } else {
            cur.cps = std::move(trial);
            cur.width = w;
        }
        word.clear();
    };
    for (size_t i = 0; i < s.size();) {
        uint32_t cp = FontAtlas::decodeUtf8(s, i);
        // Dropping the carriage return makes a CR LF pair a single line break.
        if (cp == '\r') continue;
        if (cp == '\n') {
            placeWord();
            lines.push_back({});
            continue;
        }
        // A space closes the word before it and starts the next one. In a run of spaces the later
        // ones find a space already at the back, so the run stays together.
        if (cp == ' ' && !word.empty() && word.back() != ' ') placeWord();
        word.push_back(cp);
    }
    // No space or newline follows the last word, so it has to be placed here.
    placeWord();

    const float lineH = (f.ascent - f.descent + f.lineGap) * k;
    const float blockH = lineH * static_cast<float>(lines.size()) - f.lineGap * k;
    // Centres the block and steps down from its top by the ascent; descent counts as negative.
    // With ascent 15, descent -5, gap 2 and k 1, two lines make 42 pixels; in a box from 0 to 100
    // the baselines are 56 and 34, and the ink area spans 29 to 71.
    float baseline = box.y + box.height * 0.5f + blockH * 0.5f - f.ascent * k;
    use(f.texture, {f.whiteS, f.whiteT});
    for (const Line& ln : lines) {
        float x = box.x;
        // Any alignment other than "center" or "right" starts at the left edge.
        if (align == "center") x = box.x + (box.width - ln.width) * 0.5f;
        else if (align == "right") x = box.x + box.width - ln.width;
        uint32_t prev = 0;
        for (uint32_t cp : ln.cps) {
            const auto* g = f.glyph(cp);
            if (!g) continue;
            if (prev) x += font_.kerning(f, prev, cp) * k;
            // Glyphs without area, such as a space, add no vertices but still move the pen.
            if (g->x1 > g->x0) {
                // Glyph boxes count y downwards from the baseline while the screen counts upwards,
                // hence the subtraction; y1 becomes the bottom edge and is paired with t1.
                Vec2 p0{x + g->x0 * k, baseline - g->y1 * k}, p1{x + g->x1 * k, baseline - g->y0 * k};
                push({p0.x, p0.y}, {g->s0, g->t1}, c), push({p1.x, p0.y}, {g->s1, g->t1}, c), push({p1.x, p1.y}, {g->s1, g->t0}, c);
                push({p0.x, p0.y}, {g->s0, g->t1}, c), push({p1.x, p1.y}, {g->s1, g->t0}, c), push({p0.x, p1.y}, {g->s0, g->t0}, c);
            }
            x += g->advance * k;
            prev = cp;
        }
        baseline -= lineH;
    }
}

// --- the UI model ------------------------------------------------------------------------------

void UiRenderer::drawElement(tw::World& world, const tw::UiElement& e, int width, int height, const Highlight& h) {
    (void)world;
    // Parts are painted back to front: image, scroll bar, text, button shade, focus ring. One
    // object can carry several of them, and the shade is meant to dim the text as well.
    const tw::GameObject* g = e.object;
    const Rect r = e.rect;
    const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};

    if (auto* img = enabledComponent<tw::Image>(g)) {
        const float fill = img->fillAmount();
        if (fill > 0 && img->color.a > 0) {
            // Fill along the long side: bars fill from the left, gauges from the bottom.
            Rect fr = r;
            if (fill < 1) {
                if (r.width >= r.height) fr.width = r.width * fill;
                else fr.height = r.height * fill;
            }
            // A partly filled sprite is drawn as a plain rounded bar in its colour, since
            // squeezing the icon into the filled part would distort it.
            if (img->sprite.empty()) rect(fr, img->color);
            else if (fill < 1) roundedRect(fr, std::min(fr.width, fr.height) * 0.18f, img->color);
            else {
                // A sprite turns with its object (the steering wheel, a loader); the layout
                // itself ignores rotation.
                const float z = g->transform().eulerAngles().z - (e.canvas ? e.canvas->gameObject()->transform().eulerAngles().z : 0);
                // Angles are in degrees here, and the canvas's own angle is already subtracted so
                // a tilted canvas does not turn its icons.
                if (std::fabs(z) > 0.01f) setTurn({r.x + r.width * 0.5f, r.y + r.height * 0.5f}, z * tw::kDeg2Rad);
                SpriteIcons::draw(*this, img->sprite, fr, img->color);
                // The turn applies to every later push, so leaving it set would rotate the rest of
                // the UI.
                setTurn({}, 0);
            }
        }
    }
    if (auto* bar = enabledComponent<tw::ScrollBar>(g)) {
        // An enabled image on the same object has already been painted as the track, so only the
        // handle and marks are added.
        const bool ownTrack = enabledComponent<tw::Image>(g) != nullptr;
        const float side = std::min(r.width, r.height);
        if (!ownTrack) {
            // A light rim, so the track reads on a dark or stormy sea as well as on a bright one.
            const float rim = std::max(1.5f, side * 0.03f);
            roundedRect({r.x - rim, r.y - rim, r.width + 2 * rim, r.height + 2 * rim}, side * 0.5f + rim, Color{0.75f, 0.82f, 0.9f, 0.35f});
            roundedRect(r, side * 0.5f, Color{0.05f, 0.08f, 0.12f, 0.7f});
        }
        // The middle of the travel (the lever's stop), marked across the track.
        if (r.height > r.width)
            rect({r.x + r.width * 0.2f, r.y + r.height * 0.5f - 1, r.width * 0.6f, 2}, Color{0.75f, 0.82f, 0.9f, 0.6f});
        Rect hr = bar->handleRect(r);
        // The inset leaves some track visible round the handle: 4 pixels on each side for a track
        // 50 wide.
        const float inset = side * 0.08f;
        hr = {hr.x + inset, hr.y + inset, hr.width - 2 * inset, hr.height - 2 * inset};
        const bool pressed = h.pressed == g;
        roundedRect(hr, std::min(hr.width, hr.height) * 0.3f, pressed ? Color{0.85f, 0.85f, 0.8f, 1} : Color{0.97f, 0.97f, 0.94f, 1});
        // Grip lines across the handle.
        const bool vertical = r.height > r.width;
        for (int i = -1; i <= 1; ++i) {
            if (vertical) {
                float y = hr.y + hr.height * 0.5f + static_cast<float>(i) * hr.height * 0.15f;
                rect({hr.x + hr.width * 0.2f, y - 1.5f, hr.width * 0.6f, 3}, Color{0.45f, 0.48f, 0.52f, 1});
            } else {
                float x = hr.x + hr.width * 0.5f + static_cast<float>(i) * hr.width * 0.15f;
                rect({x - 1.5f, hr.y + hr.height * 0.2f, 3, hr.height * 0.6f}, Color{0.45f, 0.48f, 0.52f, 1});
            }
        }
        (void)screen;
    }
    if (auto* t = enabledComponent<tw::Text>(g); t && !t->text.empty() && t->color.a > 0) {
        Rect area;
        float scale = 1;
        if (e.canvas && e.canvas->screenArea(screen, area)) scale = e.canvas->scaleFactor({area.width, area.height});
        // The element's rectangle comes from its first sized component; its scale relative to
        // the canvas (a popup growing in) scales the text with it.
        Vec2 sized = t->size;
        if (auto* img = enabledComponent<tw::Image>(g)) sized = img->size;
        else if (auto* sb = enabledComponent<tw::ScrollBar>(g)) sized = sb->size;
        // Compares the laid-out height with what the canvas scale alone would give. A 100-unit
        // image at canvas scale 2 laid out 100 pixels high gives 0.5, so a 30-unit font is drawn
        // at 30 pixels instead of 60.
        const float rel = sized.y > 0 ? r.height / (sized.y * scale) : 1;
        // The text keeps its own box size, centred on the element, because the image or scroll bar
        // that set the rectangle may be larger or smaller.
        const Vec2 half{t->size.x * scale * rel * 0.5f, t->size.y * scale * rel * 0.5f};
        const Vec2 mid{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        text(t->text, {mid.x - half.x, mid.y - half.y, 2 * half.x, 2 * half.y}, t->fontSize * scale * rel, t->color, t->alignment);
    }
    if (auto* b = enabledComponent<tw::Button>(g)) {
        const float side = std::min(r.width, r.height);
        // The shade covers the button's face only: a square one round a disc darkened the sky.
        const auto* face = enabledComponent<tw::Image>(g);
        const bool round = face && SpriteIcons::isRoundButton(face->sprite, r);
        const auto shade = [&](Color c) {
            if (round) circle({r.x + r.width * 0.5f, r.y + r.height * 0.5f}, side * 0.5f, c);
            else roundedRect(r, side * 0.18f, c);
        };
        // A button that cannot be used shows grey even while a pointer is held on it.
        if (!b->interactable) shade(Color{0.5f, 0.5f, 0.5f, 0.45f});
        else if (h.pressed == g) shade(Color{0, 0, 0, 0.25f});
    }
    if (h.focused == g) {
        const float w = std::max(2.0f, std::min(r.width, r.height) * 0.05f);
        const Color ring{1.0f, 0.85f, 0.25f, 0.95f};
        // The ring lies outside the element. The top and bottom strips include the corners and the
        // side strips leave them out, so the corners are not painted twice.
        rect({r.x - w, r.y - w, r.width + 2 * w, w}, ring);
        rect({r.x - w, r.y + r.height, r.width + 2 * w, w}, ring);
        rect({r.x - w, r.y, w, r.height}, ring);
        rect({r.x + r.width, r.y, w, r.height}, ring);
    }
}

void UiRenderer::draw(tw::World& world, int width, int height, const Highlight& h) {
    const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    begin(width, height);
    for (const tw::UiElement& e : tw::UiLayout::drawList(world, screen)) drawElement(world, e, width, height, h);

    // Immediate-mode labels: top-left origin, y down, screen pixels.
    const float px = std::max(14.0f, 18.0f * static_cast<float>(height) / 720.0f);
    for (const tw::GuiLabel& l : world.gui().labels()) {
        // Flips to the bottom-left origin: on a screen 720 high, a label at y 10 and 20 tall gets
        // its bottom edge at 690.
        Rect r{l.rect.x, static_cast<float>(height) - l.rect.y - l.rect.height, l.rect.width, l.rect.height};
        // Here the style matters only as empty or not: any value adds the dark plate.
        if (!l.style.empty()) roundedRect(r, 6, Color{0, 0, 0, 0.45f});
        // The shadow, offset right and down, must go first so the white text lies over it.
        text(l.text, {r.x + 1.5f, r.y - 1.5f, r.width, r.height}, px, Color{0, 0, 0, 0.6f}, "left");
        text(l.text, r, px, Color{1, 1, 1, 1}, "left");
    }
    end();
}
