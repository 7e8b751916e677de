/*
 * Turns SDL events and polled device state into two kinds of effect: pointer actions that go
 * straight to the UI, and control commands pushed onto the world's input queue. handle() reacts to
 * single events and records which keys are down; update() then merges that key table with the
 * pads' axes into lever, steering and tilt commands, so a frame's events have to be handled before
 * its update(). Hit tests and focus moves work in drawable pixels and depend on the sizes given to
 * setSizes(). The focus ties both halves together: while a button has it, held keys no longer
 * drive the lever or the steering.
 */
#include "desktop/DesktopInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Button.h"
#include "platform/ScrollBar.h"
#include "platform/UiLayout.h"
#include "platform/World.h"
#include "session/LevelStatus.h"

using tw::Vec2;

namespace {

// The nudge is scaled by the frame time, so half a second at full deflection adds up to 0.3 at any
// frame rate.
constexpr float kLeverRate = 0.6f;       // lever travel per second with a key held
// Readings beyond the zone are not rescaled: 0.17 gives 0, while 0.20 gives 0.20.
constexpr float kDeadZone = 0.18f;       // of a stick's or trigger's travel
// Limits how fast steer_ may change: from centre to full takes 0.4 s, from one side to the other
// 0.8 s.
constexpr float kWheelRate = 2.5f;       // of the wheel's maximum angle per second, keys

using Kind = tw::ControlCommand::Kind;

// The vector is the level reading, the same one update() pushes for tilt when steer_ is 0.
void send(tw::World& w, Kind k, float value = 0) { w.input().push({k, value, {0, 0, -1}, true}); }

Vec2 centreOf(const tw::Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

}  // namespace

// Finds nothing left to close if closePads() already ran, so the pads can be let go before SDL
// shuts down and this object destroyed later.
DesktopInput::~DesktopInput() { closePads(); }

void DesktopInput::closePads() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
}

void DesktopInput::setSizes(Vec2 windowSize, Vec2 drawableSize) {
    window_ = windowSize;
    drawable_ = drawableSize;
}

Vec2 DesktopInput::toPixels(int x, int y) const {
    // With a 1280x720 window and a 2560x1440 drawable, an event at (100, 50) becomes (200, 1340).
    // A zero window size falls back to a scale of 1 instead of dividing by zero.
    const float sx = window_.x > 0 ? drawable_.x / window_.x : 1, sy = window_.y > 0 ? drawable_.y / window_.y : 1;
    // Events count from the top left; the UI counts from the bottom left.
    return {static_cast<float>(x) * sx, drawable_.y - static_cast<float>(y) * sy};
}

bool DesktopInput::inPlay(tw::World& world) {
    return LevelStatus::read(world).inPlay;
}

UiRenderer::Highlight DesktopInput::highlight() const {
    UiRenderer::Highlight h;
    if (pressed_) {
        // The button is looked up separately from the hit object and is what a release would
        // click, so it is the one shown pressed; without one, the hit object is.
        if (tw::Button* b = pressedButton_.get()) h.pressed = b->gameObject();
        else h.pressed = target_.get();
    }
    h.focused = focus_.get();
    return h;
}

// --- the pointer -------------------------------------------------------------------------------

void DesktopInput::pointerDown(tw::World& world, Vec2 p) {
    // Using the mouse ends keyboard focus, which lets held keys drive again.
    focus_ = nullptr;
    pressed_ = true;
    last_ = p;
    // May be null on empty space. The press still counts as begun, and the drags and release that
    // follow then skip the missing target.
    tw::GameObject* target = tw::uiHitTest(world, p, drawable_);
    target_ = target;
    pressedButton_ = tw::UiLayout::buttonAt(world, p, drawable_);
    if (!target) return;
    if (auto* bar = target->getComponent<tw::ScrollBar>(); bar && bar->isActiveAndEnabled() && bar->interactable)
        bar->dragTo(p, drawable_);
    world.pointerEvent(target, tw::World::PointerPhase::Down, {p, {0, 0}, 0});
}

void DesktopInput::pointerMove(tw::World& world, Vec2 p) {
    if (!pressed_) return;
    const Vec2 delta = p - last_;
    last_ = p;
    // The target stays the one chosen at the press, so a drag that slides off the control keeps
    // moving it.
    tw::GameObject* target = target_.get();
    if (!target) return;
    if (auto* bar = target->getComponent<tw::ScrollBar>(); bar && bar->isActiveAndEnabled() && bar->interactable)
        bar->dragTo(p, drawable_);
    world.pointerEvent(target, tw::World::PointerPhase::Drag, {p, delta, 0});
}

void DesktopInput::pointerUp(tw::World& world, Vec2 p) {
    if (!pressed_) return;
    pressed_ = false;
    const Vec2 delta = p - last_;
    if (tw::GameObject* target = target_.get()) {
        world.pointerEvent(target, tw::World::PointerPhase::Up, {p, delta, 0});
        // In a level the only scroll bars are the throttle levers.
        if (target->getComponent<tw::ScrollBar>()) send(world, Kind::ThrottleRelease);
    }
    // A click is a press and a release on the same button.
    tw::Button* down = pressedButton_.get();
    // The button is looked up again at the release point; sliding off before letting go cancels
    // the click.
    if (down && tw::UiLayout::buttonAt(world, p, drawable_) == down) down->click();
    target_ = nullptr;
    pressedButton_ = nullptr;
}

// --- presses: the game's applier finds the HUD's button for each -------------------------------

void DesktopInput::pressCamera(tw::World& world) { send(world, Kind::Camera); }

void DesktopInput::pressHorn(tw::World& world) { send(world, Kind::Horn); }

void DesktopInput::pressBack(tw::World& world) { send(world, Kind::Back); }

void DesktopInput::confirm(tw::World& world) {
    if (tw::GameObject* f = focus_.get()) {
        // A focused object without a button swallows the press: no Confirm command is sent for it.
        if (auto* b = f->getComponent<tw::Button>()) b->click();
        return;
    }
    send(world, Kind::Confirm);
}

void DesktopInput::moveFocus(tw::World& world, Vec2 dir) {
    auto list = tw::UiLayout::pressableButtons(world, drawable_);
    if (list.empty()) {
        focus_ = nullptr;
        return;
    }
    const tw::GameObject* cur = focus_.get();
    auto at = std::find_if(list.begin(), list.end(), [&](const tw::UiElement& v) { return v.object == cur; });
    // With no focus yet, or one no longer in the list, the first move only lands on the first
    // button, whatever the direction.
    if (at == list.end()) {
        focus_ = list.front().object;
        return;
    }
    if (dir.x == 0 && dir.y == 0) {
        ++at;
        focus_ = (at == list.end() ? list.front() : *at).object;
        return;
    }
    // Spatial: the nearest button ahead, sideways distance counting double.
    const Vec2 from = centreOf(at->rect);
    const tw::UiElement* best = nullptr;
    float bestScore = 1e30f;
    for (const tw::UiElement& v : list) {
        if (v.object == cur) continue;
        Vec2 d = centreOf(v.rect) - from;
        float ahead = d.x * dir.x + d.y * dir.y;
        // Buttons behind, level with or at most one pixel ahead of the current one are not
        // candidates.
        if (ahead <= 1) continue;
        float side = std::fabs(d.x * dir.y - d.y * dir.x);
        // Moving right, a button 100 ahead and 10 aside scores 120 and beats one 60 ahead and 40
        // aside, which scores 140. On a tie the earlier one in the list wins.
        float score = ahead + 2 * side;
        if (score < bestScore) bestScore = score, best = &v;
    }
    // With nothing ahead the focus stays put; directional moves do not wrap around as Tab does.
    if (best) focus_ = best->object;
}

// --- events ----------------------------------------------------------------------------------

bool DesktopInput::held(DesktopSettings::Action a) const {
    for (int sc : bindings_[static_cast<int>(a)])
        if (auto it = keys_.find(sc); it != keys_.end() && it->second) return true;
    return false;
}

void DesktopInput::apply(const DesktopSettings& s) {
    bindings_ = s.keys;
    padsOn_ = s.controller;
    if (!padsOn_) {
        closePads();
        return;
    }
    // Picks up pads that were connected while controllers were off. Those already open are
    // skipped, so settings can be applied repeatedly.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openPad(i);
}

void DesktopInput::openPad(int index) {
    if (!padsOn_ || !SDL_IsGameController(index)) return;
    // The device index only serves to open the pad. Later button and removal events carry the
    // instance id, so the map is keyed by that.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    if (id < 0 || pads_.count(id)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(index)) pads_[id] = pad;
}

void DesktopInput::keyDown(tw::World& world, int sc, bool repeat) {
    using A = DesktopSettings::Action;
    const LevelStatus status = LevelStatus::read(world);
    const bool menus = !status.inPlay && !status.controlsLive;
    // The menu keys first: they can never be bound to anything else.
    switch (sc) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        // Key repeat is ignored here so that holding the key presses once; Tab and the arrows do
        // repeat, to step through buttons.
        case SDL_SCANCODE_SPACE: if (!repeat) confirm(world); return;
        case SDL_SCANCODE_TAB: moveFocus(world, {0, 0}); return;
        // Outside menus and without a focus, the arrows fall through to the bindings below. Up is
        // positive because UI coordinates grow upwards.
        case SDL_SCANCODE_UP: if (menus || focus_) return moveFocus(world, {0, 1}); break;
        case SDL_SCANCODE_DOWN: if (menus || focus_) return moveFocus(world, {0, -1}); break;
        case SDL_SCANCODE_LEFT: if (menus || focus_) return moveFocus(world, {-1, 0}); break;
        case SDL_SCANCODE_RIGHT: if (menus || focus_) return moveFocus(world, {1, 0}); break;
        default: break;
    }
    if (repeat) return;
    for (int a = 0; a < DesktopSettings::kActions; ++a) {
        const auto& list = bindings_[a];
        if (std::find(list.begin(), list.end(), sc) == list.end()) continue;
        switch (static_cast<A>(a)) {
            case A::Camera: pressCamera(world); break;
            case A::Horn: pressHorn(world); break;
            case A::Pause: pressBack(world); break;
            // Throttle and steering act for as long as they are held, so update() polls them
            // through held() instead.
            default: break;
        }
    }
}

void DesktopInput::button(tw::World& world, int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: confirm(world); break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START: pressBack(world); break;
        case SDL_CONTROLLER_BUTTON_Y: pressCamera(world); break;
        case SDL_CONTROLLER_BUTTON_X: pressHorn(world); break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: moveFocus(world, {0, 1}); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: moveFocus(world, {0, -1}); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: moveFocus(world, {-1, 0}); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: moveFocus(world, {1, 0}); break;
        default: break;
    }
}

void DesktopInput::handle(tw::World& world, const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) pointerDown(world, toPixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (pressed_) pointerMove(world, toPixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) pointerUp(world, toPixels(e.button.x, e.button.y));
            break;
        case SDL_KEYDOWN:
            keys_[e.key.keysym.scancode] = true;
            keyDown(world, e.key.keysym.scancode, e.key.repeat != 0);
            break;
        case SDL_KEYUP:
            keys_[e.key.keysym.scancode] = false;
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL puts the device index in this field; for a removed one it is
            // the instance id.
            openPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // The hands are gone from the controls: a level in play waits for them.
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                pause(world);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (pads_.count(e.cbutton.which)) button(world, e.cbutton.button);
            break;
        default: break;
    }
}

void DesktopInput::update(tw::World& world, float dt) {
    // Drop a focus that left the screen.
    if (tw::GameObject* f = focus_.get(); f && !tw::UiLayout::screenRect(f, drawable_)) focus_ = nullptr;
    // A hidden button must not keep the focus, or held keys would stay cut off from the controls.
    if (tw::GameObject* f = focus_.get(); f && !f->activeInHierarchy()) focus_ = nullptr;

    const LevelStatus status = LevelStatus::read(world);
    const bool menus = !status.inPlay && !status.controlsLive;
    float lever = 0, steer = 0;
    if (!menus && !focus_) {
        using A = DesktopSettings::Action;
        if (held(A::ThrottleUp)) lever += 1;
        if (held(A::ThrottleDown)) lever -= 1;
        if (held(A::SteerLeft)) steer -= 1;
        if (held(A::SteerRight)) steer += 1;
    }
    for (auto& [id, pad] : pads_) {
        auto axis = [&](SDL_GameControllerAxis a) {
            // SDL axes run from -32768 to 32767, so the negative end lands just past -1 and needs
            // the clamp.
            float v = static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
            return std::fabs(v) < kDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
        };
        steer += axis(SDL_CONTROLLER_AXIS_LEFTX);
        // SDL's stick Y grows downwards, hence the minus: pushing the stick up raises the lever.
        lever += axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) - axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) - axis(SDL_CONTROLLER_AXIS_RIGHTY);
    }
    // Keys and all open pads add up, so a held key plus a half-pushed stick would otherwise ask
    // for 1.5.
    steer = std::clamp(steer, -1.0f, 1.0f);
    lever = std::clamp(lever, -1.0f, 1.0f);

    // Sent once, on the frame the lever input returns to zero, which is why the flag is updated
    // only after this test.
    if (lever == 0 && leverMoving_) send(world, Kind::ThrottleRelease);
    leverMoving_ = lever != 0;
    if (lever != 0) send(world, Kind::ThrottleNudge, lever * kLeverRate * dt);

    // Steering: the wheel (or, without one, the "Horizontal" axis) turns towards where the
    // keys or stick ask and springs back once they let go. The mouse on the wheel keeps priority.
    const bool mouseOnWheel = pressed_ && status.wheel && target_.get() == status.wheel;
    if (!mouseOnWheel) {
        const float step = kWheelRate * dt;
        // Moves towards the request by at most one step: at dt 0.1 a held right key gives 0.25,
        // then 0.5. Letting go resets to 0 at once.
        steer_ = steer == 0 ? 0 : steer_ + std::clamp(steer - steer_, -step, step);
        if (steer != 0) {
            send(world, Kind::Steer, steer_);
            steeringHeld_ = true;
        } else if (steeringHeld_) {
            send(world, Kind::Release);
            steeringHeld_ = false;
        }
    }
    // Tilt steering reads the device's acceleration: the same hands tilt it, and once they
    // let go they leave it level for whoever else tilts it (the demo captain, a script).
    if (steer_ != 0 || tilting_) world.input().push({Kind::Tilt, 0, {0, -steer_, -1}});
    // Remembered so that the first frame back at 0 still pushes one level reading, after which
    // tilt is left alone.
    tilting_ = steer_ != 0;
}

void DesktopInput::focusLost(tw::World& world) {
    // Let go of everything held, then pause a level in play.
    keys_.clear();
    // The button-up may never reach a window without focus, so the press is ended at the last
    // position seen.
    if (pressed_) pointerUp(world, last_);
    pause(world);
}

void DesktopInput::pause(tw::World& world) { send(world, Kind::Pause); }
