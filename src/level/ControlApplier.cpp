#include "level/ControlApplier.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>

#include "controls/ControlMode.h"
#include "controls/SteeringWheel.h"
#include "controls/ThrottleControl.h"
#include "level/IngameUiManager.h"
#include "platform/Button.h"
#include "platform/ScrollBar.h"
#include "platform/UiLayout.h"
#include "platform/World.h"

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string argText(const tw::Arg& a) {
    if (auto s = std::get_if<std::string>(&a)) return *s;
    return {};
}

bool mentions(const tw::Button& b, std::initializer_list<const char*> words) {
    const std::string m = lower(b.method), a = lower(argText(b.argument)), n = lower(b.gameObject()->name());
    for (const char* w : words)
        if (m.find(w) != std::string::npos || a.find(w) != std::string::npos || n.find(w) != std::string::npos) return true;
    return false;
}

// Clicks the top-most pressable button the predicate accepts; false when there is none.
bool clickButton(tw::World& w, const std::function<bool(const tw::Button&)>& want) {
    auto list = tw::UiLayout::pressableButtons(w, w.input().screenSize());
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        auto* b = it->object->getComponent<tw::Button>();
        if (want(*b)) {
            b->click();
            return true;
        }
    }
    return false;
}

// A pointer's click on a control also presses the control's own button (in the tutorial, the
// answer to its lesson); a key's or a stick's press of that control ends with the same press.
void pressOwnButton(tw::GameObject* control) {
    for (tw::Button* b : control->getComponents<tw::Button>())
        if (b->isActiveAndEnabled()) {
            b->click();
            return;
        }
}

bool byMethod(const tw::Button& b, const char* method) { return b.method == method; }

IngameUiManager* hudOf(tw::World& w) {
    IngameUiManager* hud = IngameUiManager::instance.get();
    return hud && &hud->world() == &w ? hud : nullptr;
}

bool inPlay(tw::World& w) {
    IngameUiManager* hud = hudOf(w);
    return hud && hud->inPlay();
}

// A level being played and not yet paused: slowed lessons count, an open pause panel or a
// decided level does not. The pause button may still be hidden (the tutorial shows it late).
bool pausable(tw::World& w) {
    IngameUiManager* hud = hudOf(w);
    return hud && hud->isActiveAndEnabled() && !hud->isGameOver &&
           !(tw::isAlive(hud->pausePanel) && hud->pausePanel->activeInHierarchy());
}

void pause(tw::World& w) {
    if (!pausable(w)) return;
    if (!clickButton(w, [](const tw::Button& b) { return byMethod(b, "OnPause"); })) hudOf(w)->OnPause();
}

}  // namespace

void ControlApplier::onEnabled() {
    tw::World* w = &world();
    input().setCommandHandler([w](const tw::ControlCommand& c) { apply(*w, c); });
}

void ControlApplier::onDisabled() { input().setCommandHandler(nullptr); }

void ControlApplier::apply(tw::World& w, const tw::ControlCommand& c) {
    using K = tw::ControlCommand::Kind;
    switch (c.kind) {
        case K::Throttle:
            ThrottleControl::setThrottle(w, c.value);
            break;
        case K::ThrottleNudge:
            // Keys move a lever that is there; while the tutorial still hides it they do
            // nothing, as a finger could not reach it either.
            if (const tw::ScrollBar* bar = ThrottleControl::activeLever(w)) ThrottleControl::setThrottle(w, bar->value() + c.value);
            break;
        case K::ThrottleRelease:
            if (const tw::ScrollBar* bar = ThrottleControl::activeLever(w)) {
                if (bar->value() != 0.5f && std::fabs(bar->value() - 0.5f) < kMiddleDetent) ThrottleControl::setThrottle(w, 0.5f);
                pressOwnButton(bar->gameObject());
            }
            break;
        case K::Steer:
            // Steering by tilt: the same hands tilt the device, and the tilt reader steers.
            if (ControlMode::steersByTilt()) w.input().setAcceleration({0, -c.value, -1});
            else if (SteeringWheel* wheel = SteeringWheel::current()) {
                if (!c.fromKeys || wheel->isActiveAndEnabled()) wheel->hold(c.value * wheel->maxAngle);
            } else {
                w.input().setAxis("Horizontal", c.value);
            }
            break;
        case K::Release:
            if (ControlMode::steersByTilt()) w.input().setAcceleration({0, 0, -1});
            else if (SteeringWheel* wheel = SteeringWheel::current()) {
                const bool held = wheel->held();
                wheel->release();
                if (held) pressOwnButton(wheel->gameObject());
            } else {
                w.input().setAxis("Horizontal", 0);
            }
            break;
        case K::Tilt:
            w.input().setAcceleration(c.tilt);
            break;
        case K::Camera:
            clickButton(w, [](const tw::Button& b) { return byMethod(b, "SwitchCamCount"); });
            break;
        case K::Horn:
            clickButton(w, [](const tw::Button& b) { return mentions(b, {"horn"}); });
            break;
        case K::Back:
            // In a level: resume an open pause panel, else pause. Elsewhere: a back or close button.
            if (clickButton(w, [](const tw::Button& b) { return byMethod(b, "Resume"); })) break;
            if (pausable(w)) {
                pause(w);
                break;
            }
            clickButton(w, [](const tw::Button& b) { return mentions(b, {"back", "close"}); });
            break;
        case K::Pause:
            pause(w);
            break;
        case K::Confirm:
            // During play it presses nothing: the HUD's buttons have their own keys.
            if (inPlay(w)) break;
            if (auto list = tw::UiLayout::pressableButtons(w, w.input().screenSize()); !list.empty())
                list.front().object->getComponent<tw::Button>()->click();
            break;
    }
}
