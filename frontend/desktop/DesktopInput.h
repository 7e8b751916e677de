#pragma once
// Mouse, keyboard and game controllers as a person's hands on the game's own controls. The
// mouse is the finger: a press goes to the control under it (UI hit test), drags move scroll
// bars and the steering wheel, and a press and release on the same button clicks it. Keys
// and pads become control commands (platform/Input.h) that the game applies at the start of
// the next frame: lever nudges, steering, tilt and presses of the HUD's buttons (camera,
// horn, pause); in menus they move a focus between buttons.
//
//   W/S, Up/Down       throttle lever up/down (arrows in menus: focus)
//   A/D, Left/Right    steer
//   C  camera   H  horn   Esc  pause / resume / back   Enter, Space  press the focused or first button
//   Tab                next button    F2  the demo captain takes the helm / gives it back
// Those are the default bindings (DesktopSettings), kept by scancode: the same places on the
// keyboard whatever the layout; the arrows, Tab, Enter and Space always work in menus.
//   pad: left stick steers, triggers and right stick move the lever, A confirm, B back/pause,
//        Y camera, X horn, Start pause, d-pad focus
#include <map>
#include <optional>
#include <string>

#include "desktop/DesktopSettings.h"
#include "desktop/UiRenderer.h"
#include "platform/Math.h"
#include "platform/Ref.h"

union SDL_Event;
struct _SDL_GameController;

namespace tw {
class World;
class GameObject;
class Button;
}  // namespace tw

class DesktopInput {
public:
    DesktopInput() = default;
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    /// Window size in event units and drawable size in pixels (they differ on dense screens).
    void setSizes(tw::Vec2 windowSize, tw::Vec2 drawableSize);
    /// One SDL event; a click reaches its button at once, the rest the next frame.
    void handle(tw::World& world, const SDL_Event& e);
    /// Held keys, sticks and triggers over `realDt` seconds (before World::frame).
    void update(tw::World& world, float realDt);
    /// The window lost focus: a level in play pauses.
    void focusLost(tw::World& world);
    /// Lets go of the game controllers (before SDL's controller subsystem shuts down).
    void closePads();
    /// The key bindings and whether controllers are used, from the player's settings.
    void apply(const DesktopSettings& s);
    /// Controllers open now.
    int padCount() const { return static_cast<int>(pads_.size()); }

    UiRenderer::Highlight highlight() const;
    /// A level being played: not over, not paused.
    static bool inPlay(tw::World& world);

    // --- what a person does, also used by tests ------------------------------------------
    void pointerDown(tw::World& world, tw::Vec2 pixels);
    void pointerMove(tw::World& world, tw::Vec2 pixels);
    void pointerUp(tw::World& world, tw::Vec2 pixels);
    void pressCamera(tw::World& world);
    void pressHorn(tw::World& world);
    void pressBack(tw::World& world);
    void confirm(tw::World& world);
    /// Moves the focus to the nearest visible button in that direction (0, 0: the next one).
    void moveFocus(tw::World& world, tw::Vec2 direction);

    /// Where an event's window coordinates are in drawable pixels, origin bottom left.
    tw::Vec2 toPixels(int x, int y) const;
    tw::Vec2 drawableSize() const { return drawable_; }

private:
    void keyDown(tw::World& world, int scancode, bool repeat);
    void button(tw::World& world, int padButton);
    bool held(DesktopSettings::Action a) const;
    void openPad(int deviceIndex);
    /// A level in play pauses, as its pause button would.
    void pause(tw::World& world);

    tw::Vec2 window_{1280, 720}, drawable_{1280, 720};
    // The pointer.
    bool pressed_ = false;
    tw::Ref<tw::GameObject> target_;
    tw::Ref<tw::Button> pressedButton_;
    tw::Vec2 last_{};
    // Keys held, by scancode, and what they do.
    std::map<int, bool> keys_;
    std::array<std::vector<int>, DesktopSettings::kActions> bindings_ = DesktopSettings::defaultKeys();
    bool padsOn_ = true;
    // Keyboard and pad steering.
    float steer_ = 0;           ///< -1 … 1, what keys and stick ask
    bool steeringHeld_ = false;  ///< keys or a stick hold the wheel or the axis (not the mouse)
    bool tilting_ = false;       ///< keys or a stick tilted the device last frame
    bool leverMoving_ = false;   ///< keys or a stick moved the lever last frame
    // Focus for keyboard and pad menus.
    tw::Ref<tw::GameObject> focus_;
    // Pads.
    std::map<int, _SDL_GameController*> pads_;
};
