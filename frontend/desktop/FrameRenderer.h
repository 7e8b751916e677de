#pragma once
// One frame of the game on screen: every enabled camera by depth into its viewport (a
// default view of the player's ship when the scene has no camera), the weather over the 3D
// view, then the UI on top.
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/SceneRenderer.h"
#include "desktop/UiRenderer.h"

namespace tw { class World; }

class FrameRenderer {
public:
    FrameRenderer() = default;
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    /// Rain and lightning as the scene shows them.
    struct Weather {
        float rain = 0;   ///< 0 … 1
        float flash = 0;  ///< 0 … 1
    };

    bool init(const std::string& assetDir, std::string& error);
    /// Draws the world into the bound framebuffer of that size.
    void render(tw::World& world, int width, int height, const UiRenderer::Highlight& h = {});

    /// Whether an opaque plain image covers the whole screen, so the 3D view need not be drawn.
    static bool coveredByUi(tw::World& world, tw::Vec2 screen);
    /// What a frame of a still screen would show, as a number: equal numbers, equal pictures.
    /// 0 while a 3D view is on screen (the sea moves every frame).
    uint64_t stillSignature(tw::World& world, int width, int height, const UiRenderer::Highlight& h = {}) const;

    /// The views of this frame, in draw order.
    static std::vector<SceneRenderer::View> views(tw::World& world, tw::Vec2 screen);
    /// Sun, sky (with the sky material's "_Tint") and lights of the scene.
    static SceneRenderer::Environment environment(tw::World& world, const Weather& weather);
    /// The weather hook: an active object named with "Rain" makes it rain, an enabled light
    /// on an object named with "Lightning" flashes. The weather events decide the names.
    static Weather weather(tw::World& world);
    /// The bound framebuffer as RGBA rows, top row first.
    static std::vector<uint8_t> readPixels(int width, int height);

    /// The title card that stands in for the full-screen title movie, 0 (none) … 1 (opaque).
    float titleCard = 0;
    /// A line along the bottom edge over everything else (who has the helm); empty: none.
    std::string caption;

    SceneRenderer& scene() { return scene_; }
    UiRenderer& ui() { return ui_; }
    /// Samples per pixel of the last frame's 3D views: 1 unless high quality multisampled them.
    int samples() const { return samplesUsed_; }
    /// High quality multisamples where the GPU does it; a software rasteriser shades every
    /// sample (about 2.5 times the frame), so there it needs asking for.
    bool multisampleInSoftware = false;
    bool softwareRasteriser() const { return software_; }

private:
    /// The multisampled target the 3D views draw into at high quality, made or resized on
    /// demand; false where the driver has none (the views then draw straight to the target).
    bool multisampleTarget(int width, int height, unsigned target);
    void drawWeather(tw::World& world, const Weather& w, int width, int height);
    void drawTitleCard(int width, int height);
    void drawCaption(int width, int height);
    void drawHitFlash(float hit, int width, int height);

    SceneRenderer scene_;
    UiRenderer ui_;
    unsigned msFbo_ = 0, msColour_ = 0, msDepth_ = 0;
    int msWidth_ = 0, msHeight_ = 0, msSamples_ = 0;
    unsigned msFormat_ = 0;
    bool msFailed_ = false;
    bool software_ = false;
    int samplesUsed_ = 1;
};
