/*
 * Gives behaviours calling by name and short ways to the services of their world. Nearly
 * everything forwards to World with this behaviour as the owner, which is how timed calls and
 * routines can later be cancelled for it alone. Calls by name go through the table that methods()
 * returns, which is empty unless a subclass overrides it.
 */
#include "platform/Behaviour.h"

#include "platform/Prefs.h"
#include "platform/World.h"

namespace tw {

const MethodTable& Behaviour::methods() const {
    static const MethodTable none;
    return none;
}

// The first entry with the name wins, and false means that nothing ran.
bool Behaviour::call(std::string_view name, const Arg& arg) {
    for (const Method& m : methods())
        if (m.name == name) {
            m.call(*this, arg);
            return true;
        }
    return false;
}

bool Behaviour::hasMethod(std::string_view name) const {
    for (const Method& m : methods())
        if (m.name == name) return true;
    return false;
}

void Behaviour::onActivation(bool active) {
    if (active) {
        onEnabled();
    } else {
        // A disabled behaviour's timed calls end with it; routines and tweens belong to
        // the object and run on.
        world().cancelInvoke(this);
        onDisabled();
    }
}

const Time& Behaviour::time() const { return world().time(); }
Prefs& Behaviour::prefs() const { return world().prefs(); }
Log& Behaviour::log() const { return world().log(); }
Random& Behaviour::random() const { return world().random(); }
Input& Behaviour::input() const { return world().input(); }
AudioSystem& Behaviour::audio() const { return world().audio(); }

void Behaviour::invoke(std::string_view method, float delay) { world().invoke(this, method, delay); }
void Behaviour::invokeRepeating(std::string_view method, float delay, float rate) {
    // A negative rate is passed on as 0.
    world().invoke(this, method, delay, rate < 0 ? 0 : rate);
}
void Behaviour::cancelInvoke(std::string_view method) { world().cancelInvoke(this, method); }
bool Behaviour::isInvoking(std::string_view method) const { return world().isInvoking(this, method); }

void Behaviour::startRoutine(Routine r) { world().startRoutine(this, std::move(r)); }
// Only calls the listed entry, so starting the routine is up to that entry. The result of call is
// dropped: an unlisted name does nothing and reports nothing.
void Behaviour::startRoutine(std::string_view method, const Arg& arg) { call(method, arg); }
void Behaviour::stopAllRoutines() { world().stopRoutines(this); }

GameObject* Behaviour::find(std::string_view name) const { return world().find(name); }
void Behaviour::destroy(GameObject* obj, float delay) const { world().destroy(obj, delay); }
int Behaviour::tween(const TweenDef& def) const { return world().tweens().add(def); }

namespace detail {
void startRoutineOn(Behaviour& b, Routine r) { b.startRoutine(std::move(r)); }
}  // namespace detail

}  // namespace tw
