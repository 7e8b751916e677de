#pragma once
// The SDL window with its OpenGL 3.3 core context. Without a display the offscreen video
// driver (EGL, no X server) still gives a context, which screenshots and tests use.
#include <string>

struct SDL_Window;

class GlWindow {
public:
    struct Options {
        int width = 1280, height = 720;  ///< drawable size asked for, pixels
        bool fullscreen = false;         ///< desktop-sized borderless fullscreen
        bool resizable = true;
        bool hidden = false;             ///< tests: no window shown
        bool vsync = true;
        std::string title = "Tidewright";
    };

    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    /// Initialises SDL video and opens the window; false with `error()` when it cannot.
    bool open(const Options& o);
    void close();
    bool isOpen() const { return window_ != nullptr; }
    /// The video driver SDL chose ("x11", "wayland", "offscreen", ...).
    const std::string& driver() const { return driver_; }
    /// A driver that shows nothing to a person (offscreen, dummy).
    bool invisibleDriver() const { return driver_ == "offscreen" || driver_ == "dummy"; }
    const std::string& error() const { return error_; }
    /// The GL renderer string ("llvmpipe (LLVM 15 ...)", ...).
    const std::string& glRenderer() const { return renderer_; }

    /// Drawable size in pixels (differs from the window size on high-density screens).
    void drawableSize(int& w, int& h) const;
    /// Window size in the units mouse events use.
    void windowSize(int& w, int& h) const;
    /// The largest window content its display has room for: the display's usable area (no
    /// panels or docks) less the window's frame. 0 × 0 when the display does not say.
    void room(int& w, int& h) const;
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void swap();
    SDL_Window* sdl() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoInit_ = false;
    bool fullscreen_ = false;
    std::string driver_, error_, renderer_;
};
