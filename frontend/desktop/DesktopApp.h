#pragma once
// The desktop game: a window, the renderer, the sound card and the input devices around the
// same world and loop the headless runner sets up. One frame: events, held keys and sticks,
// World::frame, audio, draw, swap.
//
//   tidewright                      plays in a window (F11 fullscreen, F12 screenshot)
//   tidewright --screenshot F --frames N [--scene S]   renders N frames at --dt, saves the last
//   tidewright --frames N           plays N frames at --dt, then exits (scripted runs)
//   --input FILE                    scripted commands as in the headless game (views for screenshots)
//   --autopilot, --until W          the demo captain drives; the run ends at W with the summary
//   F2                              hands the helm to the demo captain for the level on show, and takes it back
#include <memory>
#include <string>

#include "desktop/AudioDevice.h"
#include "desktop/DesktopInput.h"
#include "desktop/DesktopSettings.h"
#include "desktop/FramePacer.h"
#include "desktop/FrameRenderer.h"
#include "desktop/GlWindow.h"
#include "desktop/SettingsPanel.h"
#include "session/GameSession.h"

union SDL_Event;

class DesktopApp {
public:
    enum class OpenResult {
        Ok,
        NoDisplay,  ///< nothing to show a window on; the caller may run headless instead
        Failed,     ///< see error()
    };

    explicit DesktopApp(SessionOptions opts);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    /// Opens the window, the GL renderer, the audio device and the world with its first
    /// scene. For a screenshot without a display it uses the offscreen video driver.
    OpenResult open();
    /// Plays until the window closes or the frame count is reached; the exit code.
    int run();
    /// One frame of `dt` seconds; false once the player asked to quit.
    bool frame(float dt);
    /// The frame's events, input and world step without drawing it; false once quitting.
    bool update(float dt);
    /// Draws the world as it stands (and shows it in a window).
    void draw();
    /// Handles one event as the loop would (tests push their own).
    void handleEvent(const SDL_Event& e);
    /// Saves what the last frame drew.
    bool saveScreenshot(const std::string& path, std::string& error);

    tw::World& world() { return runner_->world(); }
    DesktopInput& input() { return input_; }
    FrameRenderer& renderer() { return renderer_; }
    AudioDevice& audio() { return audio_; }
    GlWindow& window() { return window_; }
    DesktopSettings& settings() { return settings_; }
    SettingsPanel& panel() { return panel_; }
    const std::string& error() const { return error_; }
    /// The size frames are drawn at, pixels.
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void pollEvents();
    void resize();
    void toggleFullscreen();
    /// The game's icon on the window, for the task bar and the window switcher.
    void showIcon();
    /// Volumes, bindings and controllers as the settings say.
    void applySettings();
    /// Remembers the window and the quality, and writes the settings file.
    void saveSettings();
    /// Whatever the settings panel changed, applied and saved.
    void applyPanelChanges();
    /// The menu's key help says what the keys are bound to now.
    void showKeyHelp();
    /// Routes pointer and key events to the settings panel while it is shown; true when taken.
    bool panelEvent(const SDL_Event& e);
    void screenshotKey();
    bool makeTarget(int w, int h);

    SessionOptions opts_;
    std::unique_ptr<GameSession> runner_;
    GlWindow window_;
    FrameRenderer renderer_;
    FramePacer pacer_;
    AudioDevice audio_;
    DesktopInput input_;
    DesktopSettings settings_;
    std::string configDir_;
    SettingsPanel panel_{settings_};
    bool roomStale_ = true;  // the display's room for the window, asked again on moving to another
    bool panelHeld_ = false;  // the pointer went down on the settings panel
    std::string error_;
    bool quit_ = false;
    bool offscreenTarget_ = false;  // frames go to an own framebuffer of the exact size asked
    unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool padsInit_ = false;
    bool pendingShot_ = false;
    uint64_t shownStill_ = 0;  // signature of the still screen on show; 0: redraw every frame
    std::string lastScene_;
    bool helmByKey_ = false;  // F2 gave the demo captain the helm, for the level on show
    unsigned helmScene_ = 0;  // the world's scene load it was given in
    // The title movie plays as a title card: shown from the moment the game asks for it, for
    // a few seconds, while the scene that asked is on.
    std::string movieSeen_, movieScene_;
    double movieStart_ = -1;
};
