/*
 * One trigger serves two kinds of visitor. A wheel starts the tilt and releases the group's body
 * to physics; the object "Flashend" makes the body kinematic again and switches this trigger's own
 * collider off. The body's kinematic flag is the only state that links the two.
 */
#include "scenery/Grouprotater.h"

#include "platform/BoxCollider.h"
#include "platform/FieldReader.h"
#include "platform/Log.h"
#include "platform/Rigidbody.h"
#include "scenery/SceneryData.h"
#include "scenery/SceneryTweens.h"

void Grouprotater::fields(tw::FieldReader& f) {
    f.field("Rotateobject", Rotateobject);
    f.field("Rotaterparent", Rotaterparent);
    f.field("Axis", Axis);
    f.field("Timetofinish", Timetofinish);
    f.field("Rotvalue", Rotvalue);
    f.field("Group1", Group1);
    f.field("Group2", Group2);
    f.field("Diablecollidergrp", Diablecollidergrp);
}

void Grouprotater::onStart() {
    if (!Group1) return;
    // If either level is missing, childcircle stays empty and the ring step in onTriggerEnter is
    // skipped.
    if (tw::GameObject* circle = Group1->findChild("Circle")) childcircle = circle->findChild("circleround");
}

void Grouprotater::onTriggerEnter(tw::BoxCollider& other) {
    tw::GameObject* g = other.gameObject();
    tw::Rigidbody* body = Rotaterparent ? Rotaterparent->getComponent<tw::Rigidbody>() : nullptr;
    // The kinematic flag doubles as the armed state: the first wheel clears it, so a second wheel
    // entering afterwards does nothing.
    if (body && body->isKinematic && scenery::isWheelName(g)) {
        const int axis = scenery::axisIndex(Axis);
        // The turn is optional; without an object or a valid axis the body is still released.
        if (Rotateobject && axis >= 0)
            scenery::rotateTo(*this, Rotateobject, scenery::withAxis(Rotateobject->transform().eulerAngles(), axis, Rotvalue),
                              Timetofinish, 0, tw::Ease::easeInExpo);
        body->setKinematic(false);  // physics takes over
        if (Diablecollidergrp)
            if (auto* c = Diablecollidergrp->getComponent<tw::BoxCollider>()) c->setEnabled(false);
        log().debug(gameObject()->name() + ": handed to physics");
    }
    if (g && g->name() == "Flashend") {
        if (body) body->setKinematic(true);
        if (auto* own = gameObject()->getComponent<tw::BoxCollider>()) own->setEnabled(false);
        if (childcircle) {
            // Detached before its local angles are read, so that they no longer depend on the old
            // parent.
            childcircle->setParent(nullptr, true);
            scenery::rotateTo(*this, childcircle, scenery::withAxis(childcircle->transform().localEulerAngles(), 0, 330), 1, 0,
                              tw::Ease::easeInExpo, true);
        }
        if (Group2) Group2->setActive(false);
    }
}
