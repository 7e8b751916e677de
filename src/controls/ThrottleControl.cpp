#include "controls/ThrottleControl.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "controls/ScrollBarAxis.h"
#include "platform/GameObject.h"
#include "platform/ScrollBar.h"
#include "platform/World.h"

namespace {
// The handler behaviour a lever is bound to, when it is the axis handler.
ScrollBarAxis* handlerOf(tw::ScrollBar& lever) {
    if (lever.method != "HandleInput") return nullptr;
    tw::GameObject* t = lever.target ? lever.target.get() : lever.gameObject();
    return t ? t->getComponent<ScrollBarAxis>() : nullptr;
}
}  // namespace

void ThrottleControl::throttleReset(tw::ScrollBar* mainViewScroll, tw::ScrollBar* cabinViewScroll) {
    if (tw::isAlive(mainViewScroll)) {
        mainViewScroll->notify(0.5f);
        mainViewScroll->setValue(0.5f);
    }
    if (tw::isAlive(cabinViewScroll)) cabinViewScroll->setValue(0.5f);
}

void ThrottleControl::fullAhead(tw::GameObject* throttle) {
    if (!tw::isAlive(throttle)) return;
    if (auto* lever = throttle->getComponent<tw::ScrollBar>()) lever->notify(1);
    else if (auto* h = throttle->getComponent<ScrollBarAxis>()) h->HandleInput(1);
}

namespace {
// The scene's objects with a lever (their first one), in scene order; looked for again only
// when an object or a component came or went. The autopilot asks every frame.
const std::vector<std::pair<tw::GameObject*, tw::ScrollBar*>>& leversOf(const tw::World& w) {
    struct Candidates {
        uint64_t world = 0;
        unsigned composition = 0;
        std::vector<std::pair<tw::GameObject*, tw::ScrollBar*>> levers;
    };
    static Candidates cache;
    if (cache.world != w.id() || cache.composition != w.composition()) {
        cache.world = w.id();
        cache.composition = w.composition();
        cache.levers.clear();
        for (const auto& o : w.objects())
            if (auto* lever = o->getComponent<tw::ScrollBar>()) cache.levers.emplace_back(o.get(), lever);
    }
    return cache.levers;
}

bool drivesThrottle(tw::ScrollBar& lever) {
    ScrollBarAxis* h = handlerOf(lever);
    return h && h->axisName == "Vertical";
}
}  // namespace

tw::ScrollBar* ThrottleControl::activeLever(const tw::World& w) {
    for (auto [o, lever] : leversOf(w)) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        if (!lever->enabled()) continue;
        if (drivesThrottle(*lever)) return lever;
    }
    return nullptr;
}

void ThrottleControl::showSetting(tw::World& w) {
    const float position = (w.input().getAxis("Vertical") + 1) * 0.5f;
    for (auto [o, lever] : leversOf(w))
        if (!o->isDestroyed() && drivesThrottle(*lever)) lever->setValueWithoutNotify(position);
}

void ThrottleControl::setThrottle(tw::World& w, float position) {
    position = tw::clamp01(position);
    if (tw::ScrollBar* lever = activeLever(w)) {
        // Always through the handler, even when the lever already shows that position: the
        // axis may have been moved since (full ahead leaves the lever where it was).
        lever->setValueWithoutNotify(position);
        lever->notify(position);
        return;
    }
    w.input().setAxis("Vertical", position * 2 - 1);
}
