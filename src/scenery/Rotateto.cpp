/*
 * Turns another object when the front wheel arrives, by trigger or by contact; both ways end in
 * startRotation, which requests one world-space rotation tween. Nothing records that it has run,
 * so a later arrival requests the same turn again.
 */
#include "scenery/Rotateto.h"

#include "platform/BoxCollider.h"
#include "platform/FieldReader.h"
#include "platform/Log.h"
#include "scenery/SceneryData.h"
#include "scenery/SceneryTweens.h"

void Rotateto::fields(tw::FieldReader& f) {
    f.field("Objecttorotate", Objecttorotate);
    f.field("Rotatevalue", Rotatevalue);
    f.field("Rotateaxis", Rotateaxis);
    f.field("Iscollision", Iscollision);
    f.field("Timetofall", Timetofall);
    f.field("Easetyping", Easetyping);
}

void Rotateto::startRotation() {
    const int axis = scenery::axisIndex(Rotateaxis);
    if (!Objecttorotate || axis < 0) return;
    // An unknown curve name falls back to the facility's default curve.
    const tw::Ease e = scenery::easeByName(Easetyping).value_or(tw::TweenDef{}.ease);
    // Rotatevalue is a target, not an increment: with axis "z" and 90, angles (0, 10, 30) become
    // (0, 10, 90).
    scenery::rotateTo(*this, Objecttorotate, scenery::withAxis(Objecttorotate->transform().eulerAngles(), axis, Rotatevalue),
                      Timetofall, 0, e);
}

void Rotateto::onTriggerEnter(tw::BoxCollider& other) {
    if (other.gameObject()->name() == "front wheel") startRotation();
}

void Rotateto::onCollisionEnter(const tw::Collision& c) {
    if (!Iscollision || !c.gameObject || c.gameObject->name() != "front wheel") return;
    log().debug(gameObject()->name() + ": turned by a contact");
    startRotation();
}
