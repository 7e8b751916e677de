/*
 * Drives a marker's timed life from onStart, which schedules the fade-out and the removal from the
 * same delay and starts the movement. No per-frame code is involved: each leg is a tween whose
 * completion calls the opposite leg by name, so the names in methods() keep the motion going.
 */
#include "ship/DestroyTimed.h"

#include "level/HelpManager.h"
#include "platform/FieldReader.h"
#include "platform/Prefs.h"
#include "platform/Tween.h"

void DestroyTimed::fields(tw::FieldReader& f) {
    f.field("time", time);
    f.field("isDestroy", isDestroy);
    f.field("isfadeOut", isfadeOut);
    f.field("isMovement", isMovement);
    f.field("dir", dir);
    f.field("upPos", upPos);
    f.field("downPos", downPos);
    f.field("speed", speed);
    f.field("isHint", isHint);
}

const tw::MethodTable& DestroyTimed::methods() const {
    static const tw::MethodTable table{
        tw::method<&DestroyTimed::UpwardTrend>("UpwardTrend"),
        tw::method<&DestroyTimed::DownwardTrend>("DownwardTrend"),
        tw::method<&DestroyTimed::callFadeOut>("callFadeOut"),
    };
    return table;
}

void DestroyTimed::onStart() {
    if (isHint && prefs().getInt("TutorialComplete", 0) == 1) destroy(gameObject());
    if (isfadeOut) invoke("callFadeOut", time);
    if (isDestroy) destroy(gameObject(), time);
    if (isMovement) UpwardTrend();
}

void DestroyTimed::leg(float to, const char* then) {
    // Any other text, the empty default included, gives -1: no tween starts, so no completion
    // follows either.
    int axis = dir == "x" ? 0 : dir == "y" ? 1 : dir == "z" ? 2 : -1;
    if (axis < 0) return;
    // Starting from the current position keeps the other two axes: with dir "y" and to 1.5, (2,
    // 0.5, 3) becomes (2, 1.5, 3).
    tw::Vec3 target = transform().localPosition();
    (axis == 0 ? target.x : axis == 1 ? target.y : target.z) = to;
    tw::TweenDef d;
    d.target = gameObject();
    d.property = tw::TweenProperty::Position;
    d.to = target;
    d.local = true;
    d.duration = speed;
    d.ease = tw::Ease::linear;
    d.onComplete = then;
    tween(d);
}

void DestroyTimed::UpwardTrend() { leg(upPos, "DownwardTrend"); }
void DestroyTimed::DownwardTrend() { leg(downPos, "UpwardTrend"); }

void DestroyTimed::callFadeOut() {
    if (HelpManager* help = HelpManager::running()) help->call("HideFaded", std::string());
}
