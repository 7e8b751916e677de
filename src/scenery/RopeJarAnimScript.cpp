/*
 * Keeps an object swinging or sliding through a chain of tweens. begin() starts the first step,
 * and each step carries the name of the onComp method that starts the next. onComp1 and onComp2
 * hand the swing to each other, onComp3 and onComp4 the slide.
 */
#include "scenery/RopeJarAnimScript.h"

#include "platform/FieldReader.h"
#include "platform/World.h"
#include "scenery/SceneryData.h"
#include "scenery/SceneryTweens.h"

void RopeJarAnimScript::fields(tw::FieldReader& f) {
    f.field("axis", axis);
    f.field("Rotatevalue", Rotatevalue);
    f.field("time", time);
    f.field("moveaxis", moveaxis);
    f.field("ismoveto", ismoveto);
    f.field("movefrom", movefrom);
    f.field("moveto", moveto);
    f.field("movetime", movetime);
}

// Completions arrive by name, so the strings passed to swingTo and slideTo must match entries here
// or the chain ends.
const tw::MethodTable& RopeJarAnimScript::methods() const {
    static const tw::MethodTable table{
        tw::method<&RopeJarAnimScript::onComp1>("onComp1"),
        tw::method<&RopeJarAnimScript::onComp2>("onComp2"),
        tw::method<&RopeJarAnimScript::onComp3>("onComp3"),
        tw::method<&RopeJarAnimScript::onComp4>("onComp4"),
    };
    return table;
}

void RopeJarAnimScript::begin() {
    if (ismoveto)
        slideTo(movefrom, "onComp3");
    else
        swingTo(-Rotatevalue, "onComp1");
}

void RopeJarAnimScript::onStart() { begin(); }

// The swing lasts while the object is active: it stops with it and starts over when it is
// shown again.
void RopeJarAnimScript::onEnabled() {
    // Before the start hook has run, onStart makes the first begin(); without this test an earlier
    // enable would add a second chain.
    if (isStarted()) begin();
}

void RopeJarAnimScript::onDisabled() { world().tweens().stopAll(gameObject()); }

void RopeJarAnimScript::swingTo(float angle, const char* then) {
    const int a = scenery::axisIndex(axis);
    if (a < 0) return;
    // The angle is an absolute target and the other two angles are kept, so repeated steps do not
    // add up.
    scenery::rotateTo(*this, gameObject(), scenery::withAxis(transform().eulerAngles(), a, angle), time, 0,
                      tw::Ease::easeInOutQuad, false, then);
}

void RopeJarAnimScript::slideTo(float value, const char* then) {
    const int a = scenery::axisIndex(moveaxis);
    if (a < 0) return;
    scenery::moveTo(*this, gameObject(), scenery::withAxis(transform().position(), a, value), movetime, 0,
                    tw::Ease::easeInOutQuad, false, then);
}

void RopeJarAnimScript::onComp1() { swingTo(Rotatevalue, "onComp2"); }
void RopeJarAnimScript::onComp2() { swingTo(-Rotatevalue, "onComp1"); }
void RopeJarAnimScript::onComp3() { slideTo(movefrom, "onComp4"); }
void RopeJarAnimScript::onComp4() { slideTo(moveto, "onComp3"); }
