/*
 * Holds another object's Loopmove disabled until a wheel enters the trigger.
 */
#include "scenery/enabellift.h"

#include "platform/BoxCollider.h"
#include "platform/FieldReader.h"
#include "scenery/Loopmove.h"

void enabellift::fields(tw::FieldReader& f) { f.field("Liftbase", Liftbase); }

void enabellift::onStart() {
    (void)isactivate;
    // The reference or the component may be missing; the switch then does nothing, here and in the
    // trigger.
    if (Liftbase)
        if (auto* lm = Liftbase->getComponent<Loopmove>()) lm->setEnabled(false);
}

void enabellift::onTriggerEnter(tw::BoxCollider& other) {
    const std::string& n = other.gameObject()->name();
    if (n != "front wheel" && n != "rear wheel") return;
    if (Liftbase)
        if (auto* lm = Liftbase->getComponent<Loopmove>()) lm->setEnabled(true);
}
