#include "desktop/DesktopInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "controls/SteeringWheel.h"
#include "controls/ThrottleControl.h"
#include "level/IngameUiManager.h"
#include "platform/Button.h"
#include "platform/ScrollBar.h"
#include "platform/UiLayout.h"
#include "platform/World.h"
#include "session/LevelStatus.h"

using tw::Vec2;

namespace {

constexpr float kLeverRate = 0.6f;       // lever travel per second with a key held
// Any lever position below the middle is full astern and any above it a forward throttle,
// so a lever let go close to the middle clicks into it, as a real lever's detent does.
constexpr float kMiddleDetent = 0.04f;
constexpr float kDeadZone = 0.18f;       // of a stick's or trigger's travel
constexpr float kWheelRate = 2.5f;       // of the wheel's maximum angle per second, keys

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct Visible {
    tw::Button* button;
    tw::Rect rect;
};

// Interactable buttons on screen, in draw order (last on top).
std::vector<Visible> visibleButtons(tw::World& w, Vec2 screen) {
    std::vector<Visible> out;
    for (const tw::UiElement& e : tw::UiLayout::drawList(w, screen)) {
        auto* b = e.object->getComponent<tw::Button>();
        if (!b || !b->isActiveAndEnabled() || !b->interactable || b->method.empty()) continue;
        const tw::Rect& r = e.rect;
        if (r.width < 1 || r.height < 1 || r.x + r.width < 0 || r.y + r.height < 0 || r.x > screen.x || r.y > screen.y) continue;
        out.push_back({b, r});
    }
    return out;
}

std::string argText(const tw::Arg& a) {
    if (auto s = std::get_if<std::string>(&a)) return *s;
    return {};
}

// The top-most visible button the predicate accepts.
tw::Button* findButton(tw::World& w, Vec2 screen, const std::function<bool(const tw::Button&)>& want) {
    auto list = visibleButtons(w, screen);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (want(*it->button)) return it->button;
    return nullptr;
}

bool mentions(const tw::Button& b, std::initializer_list<const char*> words) {
    const std::string m = lower(b.method), a = lower(argText(b.argument)), n = lower(b.gameObject()->name());
    for (const char* w : words)
        if (m.find(w) != std::string::npos || a.find(w) != std::string::npos || n.find(w) != std::string::npos) return true;
    return false;
}

Vec2 centreOf(const tw::Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

}  // namespace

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
        if (tw::Button* b = pressedButton_.get()) h.pressed = b->gameObject();
        else h.pressed = target_.get();
    }
    h.focused = focus_.get();
    return h;
}

// --- the pointer -------------------------------------------------------------------------------

void DesktopInput::pointerDown(tw::World& world, Vec2 p) {
    focus_ = nullptr;
    pressed_ = true;
    last_ = p;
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
        if (auto* bar = target->getComponent<tw::ScrollBar>(); bar && bar == ThrottleControl::activeLever(world))
            snapLeverToMiddle(world);
    }
    // A click is a press and a release on the same button.
    tw::Button* down = pressedButton_.get();
    if (down && tw::UiLayout::buttonAt(world, p, drawable_) == down) down->click();
    target_ = nullptr;
    pressedButton_ = nullptr;
}

void DesktopInput::snapLeverToMiddle(tw::World& world) {
    tw::ScrollBar* bar = ThrottleControl::activeLever(world);
    if (bar && bar->value() != 0.5f && std::fabs(bar->value() - 0.5f) < kMiddleDetent)
        ThrottleControl::setThrottle(world, 0.5f);
}

// --- buttons a key presses ----------------------------------------------------------------------

void DesktopInput::pressCamera(tw::World& world) {
    if (auto* b = findButton(world, drawable_, [](const tw::Button& b) { return b.method == "SwitchCamCount"; })) b->click();
}

void DesktopInput::pressHorn(tw::World& world) {
    if (auto* b = findButton(world, drawable_, [](const tw::Button& b) { return mentions(b, {"horn"}); })) b->click();
}

void DesktopInput::pressBack(tw::World& world) {
    // In a level: resume an open pause panel, else pause. Elsewhere: a back or close button.
    if (auto* b = findButton(world, drawable_, [](const tw::Button& b) { return b.method == "Resume"; })) {
        b->click();
        return;
    }
    if (inPlay(world)) {
        if (auto* b = findButton(world, drawable_, [](const tw::Button& b) { return b.method == "OnPause"; })) b->click();
        return;
    }
    if (auto* b = findButton(world, drawable_, [](const tw::Button& b) { return mentions(b, {"back", "close"}); })) b->click();
}

void DesktopInput::confirm(tw::World& world) {
    if (tw::GameObject* f = focus_.get()) {
        if (auto* b = f->getComponent<tw::Button>()) b->click();
        return;
    }
    // During play Enter presses nothing: the HUD's buttons have their own keys.
    if (inPlay(world)) return;
    auto list = visibleButtons(world, drawable_);
    if (!list.empty()) list.front().button->click();
}

void DesktopInput::moveFocus(tw::World& world, Vec2 dir) {
    auto list = visibleButtons(world, drawable_);
    if (list.empty()) {
        focus_ = nullptr;
        return;
    }
    const tw::GameObject* cur = focus_.get();
    auto at = std::find_if(list.begin(), list.end(), [&](const Visible& v) { return v.button->gameObject() == cur; });
    if (at == list.end()) {
        focus_ = list.front().button->gameObject();
        return;
    }
    if (dir.x == 0 && dir.y == 0) {
        ++at;
        focus_ = (at == list.end() ? list.front() : *at).button->gameObject();
        return;
    }
    // Spatial: the nearest button ahead, sideways distance counting double.
    const Vec2 from = centreOf(at->rect);
    const Visible* best = nullptr;
    float bestScore = 1e30f;
    for (const Visible& v : list) {
        if (v.button->gameObject() == cur) continue;
        Vec2 d = centreOf(v.rect) - from;
        float ahead = d.x * dir.x + d.y * dir.y;
        if (ahead <= 1) continue;
        float side = std::fabs(d.x * dir.y - d.y * dir.x);
        float score = ahead + 2 * side;
        if (score < bestScore) bestScore = score, best = &v;
    }
    if (best) focus_ = best->button->gameObject();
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
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openPad(i);
}

void DesktopInput::openPad(int index) {
    if (!padsOn_ || !SDL_IsGameController(index)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    if (id < 0 || pads_.count(id)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(index)) pads_[id] = pad;
}

void DesktopInput::keyDown(tw::World& world, int sc, bool repeat) {
    using A = DesktopSettings::Action;
    const bool menus = !inPlay(world) && !ThrottleControl::activeLever(world) && !SteeringWheel::current();
    // The menu keys first: they can never be bound to anything else.
    switch (sc) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_SPACE: if (!repeat) confirm(world); return;
        case SDL_SCANCODE_TAB: moveFocus(world, {0, 0}); return;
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
    if (tw::GameObject* f = focus_.get(); f && !f->activeInHierarchy()) focus_ = nullptr;

    const bool menus = !inPlay(world) && !ThrottleControl::activeLever(world) && !SteeringWheel::current();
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
            float v = static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
            return std::fabs(v) < kDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
        };
        steer += axis(SDL_CONTROLLER_AXIS_LEFTX);
        lever += axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) - axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) - axis(SDL_CONTROLLER_AXIS_RIGHTY);
    }
    steer = std::clamp(steer, -1.0f, 1.0f);
    lever = std::clamp(lever, -1.0f, 1.0f);

    if (lever == 0 && leverMoving_) snapLeverToMiddle(world);
    leverMoving_ = lever != 0;
    if (lever != 0) {
        float p;
        if (tw::ScrollBar* bar = ThrottleControl::activeLever(world)) p = bar->value();
        else p = (world.input().getAxis("Vertical") + 1) * 0.5f;
        ThrottleControl::setThrottle(world, std::clamp(p + lever * kLeverRate * dt, 0.0f, 1.0f));
    }

    // Steering: the wheel turns towards where the keys or stick ask and springs back once
    // they let go; without a wheel the "Horizontal" axis follows. The mouse keeps priority.
    SteeringWheel* wheel = SteeringWheel::current();
    const bool mouseOnWheel = pressed_ && wheel && target_.get() == wheel->gameObject();
    if (!mouseOnWheel) {
        const float step = kWheelRate * dt;
        steer_ = steer == 0 ? 0 : steer_ + std::clamp(steer - steer_, -step, step);
        if (wheel) {
            if (steer != 0) {
                wheel->hold(steer_ * wheel->maxAngle);
                steeringHeld_ = true;
            } else if (steeringHeld_) {
                wheel->release();
                steeringHeld_ = false;
            }
        } else if (steer != 0 || steeringHeld_) {
            world.input().setAxis("Horizontal", steer_);
            steeringHeld_ = steer != 0;
        }
    }
    // Tilt steering reads the device's acceleration: the same hands tilt it.
    world.input().setAcceleration({0, -steer_, -1});
}

void DesktopInput::focusLost(tw::World& world) {
    // Let go of everything held, then pause a level in play.
    keys_.clear();
    if (pressed_) pointerUp(world, last_);
    pause(world);
}

void DesktopInput::pause(tw::World& world) {
    if (!inPlay(world)) return;
    if (auto* b = findButton(world, drawable_, [](const tw::Button& b) { return b.method == "OnPause"; })) b->click();
    else if (IngameUiManager* hud = IngameUiManager::instance.get()) hud->OnPause();
}
