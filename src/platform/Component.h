#pragma once
// Base of everything attached to a scene object: behaviours, colliders, renderers, UI elements.
#include <string_view>

#include "platform/Ref.h"
#include "platform/Value.h"

namespace tw {

class GameObject;
class FieldReader;
class World;
class Value;

class Component : public Live {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    World& world() const;

    /// The type name scene files use for this component ("Image", "BoatController").
    virtual std::string_view typeName() const = 0;
    /// Reads the set-up fields a scene file gives (name -> member); called once after the
    /// whole scene exists, so references to other objects resolve.
    virtual void fields(FieldReader&) {}
    /// Extra state for the scene dump, as key/values (UI text, fill amount ...).
    virtual void dump(Value::Object&) const {}

    bool enabled() const { return enabled_; }
    /// Enables or disables the component; behaviours get their enabled/disabled moments.
    void setEnabled(bool on);
    /// Enabled and its object active in the hierarchy (defined in GameObject.h).
    inline bool isActiveAndEnabled() const;
    /// Whether this is a Behaviour (set by its base; cheaper than a cast where every
    /// component of an object is looked at).
    bool isBehaviour() const { return isBehaviour_; }

protected:
    Component() = default;
    explicit Component(bool behaviour) : isBehaviour_(behaviour) {}
    /// Called when the effective state (active and enabled) changes.
    virtual void onActivation(bool /*active*/) {}

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool lastActive_ = false;  // effective state last reported through onActivation
    bool isBehaviour_ = false;
};

}  // namespace tw
