/*
 * Runs the game in a window, or off screen for a screenshot, and joins the session to drawing,
 * sound, input and the player's settings. Opening goes from window to session to renderer, as each
 * needs the one before. Each frame then polls events, feeds input, steps the session, updates
 * sound and draws unless the picture would be unchanged. Settings live in one shared object that
 * the panel edits, the window size feeds back into, and the end of a normal run writes out. The
 * off-screen flag, set once on opening, keeps screenshot runs away from those settings.
 */
#include "desktop/DesktopApp.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "desktop/AppIcon.h"
#include "desktop/PngFile.h"
#include "platform/LinkOpener.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "session/LevelStatus.h"

namespace {
// A variable that is set but empty counts as not set.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
}  // namespace

DesktopApp::DesktopApp(SessionOptions opts) : opts_(std::move(opts)) {}

DesktopApp::~DesktopApp() {
    // GL names can be deleted only while the window's context exists; without a window none were
    // made.
    if (window_.isOpen()) {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (colour_) glDeleteRenderbuffers(1, &colour_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
        pacer_.release();
    }
    // Sound goes before the session, so the voices let go of the world's audio sources while the
    // world still exists.
    audio_.close();
    // The world's objects go before the window's GL context.
    runner_.reset();
    input_.closePads();
    if (padsInit_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// A player's run that gets no visible window returns NoDisplay; later failures, and a screenshot
// run without a window, return Failed. In each case error_ holds the reason.
DesktopApp::OpenResult DesktopApp::open() {
    const bool shot = !opts_.screenshotFile.empty();
    bool driverAsked = envSet("SDL_VIDEODRIVER");
    // A screenshot needs no screen: without one it draws through EGL on the offscreen driver.
    if (shot && !driverAsked && !envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        driverAsked = true;
    }

    // With --data-dir everything the game keeps stays in that one place (tests, portable
    // copies); otherwise the settings go to the config directory and saved state to the data one.
    configDir_ = opts_.dataDir.empty() ? DesktopSettings::defaultConfigDir() : opts_.dataDir;
    const std::string dataDir = opts_.dataDir.empty() ? tw::defaultDataDir() : opts_.dataDir;
    // A screenshot run does not load the player's settings, so they cannot change the picture.
    if (!shot) settings_.load(configDir_, dataDir);
    GlWindow::Options wo;
    wo.width = opts_.width > 0 ? opts_.width : settings_.width;
    wo.height = opts_.height > 0 ? opts_.height : settings_.height;
    wo.fullscreen = !shot && (opts_.fullscreen || settings_.fullscreen);
    wo.hidden = shot;
    // A run with a set number of frames does not wait for the display.
    wo.vsync = opts_.frames <= 0 && settings_.vsync;
    if (!window_.open(wo)) {
        error_ = window_.error();
        return shot ? OpenResult::Failed : OpenResult::NoDisplay;
    }
    // SDL falls back to an invisible driver when there is no screen; a person would see nothing.
    if (!shot && !driverAsked && window_.invisibleDriver()) {
        // A driver named in the environment is accepted even if invisible; this path is for SDL
        // having chosen one by itself.
        window_.close();
        error_ = "no display";
        return OpenResult::NoDisplay;
    }
    showIcon();
    runner_ = std::make_unique<GameSession>(opts_);
    if (!runner_->start()) {
        error_ = runner_->error();
        return OpenResult::Failed;
    }
    tw::World& w = world();
    if (!renderer_.init(w.assetDir(), error_)) return OpenResult::Failed;
    if (!renderer_.ui().fontError().empty()) w.log().warning(renderer_.ui().fontError());
    for (const std::string& p : settings_.problems()) w.log().warning(p);
    // A quality written in the file by hand wins over the one the menu stored.
    if (!shot && settings_.qualityGiven) w.prefs().setInt("Quality", settings_.quality);
    w.audio().setKeepPending(true);
    // Links open in the system browser; the world has already refused anything but http(s).
    // A desktop without an opener says so, and the screen that asked can say it too.
    w.linkOpener = [&w](const std::string& url) {
        std::string why;
        if (tw::openWithSystemOpener(url, &why)) return true;
        w.log().warning("cannot open " + url + ": " + why);
        return false;
    };

    if (shot) {
        // From here on the size comes from the framebuffer and not the window, nothing is swapped
        // and no settings are saved.
        offscreenTarget_ = true;
        if (!makeTarget(opts_.width > 0 ? opts_.width : 1280, opts_.height > 0 ? opts_.height : 720)) return OpenResult::Failed;
    } else {
        // Neither missing sound nor missing gamepad support stops the game. A screenshot run opens
        // neither.
        if (!audio_.open()) w.log().warning("no sound: " + audio_.error());
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) padsInit_ = true;
    }
    applySettings();
    resize();
    return OpenResult::Ok;
}

void DesktopApp::showIcon() {
    constexpr int kSize = 64;  // what window managers show; they scale it themselves
    std::vector<uint8_t> px = AppIcon::draw(kSize);
    // The surface borrows px instead of copying it, so px must outlive it. RGBA32 means the bytes
    // R, G, B, A in memory on either byte order, which is what AppIcon writes.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), kSize, kSize, 32, kSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window_.sdl(), icon);
    SDL_FreeSurface(icon);
}

// Width and height are taken over only once the framebuffer is complete. After a failure the GL
// names stay in the members for the destructor to delete.
bool DesktopApp::makeTarget(int w, int h) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error_ = "cannot make a " + std::to_string(w) + "×" + std::to_string(h) + " framebuffer";
        return false;
    }
    width_ = w;
    height_ = h;
    return true;
}

// Runs every frame as well as on size events. Mouse events come in window units and drawing is in
// pixels, which differ on dense displays: a 1280×720 window may have 2560×1440 pixels, so input
// gets both sizes. The floor of 1 keeps a zero size from reaching later divisions.
void DesktopApp::resize() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    window_.windowSize(ww, wh);
    window_.drawableSize(dw, dh);
    if (!offscreenTarget_) {
        width_ = std::max(1, dw);
        height_ = std::max(1, dh);
        input_.setSizes({static_cast<float>(std::max(1, ww)), static_cast<float>(std::max(1, wh))},
                        {static_cast<float>(width_), static_cast<float>(height_)});
    } else {
        input_.setSizes({static_cast<float>(width_), static_cast<float>(height_)}, {static_cast<float>(width_), static_cast<float>(height_)});
    }
    // The settings page shows the window as it is (--width/--height, dragged by its frame) and
    // offers only sizes its display has room for.
    if (!window_.fullscreen()) window_.windowSize(settings_.width, settings_.height);
    // The room is asked for only after the window changes display, not every frame.
    if (roomStale_) {
        int rw = 0, rh = 0;
        window_.room(rw, rh);
        panel_.setRoom(rw, rh);
        roomStale_ = false;
    }
    world().input().setScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
}

void DesktopApp::applySettings() {
    audio_.setVolumes(static_cast<float>(settings_.musicVolume) / 100, static_cast<float>(settings_.effectsVolume) / 100);
    input_.apply(settings_);
}

// Quality is read back from the prefs, where the game's menu stores it; a value outside 0 to 2
// leaves the old setting in place.
void DesktopApp::saveSettings() {
    if (offscreenTarget_) return;  // a screenshot run leaves the player's settings alone
    if (!window_.fullscreen()) window_.windowSize(settings_.width, settings_.height);
    settings_.fullscreen = window_.fullscreen();
    const int q = world().prefs().getInt("Quality", settings_.quality);
    if (q >= 0 && q <= 2) settings_.quality = q;
    if (!settings_.save(configDir_)) world().log().warning("cannot write " + DesktopSettings::fileIn(configDir_));
}

// Called after each event the panel takes, including every step of a drag, and returns before
// touching the file if nothing changed. It must come before the next resize(), which overwrites
// the chosen width and height with the window's own.
void DesktopApp::applyPanelChanges() {
    const int c = panel_.takeChanges();
    if (c == SettingsPanel::None) return;
    if (c & (SettingsPanel::Sound | SettingsPanel::Input)) applySettings();
    if (c & SettingsPanel::Input) showKeyHelp();
    if ((c & SettingsPanel::Window) && !offscreenTarget_) {
        if (settings_.fullscreen != window_.fullscreen()) window_.setFullscreen(settings_.fullscreen);
        // The size is set after leaving full screen, and only when windowed.
        if (!settings_.fullscreen) SDL_SetWindowSize(window_.sdl(), settings_.width, settings_.height);
        SDL_GL_SetSwapInterval(settings_.vsync ? 1 : 0);
    }
    saveSettings();
}

// Rewrites the scene's Keys1 to Keys3 texts from the current bindings; a scene without them is
// left alone. With W and Up against S and Down the first line reads "W / S or Up / Down:
// throttle". The second pair appears only if both actions have a second key.
void DesktopApp::showKeyHelp() {
    using A = DesktopSettings::Action;
    auto key = [&](A a, size_t i) {
        const auto& list = settings_.keys[static_cast<int>(a)];
        return i < list.size() ? SettingsPanel::keyName(list[i]) : std::string();
    };
    auto pair = [&](A first, A second, const char* what) {
        std::string t = key(first, 0) + " / " + key(second, 0);
        if (!key(first, 1).empty() && !key(second, 1).empty()) t += " or " + key(first, 1) + " / " + key(second, 1);
        return t + ": " + what;
    };
    const std::string lines[] = {pair(A::ThrottleUp, A::ThrottleDown, "throttle"), pair(A::SteerLeft, A::SteerRight, "steering"),
                                 key(A::Camera, 0) + ": camera     " + key(A::Horn, 0) + ": horn     " + key(A::Pause, 0) + ": pause"};
    for (int i = 0; i < 3; ++i)
        if (tw::GameObject* g = world().findAny("Keys" + std::to_string(i + 1)))
            if (auto* t = g->getComponent<tw::Text>()) t->text = lines[i];
}

// Returns true when the panel took the event, which then never reaches the game. A left press that
// lands on the panel holds it until release, so a drag that leaves the panel still belongs to it.
bool DesktopApp::panelEvent(const SDL_Event& e) {
    tw::World& w = world();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            panelHeld_ = panel_.pointerDown(w, input_.drawableSize(), input_.toPixels(e.button.x, e.button.y));
            return panelHeld_;
        case SDL_MOUSEMOTION:
            if (panelHeld_) panel_.pointerMove(input_.toPixels(e.motion.x, e.motion.y));
            return panelHeld_;
        case SDL_MOUSEBUTTONUP:
            if (!panelHeld_ || e.button.button != SDL_BUTTON_LEFT) return false;
            panel_.pointerUp();
            panelHeld_ = false;
            return true;
        case SDL_KEYDOWN: return !e.key.repeat && panel_.keyDown(e.key.keysym.scancode);
        default: return false;
    }
}

void DesktopApp::toggleFullscreen() {
    window_.setFullscreen(!window_.fullscreen());
    saveSettings();
}

void DesktopApp::screenshotKey() {
    namespace fs = std::filesystem;
    const std::string dir = world().dataDir().empty() ? std::string(".") : world().dataDir();
    // The error is dropped here: if the folder cannot be made, writing the picture fails and that
    // is logged.
    std::error_code ec;
    fs::create_directories(fs::path(dir) / "screenshots", ec);
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string path = (fs::path(dir) / "screenshots" / ("tidewright-" + std::string(stamp) + ".png")).string();
    std::string err;
    if (saveScreenshot(path, err)) world().log().info("Screenshot saved: " + path);
    else world().log().warning(err);
}

// On screen this must run after drawing and before the swap, since the back buffer's contents are
// undefined afterwards.
bool DesktopApp::saveScreenshot(const std::string& path, std::string& error) {
    if (offscreenTarget_) glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    else glReadBuffer(GL_BACK);
    return PngFile::write(path, width_, height_, FrameRenderer::readPixels(width_, height_), error);
}

// The function keys come first, then the settings panel, then the game, so a first press of F2, F3
// or F11 reaches neither of the others.
void DesktopApp::handleEvent(const SDL_Event& e) {
    tw::World& w = world();
    switch (e.type) {
        case SDL_QUIT: quit_ = true; return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !offscreenTarget_) input_.focusLost(w);
            if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) roomStale_ = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resize();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) shownStill_ = 0;  // uncovered: draw it again
            return;
        case SDL_KEYDOWN:
            if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
                toggleFullscreen();
                return;
            }
            if (e.key.keysym.scancode == SDL_SCANCODE_F2 && !e.key.repeat) {
                runner_->setAutopilot(!runner_->autopilot());
                // Marks a helm taken by key, so that update() hands back only that one and leaves
                // an autopilot asked for in the options running. The load count is remembered
                // instead of the scene's name, so restarting the same level also ends it.
                helmByKey_ = runner_->autopilot();
                helmScene_ = w.sceneLoads();
                w.log().info(runner_->autopilot() ? "The demo captain has the helm (F2 to take it back)" : "You have the helm");
                return;
            }
            if (e.key.keysym.scancode == SDL_SCANCODE_F3 && !e.key.repeat) {
                // The frame-rate read-out, where the scene carries one.
                if (tw::GameObject* fps = w.findAny("FpsOverlay")) fps->setActive(!fps->activeSelf());
                return;
            }
            break;
        default: break;
    }
    if (panelEvent(e)) {
        applyPanelChanges();
        return;
    }
    input_.handle(w, e);
}

void DesktopApp::pollEvents() {
    SDL_Event e;
    bool shotKey = false;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F12 && !e.key.repeat) shotKey = true;
        else handleEvent(e);
    }
    // F12 saves the frame about to be drawn, once it is drawn.
    if (shotKey) pendingShot_ = true;
}

// A signature of 0 means always draw. A pending F12 forces it, because the picture is saved inside
// draw() and would otherwise wait until something moved.
bool DesktopApp::frame(float dt) {
    if (!update(dt)) return false;
    // A still screen (a menu page with nothing moving) stays as drawn: nothing new to show.
    const uint64_t still = offscreenTarget_ || pendingShot_ ? 0 : renderer_.stillSignature(world(), width_, height_, input_.highlight());
    if (still == 0 || still != shownStill_) draw();
    shownStill_ = still;
    return !quit_;
}

// Input goes in before the step so it acts in this frame, and sound comes after so it hears this
// frame's events. The sizes are refreshed before both.
bool DesktopApp::update(float dt) {
    pollEvents();
    if (quit_) return false;
    resize();
    tw::World& w = world();
    input_.update(w, dt);
    runner_->step(dt);
    if (runner_->untilReached()) quit_ = true;
    // A new scene brings its own sources and text objects, so its clips are synthesised now and
    // the key help is written again.
    if (w.sceneName() != lastScene_) {
        lastScene_ = w.sceneName();
        audio_.prepare(w);
        showKeyHelp();
    }
    // The captain was handed the level on show; the next one, or the same again, starts in the
    // player's hands.
    if (helmByKey_ && w.sceneLoads() != helmScene_) {
        helmByKey_ = false;
        runner_->setAutopilot(false);
        w.log().info("You have the helm");
    }
    audio_.update(w);
    renderer_.caption = helmByKey_ ? "DEMO CAPTAIN AT THE HELM - F2 TO TAKE IT BACK" : "";
    // The card's clock restarts when the movie's name changes. Unscaled time keeps it running
    // while the game's time is slowed or stopped.
    if (w.moviePlaying() != movieSeen_) {
        movieSeen_ = w.moviePlaying();
        movieScene_ = w.sceneName();
        movieStart_ = w.time().unscaledTime;
    }
    const double shown = w.time().unscaledTime - movieStart_;
    constexpr double kCard = 3.0, kFade = 0.6;
    // The card is solid until 2.4 s and then fades: at 2.7 s, 0.3 s of the 0.6 is left, giving
    // 0.5. It disappears at 3 s, or at once if the movie ends or the scene changes.
    renderer_.titleCard = movieStart_ >= 0 && !movieSeen_.empty() && w.sceneName() == movieScene_ && shown < kCard
                              ? static_cast<float>(std::min(1.0, (kCard - shown) / kFade))
                              : 0.0f;
    return true;
}

void DesktopApp::draw() {
    pacer_.beforeDraw();
    glBindFramebuffer(GL_FRAMEBUFFER, offscreenTarget_ ? fbo_ : 0);
    renderer_.render(world(), width_, height_, input_.highlight());
    if (auto area = panel_.area(world(), {static_cast<float>(width_), static_cast<float>(height_)})) {
        renderer_.ui().begin(width_, height_);
        panel_.draw(renderer_.ui(), *area);
        renderer_.ui().end();
    }
    // Taken after the panel is drawn, so the picture includes it, and before the swap.
    if (pendingShot_) {
        pendingShot_ = false;
        screenshotKey();
    }
    if (!offscreenTarget_) window_.swap();
    pacer_.afterDraw();
}

int DesktopApp::run() {
    using Clock = std::chrono::steady_clock;
    // A run with a frame count or a screenshot advances by opts_.dt per frame and never sleeps, so
    // the game time it covers does not depend on the machine's speed.
    const bool fixed = opts_.frames > 0 || !opts_.screenshotFile.empty();
    // A screenshot needs at least one frame to show; otherwise 0 or less means no limit.
    const int frames = !opts_.screenshotFile.empty() ? std::max(1, opts_.frames) : opts_.frames;
    auto last = Clock::now();
    for (int n = 0; !quit_;) {
        const auto now = Clock::now();
        // After a 2 s stall this reads 2.0, but the game moves on by only 0.1 s.
        const float real = std::chrono::duration<float>(now - last).count();
        last = now;
        // A stalled frame (a dragged window, a breakpoint) must not fling the ships.
        const float dt = fixed ? opts_.dt : std::clamp(real, 0.001f, 0.1f);
        if (!frame(dt)) break;
        if (frames > 0 && ++n >= frames) break;
        if (!fixed) {
            // Play runs at the display's pace; a menu or a paused level is calm and redraws
            // at a lower rate, so a still screen leaves the CPU nearly idle.
            const bool inPlay = LevelStatus::read(world()).inLevel && world().time().timeScale > 0;
            const Uint32 flags = SDL_GetWindowFlags(window_.sdl());
            const bool visible = !(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
            // Sleeps relative to the frame's start, so the time spent working counts towards the
            // period.
            FramePacer::sleepOut(now, FramePacer::periodFor(inPlay, visible));
        }
    }
    // A scripted run ends as the headless game does, with its summary.
    if (!opts_.until.empty() || opts_.autopilot) std::printf("%s\n", runner_->summary().toJson().c_str());
    // Reads the last frame drawn, still in the framebuffer since nothing was swapped. Failure
    // gives exit code 1 with the reason in error_.
    if (!opts_.screenshotFile.empty()) {
        std::string err;
        if (!saveScreenshot(opts_.screenshotFile, err)) {
            error_ = err;
            return 1;
        }
        return 0;
    }
    saveSettings();
    return 0;
}
