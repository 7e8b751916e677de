#pragma once
// A GL 3.3 context on SDL's offscreen driver (EGL, no X server) with a framebuffer of a
// fixed size, for tests that draw and read pixels back. ok() is false where no context can
// be made; tests then skip.
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/FrameRenderer.h"
#include "desktop/GlWindow.h"

namespace twtest {

class GlTestContext {
public:
    GlTestContext(int width, int height) : width_(width), height_(height) {
        // Tests never depend on the machine having a screen.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        GlWindow::Options o;
        o.width = width;
        o.height = height;
        o.hidden = true;
        o.vsync = false;
        if (!window_.open(o)) {
            error_ = window_.error();
            return;
        }
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(2, rb_);
        glBindRenderbuffer(GL_RENDERBUFFER, rb_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, rb_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb_[1]);
        ok_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!ok_) error_ = "incomplete framebuffer";
    }
    ~GlTestContext() {
        if (ok_) {
            glDeleteFramebuffers(1, &fbo_);
            glDeleteRenderbuffers(2, rb_);
        }
    }
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// RGBA rows, top row first.
    std::vector<uint8_t> pixels() const {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        return FrameRenderer::readPixels(width_, height_);
    }
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

private:
    GlWindow window_;
    unsigned fbo_ = 0, rb_[2] = {};
    int width_, height_;
    bool ok_ = false;
    std::string error_;
};

/// Mean colour of a region given in fractions of the picture (x, y from the top left).
struct Rgb {
    float r = 0, g = 0, b = 0;
    float luma() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
};
inline Rgb meanColour(const std::vector<uint8_t>& px, int w, int h, float x0, float y0, float x1, float y1) {
    Rgb m;
    int n = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
        for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            m.r += p[0], m.g += p[1], m.b += p[2];
            ++n;
        }
    if (n) m.r /= n * 255.0f, m.g /= n * 255.0f, m.b /= n * 255.0f;
    return m;
}
/// How many pixels of the region are within `tol` (0 … 1) of a colour.
inline int countNear(const std::vector<uint8_t>& px, int w, int h, float x0, float y0, float x1, float y1, Rgb c, float tol) {
    int n = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
        for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            if (std::abs(p[0] / 255.0f - c.r) <= tol && std::abs(p[1] / 255.0f - c.g) <= tol && std::abs(p[2] / 255.0f - c.b) <= tol) ++n;
        }
    return n;
}

}  // namespace twtest
