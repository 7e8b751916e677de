/*
 * Moves an object along a path: advance turns scaled time into eased progress and then into an arc
 * length between partFrom_ and partTo_, and apply writes the resulting position, and the rotation
 * if the path orients, to the transform. start runs once, at the first play or the first unpaused
 * advance, and the offset it fixes for a relative path serves every later part. complete_ halts
 * the tween until restrictToPart clears it, while killed_ is final.
 */
#include "platform/PathTween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/GameObject.h"

namespace tw {

namespace {
// axes is a bit mask: PathAxisX | PathAxisZ takes x and z from keep and leaves y as it is in v.
Vec3 keepLocked(Vec3 v, Vec3 keep, int axes) {
    if (axes & PathAxisX) v.x = keep.x;
    if (axes & PathAxisY) v.y = keep.y;
    if (axes & PathAxisZ) v.z = keep.z;
    return v;
}
}  // namespace

PathTween::PathTween(PathTweenDef def) : def_(std::move(def)), target_(def_.target) {
    paused_ = def_.paused;
    const float len = def_.path.length();
    // Speed-based, 20 units at speed 4 take 5 seconds. A speed that is not positive gives an
    // infinite duration, which holds progress at 0; a path without length gets 0 and completes on
    // its first advance.
    if (def_.speedBased)
        duration_ = len <= 0 ? 0 : def_.duration > 0 ? len / def_.duration : std::numeric_limits<float>::infinity();
    else
        duration_ = std::max(0.0f, def_.duration);
    partFrom_ = 0;
    partTo_ = len;
    partDuration_ = duration_;
}

void PathTween::start() {
    started_ = true;
    GameObject* g = target_.get();
    if (!g || !def_.path.relative() || def_.path.points().empty()) return;
    Vec3 cur = def_.local ? g->transform().localPosition() : g->transform().position();
    // With the first point at x = 1 and the object at x = 5, the offset is 4 and shifts every
    // point looked up later.
    offset_ = cur - def_.path.points().front();
}

void PathTween::play() {
    if (killed_) return;
    paused_ = false;
    if (!started_) start();
}

void PathTween::pause() { paused_ = true; }

void PathTween::setTimeScale(float s) { timeScale_ = std::isfinite(s) && s > 0 ? s : 0; }

void PathTween::restrictToPart(int fromPoint, int toPoint) {
    const Path& p = def_.path;
    const int last = p.closed() ? static_cast<int>(p.points().size()) : static_cast<int>(p.points().size()) - 1;
    partFrom_ = fromPoint < 0 ? 0 : p.distanceAtPoint(std::min(fromPoint, last));
    partTo_ = toPoint < 0 ? p.length() : p.distanceAtPoint(std::min(toPoint, last));
    const float len = p.length();
    // The absolute value allows playing backwards: from arc length 6 to 2 on a path of length 10
    // takes 0.4 of the whole duration.
    partDuration_ = len > 0 ? duration_ * (std::fabs(partTo_ - partFrom_) / len) : 0;
    // Infinity times a zero share is NaN; an empty part must complete at once instead.
    if (!std::isfinite(partDuration_) && partTo_ == partFrom_) partDuration_ = 0;
    elapsed_ = 0;
    complete_ = false;
}

WaitUntil PathTween::waitForCompletion() {
    // The condition owns a reference, so the tween stays valid for the waiting routine after the
    // system has dropped it.
    return WaitUntil{[self = shared_from_this()] { return self->complete_ || self->killed_; }};
}

void PathTween::advance(float dt) {
    if (killed_ || paused_ || complete_) return;
    // Killing a tween whose object is gone releases its waiters and lets the system erase it.
    if (!target_) { killed_ = true; return; }
    if (!started_) start();
    elapsed_ += dt * timeScale_;
    float progress = partDuration_ > 0 ? elapsed_ / partDuration_ : 1.0f;
    const bool done = progress >= 1;
    if (done) progress = 1;
    const float e = ease(def_.ease, 0, 1, progress);
    float s = partFrom_ + (partTo_ - partFrom_) * e;
    // An ease that leaves the range 0 to 1 may carry s past the ends of the part, but not past
    // those of the path.
    apply(std::clamp(s, 0.0f, def_.path.length()));
    if (done) {
        complete_ = true;
        if (def_.autoKill) killed_ = true;
    }
}

void PathTween::apply(float s) {
    GameObject* g = target_.get();
    Transform& tr = g->transform();
    const Path& path = def_.path;
    const Vec3 cur = def_.local ? tr.localPosition() : tr.position();
    const Vec3 onPath = path.pointAtDistance(s) + offset_;
    const Vec3 pos = keepLocked(onPath, cur, path.lockedPosition());
    if (def_.local) tr.setLocalPosition(pos); else tr.setPosition(pos);
    if (!path.orients()) return;

    const float len = path.length();
    float ahead = s + path.lookAhead() * len;
    Vec3 target;
    if (path.closed() && len > 0) {
        // On a closed path the look-ahead wraps: length 10, s = 9.5 and a look-ahead of 0.1 reach
        // 10.5, which becomes 0.5.
        target = path.pointAtDistance(std::fmod(ahead, len)) + offset_;
    } else if (ahead > len) {
        // Past the end: keep looking the way the path leaves its last point.
        target = path.pointAtDistance(len) + path.tangentAtDistance(len) * (ahead - len) + offset_;
    } else {
        target = path.pointAtDistance(ahead) + offset_;
    }
    // Facing follows the motion the object really makes: locked position axes do not tilt it.
    Vec3 dir = keepLocked(target - onPath, Vec3{}, path.lockedPosition());
    // Too short to give a direction, for instance when the path only leads along locked axes; the
    // rotation stays as it is.
    if (dir.sqrLength() < 1e-12f) return;
    Quat q = Quat::lookRotation(dir);
    if (int lock = path.lockedRotation()) {
        // Locking works on Euler angles: the locked ones come from the object's present rotation,
        // the others from the new facing.
        Vec3 keep = def_.local ? tr.localEulerAngles() : tr.eulerAngles();
        q = Quat::euler(keepLocked(q.eulerAngles(), keep, lock));
    }
    if (def_.local) tr.setLocalRotation(q); else tr.setRotation(q);
}

}  // namespace tw
