/*
 * Owns one SDL window, its OpenGL context and its hold on SDL's video subsystem. open() acquires
 * the three in that order, and on any failure after the first it calls close(), so a false result
 * leaves nothing half built. The members window_, context_ and videoInit_ record what is held, and
 * close() reads them to know what to release. The size queries, setFullscreen() and swap() do
 * nothing useful without a window and can be called at any time.
 */
#include "desktop/GlWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>

GlWindow::~GlWindow() { close(); }

bool GlWindow::open(const Options& o) {
    close();
    // Mesa's software rasteriser starts a thread per processor of the machine, even when this
    // process may use only a few (taskset, containers); more threads than cores only queue.
    if (!std::getenv("LP_NUM_THREADS")) {
        cpu_set_t set;
        // The count must be in the environment before the context is created below, as Mesa reads
        // it when its driver starts.
        if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
            setenv("LP_NUM_THREADS", std::to_string(CPU_COUNT(&set)).c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("no video driver: ") + SDL_GetError();
        return false;
    }
    videoInit_ = true;
    if (const char* d = SDL_GetCurrentVideoDriver()) driver_ = d;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!window_) {
        // The text is copied before close(), whose SDL calls may replace the last error.
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        close();
        return false;
    }
    fullscreen_ = o.fullscreen;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        close();
        return false;
    }
    // A context was created, but its actual version still has to be checked; epoxy gives 3.3 as
    // 33.
    if (epoxy_gl_version() < 33) {
        error_ = "OpenGL 3.3 is not available";
        close();
        return false;
    }
    // Adaptive vsync where the driver has it, else plain vsync; offscreen has neither.
    if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    if (const GLubyte* r = glGetString(GL_RENDERER)) renderer_ = reinterpret_cast<const char*>(r);
    return true;
}

void GlWindow::close() {
    // Release runs in reverse order of creation: the context needs its window, and both need the
    // video subsystem. Clearing each member makes a second call harmless, which open() and the
    // destructor rely on.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInit_ = false;
}

void GlWindow::drawableSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

void GlWindow::windowSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
}

void GlWindow::room(int& w, int& h) const {
    w = h = 0;
    SDL_Rect usable{};
    // A failed display lookup gives -1, which becomes display 0.
    if (!window_ || SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);  // stays 0 where unknown
    // A usable width of 1920 with borders of 1 on each side leaves 1918.
    w = std::max(0, usable.w - left - right);
    h = std::max(0, usable.h - top - bottom);
}

void GlWindow::setFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    // The flag changes only when SDL succeeds, so a refused switch can be tried again.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void GlWindow::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}
