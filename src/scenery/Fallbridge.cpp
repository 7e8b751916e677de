/*
 * A collision with the object named "Fallobj" clears the constraints on this object's body and on
 * the linked one.
 */
#include "scenery/Fallbridge.h"

#include "platform/FieldReader.h"
#include "platform/Rigidbody.h"

void Fallbridge::fields(tw::FieldReader& f) { f.field("Fallingobject", Fallingobject); }

void Fallbridge::onCollisionEnter(const tw::Collision& c) {
    if (!c.gameObject || c.gameObject->name() != "Fallobj") return;
    // An empty constraint set releases every axis; an object without a Rigidbody is skipped.
    if (auto* rb = gameObject()->getComponent<tw::Rigidbody>()) rb->setConstraints({});
    if (Fallingobject)
        if (auto* rb = Fallingobject->getComponent<tw::Rigidbody>()) rb->setConstraints({});
}
