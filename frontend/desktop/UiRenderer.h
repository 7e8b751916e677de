#pragma once
// Draws the UI model over the 3D view: every element of every drawn canvas in the layout's
// draw order (images with colour, fill amount and sprite, scroll bars, texts, button
// feedback), then the immediate-mode labels. Pixels with the origin at the bottom left, as
// the UI layout counts; shapes and glyphs go out in batches, one per texture run.
#include <string>
#include <string_view>
#include <vector>

#include "desktop/FontAtlas.h"
#include "desktop/ShaderProgram.h"
#include "platform/Math.h"

namespace tw {
class World;
class GameObject;
struct UiElement;
}  // namespace tw

/// What the input layer wants shown on the controls.
struct UiHighlight {
    const tw::GameObject* pressed = nullptr;  ///< button under a held pointer
    const tw::GameObject* focused = nullptr;  ///< keyboard or pad focus
};

class UiRenderer {
public:
    using Highlight = UiHighlight;

    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Shaders, buffers and the font; false with `error` when GL refuses. A missing font is
    /// not fatal: texts are then skipped (and `fontError()` says why).
    bool init(const std::string& assetDir, std::string& error);
    const std::string& fontError() const { return fontError_; }

    /// The whole UI of the world for a drawable of that size.
    void draw(tw::World& world, int width, int height, const Highlight& h = {});

    // --- primitives (pixels, origin bottom left), between begin() and end() ----------------
    void begin(int width, int height);
    void end();
    void rect(tw::Rect r, tw::Color c);
    /// A vertical gradient from `bottom` to `top`.
    void rectGradient(tw::Rect r, tw::Color bottom, tw::Color top);
    void roundedRect(tw::Rect r, float radius, tw::Color c);
    /// A band `width` wide round the outside of the rounded rectangle `r`.
    void roundedFrame(tw::Rect r, float radius, float width, tw::Color c);
    void triangle(tw::Vec2 a, tw::Vec2 b, tw::Vec2 c, tw::Color col);
    /// A fan from `centre` through the outline (closed).
    void fan(tw::Vec2 centre, const std::vector<tw::Vec2>& outline, tw::Color c);
    void circle(tw::Vec2 centre, float radius, tw::Color c);
    /// Part of a ring between radii, angles in radians anticlockwise from +x.
    void arc(tw::Vec2 centre, float rIn, float rOut, float a0, float a1, tw::Color c);
    void line(tw::Vec2 a, tw::Vec2 b, float width, tw::Color c);
    /// Text in a box: wrapped to its width, centred vertically, aligned "left", "center" or
    /// "right". `pixels` is the font size on screen.
    void text(std::string_view s, tw::Rect box, float pixels, tw::Color c, std::string_view align = "center",
              bool wrap = true);
    /// Width and height the text takes unwrapped.
    tw::Vec2 measure(std::string_view s, float pixels);

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    /// Draws with `texture` from here on; `white` is a fully covered texel of it for shapes.
    void use(unsigned texture, tw::Vec2 white);
    void flush();
    void push(tw::Vec2 p, tw::Vec2 uv, tw::Color c);
    /// Turns everything pushed from here on about `pivot` (radians anticlockwise); 0 stops.
    void setTurn(tw::Vec2 pivot, float radians);
    void drawElement(tw::World& world, const tw::UiElement& e, int width, int height, const Highlight& h);

    ShaderProgram shader_;
    unsigned vao_ = 0, vbo_ = 0, white_ = 0;
    unsigned texture_ = 0;
    tw::Vec2 whiteUv_{0.5f, 0.5f};  // where shapes sample the current texture
    std::vector<Vertex> batch_;
    FontAtlas font_;
    std::string fontError_;
    int width_ = 0, height_ = 0;
    tw::Vec2 pivot_{}, turn_{1, 0};  // cos and sin of the turn
};
