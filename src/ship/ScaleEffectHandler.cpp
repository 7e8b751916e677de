#include "ship/ScaleEffectHandler.h"

#include "platform/FieldReader.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/World.h"

void ScaleEffectHandler::fields(tw::FieldReader& f) {
    f.field("myAnimator", myAnimator);
    f.field("scaleTime", scaleTime);
    f.field("scaleDelay", scaleDelay);
}

const tw::MethodTable& ScaleEffectHandler::methods() const {
    static const tw::MethodTable table{tw::method<&ScaleEffectHandler::popInComplete>("popInComplete")};
    return table;
}

void ScaleEffectHandler::onEnabled() {
    log().debug(gameObject()->name() + ": pops in");
    if (myAnimator) myAnimator->setEnabled(false);
    world().tweens().stopAll(gameObject());
    transform().setLocalScale({1, 1, 1});
    // Grows from nothing to that scale. The item is at scale 0 from now on, through the
    // delay too, so it never flashes at full size before popping in.
    const tw::Vec3 full = transform().localScale();
    transform().setLocalScale({0, 0, 0});
    tw::TweenDef d;
    d.target = gameObject();
    d.property = tw::TweenProperty::Scale;
    d.to = full;
    d.duration = scaleTime;
    d.delay = scaleDelay;
    d.onComplete = "popInComplete";
    tween(d);
}

void ScaleEffectHandler::popInComplete() {
    if (myAnimator) myAnimator->setEnabled(true);
}
