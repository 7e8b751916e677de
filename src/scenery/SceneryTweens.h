#pragma once
// Move and rotate requests of the trigger-driven set pieces, in the tween facility's terms:
// world space unless `local`, Euler degrees for rotations, an optional completion method
// called on the tweened object.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Tween.h"

namespace scenery {

/// A position or rotation tween of `target` towards `to`, started by `by`.
inline void tweenTo(const tw::Behaviour& by, tw::GameObject* target, tw::TweenProperty property, tw::Vec3 to,
                    float duration, float delay, tw::Ease ease, bool local, std::string onComplete) {
    if (!target) return;
    tw::TweenDef d;
    d.target = target;
    d.property = property;
    d.to = to;
    d.duration = duration;
    d.delay = delay;
    d.ease = ease;
    d.local = local;
    d.onComplete = std::move(onComplete);
    by.tween(d);
}

inline void moveTo(const tw::Behaviour& by, tw::GameObject* target, tw::Vec3 to, float duration, float delay, tw::Ease ease,
                   bool local = false, std::string onComplete = {}) {
    tweenTo(by, target, tw::TweenProperty::Position, to, duration, delay, ease, local, std::move(onComplete));
}

inline void rotateTo(const tw::Behaviour& by, tw::GameObject* target, tw::Vec3 to, float duration, float delay, tw::Ease ease,
                     bool local = false, std::string onComplete = {}) {
    tweenTo(by, target, tw::TweenProperty::Rotation, to, duration, delay, ease, local, std::move(onComplete));
}

/// Whether the object entering a set piece's trigger is the ship's front wheel by tag
/// (the fixed members test the tag; the configurable ones test names).
inline bool isFrontwheelTag(const tw::GameObject* g) { return g && g->compareTag("Frontwheel"); }
inline bool isWheelName(const tw::GameObject* g) { return g && (g->name() == "front wheel" || g->name() == "rear wheel"); }

}  // namespace scenery
