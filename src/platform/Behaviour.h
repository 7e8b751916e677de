#pragma once
// Base of the game's behaviours. The engine moments are virtual hooks with empty bodies;
// a behaviour overrides only what it uses. See World.h for the order of one frame.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Contact.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/MethodTable.h"
#include "platform/PointerEvent.h"
#include "platform/Routine.h"
#include "platform/Time.h"

namespace tw {

class BoxCollider;
class Prefs;
class Log;
class Random;
class Input;
class AudioSystem;
struct TweenDef;

class Behaviour : public Component {
public:
    Behaviour() : Component(true) {}

    // --- moments (see the frame order in World.h) -----------------------------------
    virtual void onCreated() {}          ///< once, when the object is first active (even if disabled)
    virtual void onEnabled() {}          ///< each time it becomes active and enabled
    virtual void onStart() {}            ///< once, before its first frame update
    // The per-frame hooks note when they are the empty ones, so the loop stops visiting
    // behaviours that do not use them.
    virtual void onUpdate() { unusedHooks_ |= kUpdateHook; }             ///< every frame
    virtual void onPhysicsStep() { unusedHooks_ |= kPhysicsStepHook; }   ///< every physics step (0.02 s of game time)
    virtual void onLateUpdate() { unusedHooks_ |= kLateUpdateHook; }     ///< every frame, after updates, routines and tweens
    virtual void onTriggerEnter(BoxCollider&) {}
    virtual void onTriggerStay(BoxCollider&) {}
    virtual void onTriggerExit(BoxCollider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onDisabled() {}         ///< when it stops being active and enabled
    virtual void onDestroyed() {}        ///< when its object is destroyed (after onDisabled)
    virtual void onGui() { unusedHooks_ |= kGuiHook; }                   ///< the immediate-mode GUI pass
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}

    // --- calling by name ---------------------------------------------------------------
    /// The methods others reach by name; none by default.
    virtual const MethodTable& methods() const;
    /// Calls a listed method; false when this class lists no such name.
    bool call(std::string_view name, const Arg& arg = {});
    bool hasMethod(std::string_view name) const;

    // --- conveniences ------------------------------------------------------------------
    Transform& transform() const { return gameObject()->transform(); }
    const Time& time() const;
    Prefs& prefs() const;
    Log& log() const;
    Random& random() const;
    Input& input() const;
    AudioSystem& audio() const;

    /// Timed calls by method name on this behaviour, in game time.
    void invoke(std::string_view method, float delay);
    void invokeRepeating(std::string_view method, float delay, float rate);
    void cancelInvoke(std::string_view method = {});
    bool isInvoking(std::string_view method = {}) const;

    /// Starts a routine owned by this behaviour; it runs at once up to its first wait.
    void startRoutine(Routine r);
    /// Starts a routine listed in methods() by name.
    void startRoutine(std::string_view method, const Arg& arg = {});
    void stopAllRoutines();

    /// Active objects by exact name, or nullptr.
    GameObject* find(std::string_view name) const;
    void destroy(GameObject* obj, float delay = 0) const;
    /// Starts a tween; see Tween.h.
    int tween(const TweenDef& def) const;

    bool isCreated() const { return created_; }
    bool isStarted() const { return started_; }

protected:
    void onActivation(bool active) override;

private:
    friend class World;
    friend class GameObject;
    enum : unsigned char { kUpdateHook = 1, kPhysicsStepHook = 2, kLateUpdateHook = 4, kGuiHook = 8 };
    bool created_ = false;
    bool started_ = false;
    unsigned char unusedHooks_ = 0;  // hooks found to be the empty ones
};

}  // namespace tw
