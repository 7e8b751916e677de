/*
 * Keeps the running tweens in one vector and moves them all on in update. A request is copied in
 * by add, takes its start and end values in begin once its delay has passed, and is written to the
 * target by apply each frame until its progress reaches 1. Stopping only sets a flag; the entry is
 * erased at the end of the next update. Messages sent on the way may call add and reallocate the
 * vector, so no reference into it may be used after one.
 */
#include "platform/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace tw {

namespace {
// Shortest way from a to b in degrees, as an end value next to a.
float shortestEnd(float a, float b) {
    // fmod keeps the sign of b - a and stays within 360, so one correction is enough. From 350 to
    // 10 the difference is -340, which becomes 20, and the end value is 370.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return a + d;
}

Vec3 currentValue(GameObject& g, const TweenDef& d) {
    switch (d.property) {
        case TweenProperty::Position: return d.local ? g.transform().localPosition() : g.transform().position();
        case TweenProperty::Rotation: return d.local ? g.transform().localEulerAngles() : g.transform().eulerAngles();
        case TweenProperty::Scale: return g.transform().localScale();
        case TweenProperty::Value: return {};
    }
    return {};
}
}  // namespace

int TweenSystem::add(const TweenDef& def) {
    Live t;
    t.def = def;
    // The Ref is what later code dereferences; the raw pointer kept in def serves only for
    // comparison in the stop and count methods.
    t.target = def.target;
    t.updateTarget = def.onUpdateTarget ? def.onUpdateTarget : def.target;
    t.completeTarget = def.onCompleteTarget ? def.onCompleteTarget : def.target;
    t.id = nextId_++;
    tweens_.push_back(std::move(t));
    return tweens_.back().id;
}

void TweenSystem::stopAll(const GameObject* target) {
    // Entries are flagged and not erased because update may be walking the vector by index when a
    // callback gets here. Until update's sweep they still show in count(), though not in
    // countOn().
    for (auto& t : tweens_)
        if (t.def.target == target) t.stopped = true;
}

void TweenSystem::stopByName(const GameObject* target, std::string_view name) {
    for (auto& t : tweens_)
        if (t.def.target == target && t.def.name == name) t.stopped = true;
}

void TweenSystem::stop(int id) {
    for (auto& t : tweens_)
        if (t.id == id) t.stopped = true;
}

size_t TweenSystem::countOn(const GameObject* target) const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                             [&](const Live& t) { return !t.stopped && t.target && t.def.target == target; }));
}

void TweenSystem::begin(Live& t) {
    t.started = true;
    GameObject* g = t.target.get();
    if (t.def.property == TweenProperty::Value) {
        t.start = {t.def.fromValue, 0, 0};
        t.end = {t.def.toValue, 0, 0};
    } else {
        // Read when the delay is over, not when the tween was added, so it starts from wherever
        // the target has got to by then.
        Vec3 cur = currentValue(*g, t.def);
        // With `from`, a target at scale 1 and a `to` of 0 runs from 0 up to 1.
        t.start = t.def.from ? t.def.to : cur;
        t.end = t.def.from ? cur : t.def.to;
        if (t.def.property == TweenProperty::Rotation)
            t.end = {shortestEnd(t.start.x, t.end.x), shortestEnd(t.start.y, t.end.y), shortestEnd(t.start.z, t.end.z)};
    }
    // A positive speed replaces the duration: 10 units at speed 4 take 2.5 seconds. A distance of
    // 0 gives duration 0, which update finishes on the same frame.
    if (t.def.speed > 0) {
        float dist = t.def.property == TweenProperty::Value ? std::fabs(t.end.x - t.start.x) : (t.end - t.start).length();
        t.def.duration = dist / t.def.speed;
    }
}

void TweenSystem::apply(Live& t, float progress) {
    GameObject* g = t.target.get();
    const Ease e = t.def.ease;
    // A plain value travels in x alone; its y and z run from 0 to 0.
    Vec3 v{ease(e, t.start.x, t.end.x, progress), ease(e, t.start.y, t.end.y, progress),
           ease(e, t.start.z, t.end.z, progress)};
    switch (t.def.property) {
        case TweenProperty::Position:
            if (t.def.local) g->transform().setLocalPosition(v); else g->transform().setPosition(v);
            break;
        case TweenProperty::Rotation:
            if (t.def.local) g->transform().setLocalEulerAngles(v); else g->transform().setEulerAngles(v);
            break;
        case TweenProperty::Scale: g->transform().setLocalScale(v); break;
        case TweenProperty::Value: break;
    }
    if (!t.def.onUpdate.empty())
        if (GameObject* r = t.updateTarget.get()) {
            // A copy: a receiver that starts tweens moves `t` while the message is still
            // going to the receiver's other behaviours.
            const std::string method = t.def.onUpdate;
            if (t.def.property == TweenProperty::Value)
                r->sendMessage(method, Arg{v.x});
            else
                r->sendMessage(method, Arg{v});
        }
}

void TweenSystem::update(float dt, float realDt) {
    // Tweens started by callbacks during this pass wait for the next frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        if (tweens_[i].stopped) continue;
        // A tween whose target is gone ends without its completion call, even a Value tween that
        // reports to another object.
        if (!tweens_[i].target) { tweens_[i].stopped = true; continue; }
        Live& t = tweens_[i];
        t.elapsed += t.def.ignoreTimeScale ? realDt : dt;
        if (t.elapsed < t.def.delay) continue;
        if (!t.started) begin(t);
        // elapsed includes the delay, so with delay 1, duration 2 and elapsed 2 the progress is
        // 0.5. Time by which a frame overshoots the delay counts towards the motion.
        float progress = t.def.duration > 0 ? (t.elapsed - t.def.delay) / t.def.duration : 1.0f;
        bool done = progress >= 1;
        apply(tweens_[i], done ? 1.0f : progress);  // callbacks may grow the vector: index again below
        // The onUpdate receiver may have stopped this tween during apply; in that case it gets no
        // completion call.
        if (done && !tweens_[i].stopped) {
            tweens_[i].stopped = true;
            if (!tweens_[i].def.onComplete.empty())
                if (GameObject* r = tweens_[i].completeTarget.get()) {
                    // Both are copied out first, since the receiver may start tweens and so move
                    // the entry they live in.
                    std::string m = tweens_[i].def.onComplete;
                    Arg a = tweens_[i].def.onCompleteParams;
                    r->sendMessage(m, a);
                }
        }
    }
    // Erasing waits until the loop is over, because removal would shift the entries it still has
    // to visit.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Live& t) { return t.stopped; }), tweens_.end());
}

}  // namespace tw
