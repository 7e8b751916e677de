/*
 * Turns the flying plane body into a falling, spinning wreck once it touches the crash zone, and
 * passes the path's drop call on to LevelManager. Contact starts the explosion, the fall and the
 * spin together; a timed call ends the spin.
 */
#include "level/PlaneCrashManager.h"

#include "level/LevelManager.h"
#include "platform/BoxCollider.h"
#include "platform/FieldReader.h"
#include "platform/Rigidbody.h"
#include "scenery/AutoRotator.h"

void PlaneCrashManager::fields(tw::FieldReader& f) {
    f.field("Explosion", Explosion);
    f.field("Explosion1", Explosion1);
}

// AutoRotateOff has to stay listed, since the timed call asks for it by name.
const tw::MethodTable& PlaneCrashManager::methods() const {
    static const tw::MethodTable table{
        tw::method<&PlaneCrashManager::BlastPlaneHere>("BlastPlaneHere"),
        tw::method<&PlaneCrashManager::AutoRotateOff>("AutoRotateOff"),
    };
    return table;
}

void PlaneCrashManager::onStart() { instance = this; }

void PlaneCrashManager::onTriggerEnter(tw::BoxCollider& other) {
    if (other.gameObject()->name() != "PlaneCrash") return;
    if (tw::isAlive(Explosion)) Explosion->setActive(true);
    if (tw::Rigidbody* rb = gameObject()->getComponent<tw::Rigidbody>()) {
        // A kinematic body ignores gravity, so both switches are needed for the fall.
        rb->setKinematic(false);
        rb->setUseGravity(true);
    }
    if (AutoRotator* spin = gameObject()->getComponent<AutoRotator>()) {
        spin->setEnabled(true);
        invoke("AutoRotateOff", kSpinSeconds);
    }
}

void PlaneCrashManager::BlastPlaneHere() {
    if (LevelManager* lm = LevelManager::instance.get()) lm->BlastPlaneHere();
}

void PlaneCrashManager::AutoRotateOff() {
    if (AutoRotator* spin = gameObject()->getComponent<AutoRotator>()) spin->setEnabled(false);
}
